#include "GameFiles.h"

#include "FileUtil.h"
#include "Paths.h"

#include <QFile>
#include <QRegularExpression>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {

bool readGameFile(const QString &path, QByteArray &out, FileRefusal &refusal)
{
    out.clear();
    refusal = FileRefusal::CannotOpen;
    // Opened without blocking, then looked at through the open descriptor: a FIFO never holds
    // the game up, and a file swapped after a check cannot slip through.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        refusal = FileRefusal::NotRegular;
        return false;
    }
    if (st.st_size > MaxGameFileBytes) {
        ::close(fd);
        refusal = FileRefusal::TooLarge;
        return false;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    out = f.read(MaxGameFileBytes + 1);
    if (out.size() > MaxGameFileBytes) { // it grew while we read
        out.clear();
        refusal = FileRefusal::TooLarge;
        return false;
    }
    refusal = FileRefusal::None;
    return true;
}

QString refusalText(const QString &path, FileRefusal why)
{
    switch (why) {
    case FileRefusal::NotRegular:
        return QStringLiteral("\"%1\"\n不是普通文件，没有打开。").arg(path);
    case FileRefusal::TooLarge:
        return QStringLiteral("\"%1\"\n文件太大(超过 %2 MB)，没有打开。").arg(path).arg(MaxGameFileBytes >> 20);
    case FileRefusal::CannotOpen:
    case FileRefusal::None:
        break;
    }
    return cannotOpenText(path);
}

RecordRead readRecord(const QString &path)
{
    RecordRead r;
    r.position = standardPosition();
    QByteArray bytes;
    if (!readGameFile(path, bytes, r.refusal))
        return r;
    bytes.truncate(RecordSize);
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

QString squareName(int x, int y)
{
    return QString(QChar('a' + x - 1)) + QString(QChar('0' + 10 - y));
}

QByteArray writeGameText(const Position &start, const std::vector<MoveRecord> &moves, const QStringList &notation)
{
    QByteArray out = "xqgame 1\nstart " + toFen(start).toUtf8() + "\n";
    for (size_t i = 0; i < moves.size(); ++i) {
        const MoveRecord &m = moves[i];
        out += (squareName(m.fromX, m.fromY) + squareName(m.toX, m.toY)).toUtf8();
        if (static_cast<int>(i) < notation.size())
            out += " ; " + notation[static_cast<int>(i)].trimmed().toUtf8();
        out += "\n";
    }
    return out;
}

std::optional<GameText> parseGameText(const QByteArray &text, QString &error)
{
    GameText g;
    bool header = false, haveStart = false;
    int lineNo = 0;
    for (const QByteArray &raw : text.split('\n')) {
        ++lineNo;
        QString line = QString::fromUtf8(raw);
        const int semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line.truncate(semi);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!header) {
            if (line != QLatin1String("xqgame 1")) {
                error = QStringLiteral("不是对局文件(第一行应为 \"xqgame 1\")。");
                return std::nullopt;
            }
            header = true;
            continue;
        }
        if (!haveStart) {
            if (!line.startsWith(QLatin1String("start "))) {
                error = QStringLiteral("第%1行: 缺少开始局面(start)。").arg(lineNo);
                return std::nullopt;
            }
            QString why;
            const auto p = fromFen(line.mid(6), why);
            if (!p) {
                error = QStringLiteral("第%1行: %2").arg(lineNo).arg(why);
                return std::nullopt;
            }
            g.start = *p;
            haveStart = true;
            continue;
        }
        static const QRegularExpression moveForm(QStringLiteral("^([a-i])([0-9])([a-i])([0-9])$"));
        const auto m = moveForm.match(line.toLower());
        if (!m.hasMatch()) {
            error = QStringLiteral("第%1行: \"%2\" 不是着法。").arg(lineNo).arg(line);
            return std::nullopt;
        }
        MoveRecord r;
        r.fromX = static_cast<int8_t>(m.captured(1)[0].unicode() - 'a' + 1);
        r.fromY = static_cast<int8_t>(10 - (m.captured(2)[0].unicode() - '0'));
        r.toX = static_cast<int8_t>(m.captured(3)[0].unicode() - 'a' + 1);
        r.toY = static_cast<int8_t>(10 - (m.captured(4)[0].unicode() - '0'));
        g.moves.push_back(r);
    }
    if (!haveStart) {
        error = header ? QStringLiteral("缺少开始局面(start)。") : QStringLiteral("文件是空的。");
        return std::nullopt;
    }
    return g;
}

namespace {
const char FenLetters[] = "KABNRCP"; // by piece type
} // namespace

QString toFen(const Position &p)
{
    BoardGrid g;
    rebuildGrid(g, p);
    QString out;
    for (int y = 1; y <= 10; ++y) {
        int empty = 0;
        for (int x = 1; x <= 9; ++x) {
            const int s = g.at(x, y);
            if (s == EmptySquare) {
                ++empty;
                continue;
            }
            if (empty)
                out += QString::number(empty);
            empty = 0;
            const char c = FenLetters[pieceType(s)];
            out += QLatin1Char(pieceColour(s) == 0 ? c : static_cast<char>(c - 'A' + 'a'));
        }
        if (empty)
            out += QString::number(empty);
        if (y < 10)
            out += QLatin1Char('/');
    }
    out += p.sideToMove == 1 ? QStringLiteral(" b - - 0 1") : QStringLiteral(" w - - 0 1");
    return out;
}

std::optional<Position> fromFen(const QString &fen, QString &error)
{
    const QStringList fields = fen.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (fields.isEmpty()) {
        error = QStringLiteral("FEN 是空的。");
        return std::nullopt;
    }
    const QStringList ranks = fields[0].split(QLatin1Char('/'));
    if (ranks.size() != 10) {
        error = QStringLiteral("FEN 应有 10 行棋子，这里有 %1 行。").arg(ranks.size());
        return std::nullopt;
    }
    SetupBoard board;
    for (int y = 1; y <= 10; ++y) {
        int x = 1;
        for (const QChar ch : ranks[y - 1]) {
            if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) {
                x += ch.unicode() - '0';
                continue;
            }
            const char up = static_cast<char>(ch.toUpper().toLatin1());
            const char *at = up == 'E' ? FenLetters + 2 : up == 'H' ? FenLetters + 3 : up ? std::strchr(FenLetters, up) : nullptr;
            if (!at) {
                error = QStringLiteral("FEN 中有不认识的字符 \"%1\"。").arg(ch);
                return std::nullopt;
            }
            if (x > 9) {
                error = QStringLiteral("FEN 第%1行不是 9 列。").arg(y);
                return std::nullopt;
            }
            const int kind = static_cast<int>(at - FenLetters) + (ch.isUpper() ? 0 : 7);
            if (!board.place(kind, x, y)) {
                error = QStringLiteral("第%1行第%2列的棋子不能在那里。").arg(y).arg(x);
                return std::nullopt;
            }
            ++x;
        }
        if (x != 10) {
            error = QStringLiteral("FEN 第%1行不是 9 列。").arg(y);
            return std::nullopt;
        }
    }
    if (fields.size() > 1) {
        const QString side = fields[1].toLower();
        if (side == QLatin1String("b"))
            board.firstSide = 1;
        else if (side == QLatin1String("w") || side == QLatin1String("r"))
            board.firstSide = 0;
        else {
            error = QStringLiteral("FEN 中的走棋方 \"%1\" 应为 w 或 b。").arg(fields[1]);
            return std::nullopt;
        }
    }
    return board.buildPosition(error);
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
    for (int i = 0; i < ThinkerParams::Count; ++i)
        putInt(b, p.at(i));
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
