#include "ArticleLibrary.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "RtfReader.h"
#include "TextCodec.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace kl::articles {

const QStringList &menuCaptions()
{
    static const QStringList captions = {
        QStringLiteral("01 清晨的菜市场"), QStringLiteral("02 学骑自行车"),   QStringLiteral("03 雨天的公交车"),
        QStringLiteral("04 外婆的厨房"),   QStringLiteral("05 一封家书"),     QStringLiteral("06 城市的夜晚"),
        QStringLiteral("07 说说排队"),     QStringLiteral("08 旧书摊"),       QStringLiteral("09 春天的风筝"),
        QStringLiteral("10 打字的乐趣"),   QStringLiteral("11 秋天的银杏"),   QStringLiteral("12 巷口的早点铺"),
        QStringLiteral("13 第一次出远门"), QStringLiteral("14 养花的心得"),   QStringLiteral("15 周末去爬山"),
        QStringLiteral("16 图书馆的下午"), QStringLiteral("17 家乡的小河"),   QStringLiteral("18 冬天的炉火"),
        QStringLiteral("19 毕业那天"),     QStringLiteral("20 学做一道菜"),   QStringLiteral("21 邻居张大爷"),
        QStringLiteral("22 火车上的风景"), QStringLiteral("23 手写的信"),     QStringLiteral("24 运动会"),
        QStringLiteral("25 小猫来到我家"), QStringLiteral("26 节约用水"),     QStringLiteral("27 夏夜乘凉"),
        QStringLiteral("28 搬家"),         QStringLiteral("29 学会倾听"),     QStringLiteral("30 时间都去哪儿了"),
        QStringLiteral("31 桃花源记"),     QStringLiteral("32 岳阳楼记"),     QStringLiteral("33 醉翁亭记"),
        QStringLiteral("34 出师表"),       QStringLiteral("35 陋室铭"),       QStringLiteral("36 兰亭集序"),
        QStringLiteral("37 归去来兮辞"),   QStringLiteral("38 五柳先生传"),   QStringLiteral("39 师说"),
        QStringLiteral("40 马说"),         QStringLiteral("41 捕蛇者说"),     QStringLiteral("42 前赤壁赋"),
        QStringLiteral("43 阿房宫赋"),     QStringLiteral("44 秋声赋"),       QStringLiteral("45 六国论"),
        QStringLiteral("46 曹刿论战"),     QStringLiteral("47 邹忌讽齐王纳谏"), QStringLiteral("48 滕王阁序"),
        QStringLiteral("49 种树郭橐驼传"), QStringLiteral("50 石钟山记"),
    };
    return captions;
}

const QString &digitText()
{
    // Number groups as a keypad drill: digits and decimal points only, no two lines alike.
    static const QString text = [] {
        QString t;
        uint32_t x = 20240611u;
        for (int i = 0; i < 1200; ++i) {
            x = x * 1103515245u + 12345u;
            const uint32_t v = (x >> 8) % 100000u;
            QString group = QString::number(v);
            const int dot = static_cast<int>((x >> 4) % 5);
            if (dot > 0 && dot < group.size())
                group.insert(dot, QLatin1Char('.'));
            t += group;
        }
        return t;
    }();
    return text;
}

namespace {

std::optional<QByteArray> readByteString(ByteReader &r)
{
    const auto dims = r.i16();
    const auto count = r.u32();
    const auto lower = r.i32();
    if (!dims || !count || !lower || *dims != 1 || *count > static_cast<uint32_t>(r.remaining()))
        return std::nullopt;
    return r.bytes(static_cast<qsizetype>(*count));
}

void writeByteString(ByteWriter &w, const QByteArray &b)
{
    w.i16(1);
    w.u32(static_cast<uint32_t>(b.size()));
    w.i32(0);
    w.bytes(b);
}

} // namespace

std::vector<LibraryRecord> parseTextstr(const QByteArray &data)
{
    std::vector<LibraryRecord> records(kLibrarySize);
    ByteReader r(data);
    for (auto &rec : records) {
        auto title = readByteString(r);
        if (!title)
            break;
        auto article = readByteString(r);
        if (!article)
            break;
        rec.title = *title;
        rec.article = *article;
    }
    return records;
}

bool textstrIntact(const QByteArray &data)
{
    const std::vector<LibraryRecord> records = parseTextstr(data);
    return std::all_of(records.begin(), records.end(),
                       [](const LibraryRecord &r) { return !r.title.isEmpty() && !r.article.isEmpty(); });
}

QByteArray writeTextstr(const std::vector<LibraryRecord> &records)
{
    ByteWriter w;
    for (size_t i = 0; i < records.size() && i < static_cast<size_t>(kLibrarySize); ++i) {
        writeByteString(w, records[i].title);
        writeByteString(w, records[i].article);
    }
    return w.data();
}

QString documentText(const QByteArray &bytes)
{
    QString text = isRtf(bytes) ? rtfToPlainText(bytes) : decodeTextFile(bytes);
    // One form of line break, one cell: what the input box holds after Enter.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QChar(QChar::ParagraphSeparator) || c == QChar(QChar::LineSeparator)) {
            out += QLatin1Char('\n');
        } else if (c != QChar(0xFEFF)) {
            out += c;
        }
    }
    return out;
}

ArticleFile loadArticleFile(const QString &path)
{
    ArticleFile out;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        out.problem = ArticleFileProblem::Missing;
        return out;
    }
    if (!info.isFile()) {
        out.problem = ArticleFileProblem::NotRegularFile;
        return out;
    }
    if (info.size() > kMaxArticleFileBytes) {
        out.problem = ArticleFileProblem::TooLarge;
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.problem = ArticleFileProblem::Unreadable;
        return out;
    }
    // A regular file of a known size below the cap: readAll allocates only what it holds.
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        out.problem = ArticleFileProblem::Unreadable;
        return out;
    }
    if (bytes.size() > kMaxArticleFileBytes) {
        out.problem = ArticleFileProblem::TooLarge;
        return out;
    }
    out.text = documentText(bytes);
    if (out.text.trimmed().isEmpty()) {
        out.text.clear();
        out.problem = ArticleFileProblem::Empty;
    }
    return out;
}

QString loadPlainText(const QString &path)
{
    return loadArticleFile(path).text;
}

QString articleFileMessage(ArticleFileProblem problem, const QString &path)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (problem) {
    case ArticleFileProblem::None:
        break;
    case ArticleFileProblem::Missing:
        return QStringLiteral("找不到文章文件：\n%1").arg(where);
    case ArticleFileProblem::NotRegularFile:
        return QStringLiteral("这不是一个普通文件，不能作为文章读入：\n%1").arg(where);
    case ArticleFileProblem::TooLarge:
        return QStringLiteral("文章文件太大（超过 %1 MB），没有读入：\n%2").arg(kMaxArticleFileBytes / (1024 * 1024)).arg(where);
    case ArticleFileProblem::Unreadable:
        return QStringLiteral("无法读取文章文件：\n%1").arg(where);
    case ArticleFileProblem::Empty:
        return QStringLiteral("文章文件里没有可以练习的文字：\n%1").arg(where);
    }
    return QString();
}

QString ArticleLibrary::article(int n)
{
    if (n < 0 || n >= kLibrarySize)
        return {};
    if (!loaded()) {
        const auto bytes = readWholeFile(path_);
        records_ = parseTextstr(bytes.value_or(QByteArray()));
    }
    return documentText(records_[static_cast<size_t>(n)].article);
}

QString bookValue(int i)
{
    static const QString v[kBookCount] = {QStringLiteral("围城"), QStringLiteral("窗外"), QStringLiteral("爱尔莎"),
                                          QStringLiteral("我们是")};
    return i >= 0 && i < kBookCount ? v[i] : QString();
}

QString bookFile(int i)
{
    static const QString v[kBookCount] = {QStringLiteral("\\围城.txt"), QStringLiteral("\\窗外.txt"),
                                          QStringLiteral("\\爱尔莎.txt"), QStringLiteral("\\我们是这样结了婚.txt")};
    return i >= 0 && i < kBookCount ? v[i] : QString();
}

QString bookCaption(int i)
{
    // The titles of the books the files hold (each file's first line, without its 《》).
    static const QString v[kBookCount] = {QStringLiteral("槐树巷"), QStringLiteral("小日子"), QStringLiteral("南来北往"),
                                          QStringLiteral("身边的道理")};
    return i >= 0 && i < kBookCount ? v[i] : QString();
}

QString libraryValue(int n)
{
    return QStringLiteral("***") + QString::number(n);
}

BookChoice parseBookName(const QString &bookname)
{
    BookChoice c;
    if (bookname.startsWith(QStringLiteral("***"))) {
        c.kind = BookChoice::Library;
        bool ok = false;
        const int n = bookname.mid(3).trimmed().toInt(&ok);
        c.menuIndex = ok && n >= 0 && n < kLibrarySize ? n : 0;
        return c;
    }
    for (int i = 0; i < kBookCount; ++i) {
        if (bookname == bookValue(i)) {
            c.kind = BookChoice::Book;
            c.book = i;
            return c;
        }
    }
    c.kind = BookChoice::File;
    c.path = bookname;
    return c;
}

QString customArticleFolder(const QString &bookname, const QString &fallback)
{
    const BookChoice c = parseBookName(bookname);
    if (c.kind != BookChoice::File || c.path.isEmpty())
        return fallback;
    const QFileInfo file(c.path);
    if (!file.isAbsolute() || !file.absoluteDir().exists())
        return fallback;
    return file.absolutePath();
}

int menuIndexOfCaption(const QString &caption)
{
    return static_cast<int>(menuCaptions().indexOf(caption));
}

} // namespace kl::articles

namespace kl::articles {

namespace {

qint64 positiveMod(qint64 a, qint64 m)
{
    return ((a % m) + m) % m;
}

// Pages in the first half of a text of n characters (at least one page to start on).
qint64 startPages(qint64 n)
{
    return std::max<qint64>(1, n / 288);
}

} // namespace

CompetitionText competitionText(ArticleLibrary &library, qint64 code, bool digits)
{
    CompetitionText out;
    if (digits) {
        out.text = digitText() + digitText();
        out.startPage = static_cast<int>(positiveMod(code, startPages(out.text.size())));
        return out;
    }
    const int first = static_cast<int>(positiveMod(code, kLibrarySize));
    for (int i = 0; i < kLibrarySize; ++i) {
        QString a = library.article((first + i) % kLibrarySize);
        if (a.trimmed().isEmpty())
            continue;
        if (i == 0)
            out.startPage = static_cast<int>(positiveMod(code, startPages(a.size())));
        // Articles meet at a line break, typed like any other.
        if (!out.text.isEmpty() && !out.text.endsWith(QLatin1Char('\n')))
            out.text += QLatin1Char('\n');
        out.text += a;
    }
    return out;
}

qint64 competitionCapacity(ArticleLibrary &library, bool digits)
{
    if (digits) {
        const qint64 n = 2 * digitText().size();
        return n - (startPages(n) - 1) * 144;
    }
    qint64 total = 0, latestStart = 0;
    for (int i = 0; i < kLibrarySize; ++i) {
        const QString a = library.article(i);
        if (a.trimmed().isEmpty())
            continue;
        total += a.size() + (a.endsWith(QLatin1Char('\n')) ? 0 : 1);
        latestStart = std::max(latestStart, (startPages(a.size()) - 1) * 144);
    }
    // Whichever article comes last, the text is at least total - 1 long.
    return total == 0 ? 0 : total - 1 - latestStart;
}

} // namespace kl::articles
