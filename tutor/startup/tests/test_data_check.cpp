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

const char *const kOtherFiles[] = {"wbime86.dat", "wbime98.dat", "bbb.dll", "bbb2.dll", "wbparts86.txt", "wbparts98.txt",
                                   "radicalicons86.png", "radicalicons98.png", "radicalstrip86.png", "radicalstrip98.png",
                                   "pic.dll", "pic2.dll", "linoo.dll", "linoo2.dll", "pppic.dll", "pppic2.dll"};

// Stand-ins for the files the check only looks at the outside of.
void writeOtherFiles(const QString &folder)
{
    for (const char *name : kOtherFiles) {
        const QByteArray body = QByteArray(name).endsWith(".png") ? QByteArray("\x89PNG\r\n\x1a\nrest", 12) : QByteArray("data");
        ASSERT_TRUE(kltest::writeFile(folder + QLatin1Char('/') + QLatin1String(name), body));
    }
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
        writeOtherFiles(folder);
        if (c.wbtxt) {
            ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), *c.wbtxt));
        }
        if (c.textstr) {
            ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/textstr.dll"), *c.textstr));
        }
        EXPECT_EQ(damagedProgramFiles(folder), c.damaged) << c.name;
    }
}

TEST(ProgramDataCheck, ReportsTheOtherDataFilesMissingEmptyOrNoPicture)
{
    const struct Case {
        const char *name, *file;
        std::optional<QByteArray> body; // nullopt: the file is removed
    } cases[] = {
        {"input-method table missing", "wbime98.dat", std::nullopt},
        {"word table empty", "bbb.dll", QByteArray()},
        {"radical picture that is not a PNG", "radicalstrip86.png", QByteArray("GIF89a....")},
        {"hollow-character index missing", "linoo2.dll", std::nullopt},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = kltest::runFolder() + QStringLiteral("/data-check-other-%1").arg(++n);
        QDir().mkpath(folder);
        writeOtherFiles(folder);
        ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), goodWbtxt()));
        ASSERT_TRUE(kltest::writeFile(folder + QStringLiteral("/textstr.dll"), goodTextstr()));
        EXPECT_TRUE(damagedProgramFiles(folder).isEmpty()) << c.name;
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.file);
        if (c.body) {
            ASSERT_TRUE(kltest::writeFile(path, *c.body));
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        EXPECT_EQ(damagedProgramFiles(folder), QStringList{QString::fromLatin1(c.file)}) << c.name;
    }
    EXPECT_TRUE(damagedFilesMessage({QStringLiteral("wbime98.dat")}, QStringLiteral("/x")).contains(QStringLiteral("输入法")));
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
