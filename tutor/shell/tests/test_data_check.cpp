// Which program data files the start-up check reports as damaged, and what it tells the user.
#include "ArticleLibrary.h"
#include "ProgramDataCheck.h"
#include "TestSupport.h"
#include "WubiCodes.h"

#include <gtest/gtest.h>

#include <random>

using namespace kl;

namespace {

QByteArray goodWbtxt()
{
    return wubi::buildWbtxt(QStringLiteral("啊k0b7s1k0阿b7s1k0g埃f0码d1c2g"), QStringLiteral("啊k0b8s1k0阿b8s1k0g码d1c2g"));
}

QByteArray goodTextstr(int records = articles::kLibrarySize)
{
    std::vector<articles::LibraryRecord> recs;
    for (int i = 0; i < records; ++i)
        recs.push_back({QByteArray("title ") + QByteArray::number(i), QByteArray("article text ") + QByteArray::number(i)});
    return articles::writeTextstr(recs);
}

QByteArray randomBytes(qsizetype n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = static_cast<char>(rng() & 0xFF);
    return b;
}

} // namespace

TEST(ProgramDataCheck, ReportsMissingEmptyCutAndGarbledFiles)
{
    const QByteArray wb = goodWbtxt(), ts = goodTextstr();
    // flipping the high bytes of the tables leaves the lengths whole but the text no longer GBK
    QByteArray wbFlipped = wb;
    for (qsizetype i = wb.size() / 2; i < wb.size(); i += 3)
        wbFlipped[i] = char(0xFF);
    const std::optional<QByteArray> missing;
    const struct Case {
        const char *name;
        std::optional<QByteArray> wbtxt, textstr;
        QStringList damaged;
    } cases[] = {
        {"both good", wb, ts, {}},
        {"both missing", missing, missing, {"wbtxt.dll", "textstr.dll"}},
        {"empty wbtxt", QByteArray(), ts, {"wbtxt.dll"}},
        {"empty textstr", wb, QByteArray(), {"textstr.dll"}},
        {"wbtxt cut in its last text", wb.left(wb.size() - 5), ts, {"wbtxt.dll"}},
        {"wbtxt of random bytes", randomBytes(wb.size(), 1), ts, {"wbtxt.dll"}},
        {"wbtxt tables not GBK", wbFlipped, ts, {"wbtxt.dll"}},
        {"wbtxt with the tables empty", wubi::buildWbtxt(QString(), QString()), ts, {"wbtxt.dll"}},
        {"textstr of random bytes", wb, randomBytes(ts.size(), 2), {"textstr.dll"}},
        {"textstr cut in its last record", wb, ts.left(ts.size() - 3), {"textstr.dll"}},
        {"textstr with 49 records", wb, goodTextstr(articles::kLibrarySize - 1), {"textstr.dll"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = kltest::runFolder() + QStringLiteral("/data-check-%1").arg(++n);
        QDir().mkpath(folder);
        if (c.wbtxt) {
            ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), *c.wbtxt));
        }
        if (c.textstr) {
            ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/textstr.dll"), *c.textstr));
        }
        EXPECT_EQ(damagedProgramFiles(folder), c.damaged) << c.name;
    }
}

TEST(ProgramDataCheck, MessageNamesEachFileItsFolderAndTheRemedy)
{
    const QString m = damagedFilesMessage({QStringLiteral("wbtxt.dll"), QStringLiteral("textstr.dll")},
                                          QStringLiteral("/opt/keyloom/share"));
    EXPECT_TRUE(m.contains(QStringLiteral("wbtxt.dll（五笔编码表"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("textstr.dll（文章库"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("/opt/keyloom/share"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("重新安装"))) << m.toStdString();
    EXPECT_FALSE(damagedFilesMessage({QStringLiteral("textstr.dll")}, QStringLiteral("/x")).contains(QStringLiteral("wbtxt")));
}
