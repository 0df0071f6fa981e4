#include "ArticleLibrary.h"

#include "BinaryIo.h"
#include "FileUtil.h"
#include "RtfReader.h"
#include "TextCodec.h"

#include <QDir>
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
    // One form of line break: CR LF, two cells, as the rich-text control gave it.
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else if (c != QChar(0xFEFF)) {
            out += c;
        }
    }
    return out;
}

QString loadPlainText(const QString &path)
{
    if (path.isEmpty())
        return {};
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    return documentText(*bytes);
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
    static const QString v[kBookCount] = {QStringLiteral("围 城"), QStringLiteral("窗 外"), QStringLiteral("爱尔莎"),
                                          QStringLiteral("我们是…")};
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
