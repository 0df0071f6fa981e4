#include "GameFiles.h"

#include "FileUtil.h"
#include "Paths.h"

#include <QFile>

namespace bw {

RecordRead readRecord(const QString &path)
{
    RecordRead r;
    r.position = standardPosition();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray bytes = f.read(RecordSize);
    r.opened = true;
    r.position = fromRecordBytes(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                 static_cast<int>(bytes.size()), standardPosition());
    return r;
}

bool writeRecord(const QString &path, const Position &p)
{
    const auto b = toRecordBytes(p);
    return kl::writeFileAtomically(path, QByteArray(reinterpret_cast<const char *>(b.data()), RecordSize));
}

QString cannotOpenText(const QString &path) { return QStringLiteral("不能打开\"%1\"").arg(path); }

QString notARecordText(const QString &path) { return QStringLiteral("\"%1\"\n不是正确的棋谱").arg(path); }

QString gameSettingsPath() { return kl::userFolder(QStringLiteral("boardwise")) + QStringLiteral("/Setting.set"); }

QString thinkerParamsPath() { return kl::userFolder(QStringLiteral("boardwise")) + QStringLiteral("/Thinker.set"); }

namespace {
void putInt(QByteArray &b, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}
} // namespace

bool saveGameSettings(const QString &path, const GameSettings &s)
{
    QByteArray b;
    putInt(b, s.playerType[0]);
    putInt(b, s.playerType[1]);
    putInt(b, s.redPlayer);
    putInt(b, s.blackPlayer);
    putInt(b, s.level);
    putInt(b, s.firstMoveMode);
    return kl::writeFileAtomically(path, b);
}

bool saveThinkerParams(const QString &path, const ThinkerParams &p)
{
    QByteArray b;
    for (int v : p.p)
        putInt(b, v);
    return kl::writeFileAtomically(path, b);
}

void SetupBoard::clearAll()
{
    for (auto &col : cell_)
        for (int &c : col)
            c = -1;
}

void SetupBoard::loadSetup(const Position &p)
{
    clearAll();
    for (int s = 0; s < 32; ++s) {
        const Square q = p.piece[s];
        if (q.x >= 1 && q.x <= 9 && q.y >= 1 && q.y <= 10)
            cell_[q.x][q.y] = pieceKind(s);
    }
}

void SetupBoard::clearToKings()
{
    clearAll();
    cell_[5][1] = 7;
    cell_[5][10] = 0;
}

void SetupBoard::standard()
{
    loadSetup(standardPosition());
}

bool SetupBoard::place(int kind, int x, int y)
{
    if (x < 1 || x > 9 || y < 1 || y > 10 || kind < 0 || kind > 13)
        return false;
    const bool anywhere = kind == 3 || kind == 4 || kind == 5 || kind == 10 || kind == 11 || kind == 12;
    if (!anywhere && !isLegalSquare(kind, x, y))
        return false;
    cell_[x][y] = kind;
    return true;
}

std::optional<Position> SetupBoard::buildPosition(QString &message) const
{
    int count[14] = {};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 10; ++y)
            if (cell_[x][y] >= 0)
                ++count[cell_[x][y]];
    struct Check { bool failed; const char16_t *text; };
    const Check checks[] = {
        {count[0] == 0, u"没有\"帅\"?"},  {count[7] == 0, u"没有\"将\"?"},
        {count[0] >= 2, u"\"帅\"太多."},  {count[1] >= 3, u"\"仕\"太多."},
        {count[2] >= 3, u"\"相\"太多."},  {count[3] >= 3, u"红\"马\"太多."},
        {count[4] >= 3, u"红\"车\"太多."}, {count[5] >= 3, u"红\"炮\"太多."},
        {count[6] >= 6, u"\"兵\"太多."},  {count[7] >= 2, u"\"将\"太多."},
        {count[8] >= 3, u"\"士\"太多."},  {count[9] >= 3, u"\"象\"太多."},
        {count[10] >= 3, u"黑\"马\"太多."}, {count[11] >= 3, u"黑\"车\"太多."},
        {count[12] >= 3, u"黑\"炮\"太多."}, {count[13] >= 6, u"\"卒\"太多."},
    };
    for (const Check &c : checks)
        if (c.failed) {
            message = QString::fromUtf16(c.text);
            return std::nullopt;
        }
    Position p = standardPosition();
    for (auto &q : p.piece)
        q.x = 0;
    int used[14] = {};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 10; ++y) {
            const int k = cell_[x][y];
            if (k < 0)
                continue;
            const int slot = firstSlotOfKind[k] + used[k]++;
            p.piece[slot] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        }
    p.sideToMove = firstSide;
    return p;
}

} // namespace bw
