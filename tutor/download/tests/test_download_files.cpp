// The small files of the download page and the HTML it shows.
#include "DownloadFiles.h"
#include "PageTexts.h"
#include "TestSupport.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

using namespace kl;

TEST(ServerAddress, ReadsHostAndPortPlus222)
{
    struct Case {
        const char *text;
        const char *host; // nullptr: refused
        int port;
    };
    const Case cases[] = {
        {"seip:192.168.1.20     port:8000  ", "192.168.1.20", 8222},
        {"seip:127.0.0.1port:1", "127.0.0.1", 223},
        {"SEIP:example.org    \r\nPORT:100", "example.org", 322},
        {"seip:127.0.0.1      port:65313", "127.0.0.1", 65535},
        {"seip:127.0.0.1      port:65314", nullptr, 0},  // beyond the last port
        {"seip:127.0.0.1      port:-5", nullptr, 0},
        {"seip:127.0.0.1      port:80x", nullptr, 0},
        {"seip:               port:80", nullptr, 0},
        {"seip:a/b            port:80", nullptr, 0},     // not a host
        {"port:80", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = parseServerAddress(QByteArray(c.text));
        if (!c.host) {
            EXPECT_FALSE(a.has_value());
            continue;
        }
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->host, QString::fromLatin1(c.host));
        EXPECT_EQ(a->port, c.port);
    }
}

TEST(InstallerDescriptionFile, ReadsFixedFields)
{
    const QByteArray line = "xx file-name:" + QByteArray("varlosetup.exe").leftJustified(30) + QByteArray("1234567").leftJustified(10)
                            + QByteArray("v2.1 2024-05-01").leftJustified(20) + "\r\n";
    const auto d = parseDescription(line);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->name, QStringLiteral("varlosetup.exe"));
    EXPECT_EQ(d->size, 1234567);
    EXPECT_EQ(d->stamp, QStringLiteral("v2.1 2024-05-01"));

    // a Chinese name counts characters, not bytes
    const QByteArray gbk = toGbkLossy(QStringLiteral("File-Name:") + padField(QStringLiteral("英语安装.exe"), 30) + padField("99", 10) + "s1");
    const auto g = parseDescription(gbk);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->name, QStringLiteral("英语安装.exe"));
    EXPECT_EQ(g->size, 99);
    EXPECT_EQ(g->stamp, QStringLiteral("s1"));
}

TEST(InstallerDescriptionFile, RefusesHostileOrDamagedDescriptions)
{
    auto line = [](const QByteArray &name, const QByteArray &size) {
        return "File-Name:" + name.leftJustified(30, ' ', true) + size.leftJustified(10, ' ', true) + QByteArray("stamp").leftJustified(20);
    };
    struct Case {
        const char *why;
        QByteArray text;
    };
    const Case cases[] = {
        {"relative path", line("../../.bashrc", "100")},
        {"folder part", line("sub/varlosetup.exe", "100")},
        {"absolute path", line("/etc/passwd", "100")},
        {"backslash path", line("..\\..\\x.exe", "100")},
        {"drive", line("C:x.exe", "100")},
        {"dot dot", line("..", "100")},
        {"hidden", line(".profile", "100")},
        {"control character", line(QByteArray("a\x01") + "b.exe", "100")},
        {"escape", line(QByteArray("a\x1b[2Jb.exe"), "100")},
        {"own records file", line("WbVarloDownOld.txt", "100")},
        {"own page", line("wbvarlo.htm", "100")},
        {"partial file name", line("varlosetup.exe.tmp", "100")},
        {"empty name", line("", "100")},
        {"huge size", line("varlosetup.exe", "9999999999")},
        {"just over the limit", line("varlosetup.exe", QByteArray::number(kMaxInstallerSize + 1))},
        {"zero size", line("varlosetup.exe", "0")},
        {"negative size", line("varlosetup.exe", "-100")},
        {"size with letters", line("varlosetup.exe", "12ab")},
        {"no marker", QByteArray("varlosetup.exe 100")},
        {"cut short", QByteArray("File-Name:varlo")},
        {"invalid GBK in name", line("a\xff\xff.exe", "100")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QString why;
        EXPECT_FALSE(parseDescription(c.text, &why).has_value());
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_TRUE(parseDescription(line("varlosetup.exe", QByteArray::number(kMaxInstallerSize))).has_value());
}

TEST(InstallerDescriptionFile, SafeNames)
{
    for (const char *ok : {"varlosetup.exe", "a", "setup v2.exe", "Varlo-1.0_setup.EXE"})
        EXPECT_TRUE(isSafeFileName(QString::fromLatin1(ok))) << ok;
    EXPECT_FALSE(isSafeFileName(QStringLiteral("x..")));
    EXPECT_TRUE(isSafeFileName(QStringLiteral("英语Varlo安装.exe")));
    EXPECT_FALSE(isSafeFileName(QString(31, QLatin1Char('a'))));
    EXPECT_FALSE(isSafeFileName(QStringLiteral(" lead.exe")));
    EXPECT_FALSE(isSafeFileName(QStringLiteral("a\u0085b")));
    EXPECT_FALSE(isSafeFileName(QStringLiteral("a\U0001F600")));
}

TEST(DownloadRecordsFile, RoundTripAndFindWithoutCase)
{
    DownloadRecords r;
    r.append({QStringLiteral("varlosetup.exe"), 5000, QStringLiteral("s1"), 1});
    r.append({QStringLiteral("other.exe"), 70, QStringLiteral("s2"), 33});
    const QString text = r.toText();
    ASSERT_EQ(text.size(), 2 * (2 + kRecordWidth));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nvarlosetup.exe")));
    EXPECT_EQ(text.mid(2, kRecordWidth),
              QStringLiteral("varlosetup.exe") + QString(16, ' ') + QStringLiteral("5000      s1") + QString(18, ' ') + QStringLiteral("1         "));

    const QString path = kltest::runFolder() + QStringLiteral("/records/wbvarlodownold.txt");
    ASSERT_TRUE(r.save(path));
    DownloadRecords back = DownloadRecords::load(path);
    ASSERT_EQ(back.count(), 2);
    const int i = back.find(QStringLiteral("VARLOSETUP.EXE"));
    ASSERT_EQ(i, 0);
    EXPECT_EQ(back.at(i).size, 5000);
    EXPECT_EQ(back.at(i).stamp, QStringLiteral("s1"));
    EXPECT_EQ(back.at(i).position, 1);
    EXPECT_EQ(back.find(QStringLiteral("other.EXE")), 1);
    EXPECT_EQ(back.at(1).position, 33);
    EXPECT_EQ(back.find(QStringLiteral("varlosetup")), -1);

    back.setPosition(0, 4999);
    EXPECT_TRUE(back.remove(QStringLiteral("Other.exe")));
    EXPECT_FALSE(back.remove(QStringLiteral("Other.exe")));
    ASSERT_TRUE(back.save(path));
    const QByteArray raw = kltest::readFile(path);
    EXPECT_EQ(raw.size(), 2 + kRecordWidth);
    EXPECT_EQ(DownloadRecords::load(path).at(0).position, 4999);
}

TEST(DownloadRecordsFile, MissingShortOrDamagedFiles)
{
    EXPECT_EQ(DownloadRecords::load(kltest::runFolder() + QStringLiteral("/nothing-here.txt")).count(), 0);
    // a short record keeps its name; its unreadable numbers read as -1 so that it never matches
    const DownloadRecords shortOne = DownloadRecords::fromText(QStringLiteral("\r\nvarlosetup.exe   12"));
    ASSERT_EQ(shortOne.count(), 1);
    EXPECT_EQ(shortOne.at(0).size, -1);
    EXPECT_EQ(shortOne.at(0).position, -1);
    const DownloadRecords junk = DownloadRecords::fromText(QStringLiteral("\r\n\r\n      \r\n") + QString(500, QChar(0x4e00)));
    for (int i = 0; i < junk.count(); ++i)
        EXPECT_LE(junk.at(i).name.size(), kNameWidth);
    const QString path = kltest::runFolder() + QStringLiteral("/records/big.txt");
    ASSERT_TRUE(kltest::writeFile(path, QByteArray(2 << 20, 'a')));
    EXPECT_EQ(DownloadRecords::load(path).count(), 0);
}

TEST(PageTexts, PercentageOfTheProgressWidth)
{
    const std::pair<int, const char *> cases[] = {
        {0, "0"}, {1, "0.1"}, {7, "0.8"}, {8, "1"}, {394, "50"}, {400, "50.7"}, {787, "99.8"}, {788, "100"}, {900, "100"}, {-3, "0"},
    };
    for (const auto &[width, text] : cases)
        EXPECT_EQ(page::percentage(width), QString::fromLatin1(text)) << width;
    EXPECT_EQ(page::percentText(394), QStringLiteral("&nbsp;50%"));
    EXPECT_EQ(page::progressImage(394), QStringLiteral(R"(<img border="0" src="img_004[1].jpg" width="394" height="15">)"));
    EXPECT_EQ(page::progressWidth(500, 1000), 394);
    EXPECT_EQ(page::progressWidth(0, 1000), 0);
    EXPECT_EQ(page::progressWidth(1000, 1000), 788);
    EXPECT_EQ(page::progressWidth(kMaxInstallerSize - 1, kMaxInstallerSize), 787);
}

TEST(PageTexts, SpeedLineAndCaption)
{
    EXPECT_EQ(page::thousands(0), QStringLiteral("0"));
    EXPECT_EQ(page::thousands(999), QStringLiteral("999"));
    EXPECT_EQ(page::thousands(1000), QStringLiteral("1,000"));
    EXPECT_EQ(page::thousands(1234567890), QStringLiteral("1,234,567,890"));
    EXPECT_EQ(page::speedLine(8 * 1024 * 1024, 1536 * 1024 + 1023, 400 * 1024 + 600),
              QStringLiteral(R"(<font color="#0000FF" size="2">正在下载（总共:8,192 KB　已下载:1,536 KB　速度:401 Kb/秒）……</font>)"));
    EXPECT_EQ(page::captionSuffix(400), QStringLiteral("　　英语Varlo下载（已完成:50.7%）"));
    EXPECT_EQ(page::captionSuffix(788), QStringLiteral("　　英语Varlo下载（已完成:100%）"));
}

TEST(PageTexts, ActionsAndPage)
{
    EXPECT_EQ(page::startButton(), QStringLiteral(R"(<input type="button" value="开始下载!" onmouseup=window.status="sorvandown";window.status="">)"));
    EXPECT_EQ(page::installButton(), QStringLiteral(R"(<input type="button" value="执行安装!" onmouseup=window.status="sorvandown";window.status="">)"));
    EXPECT_EQ(page::checking(), QStringLiteral(R"(<font color="#0000FF" size="2">正在检查文件……</font>)"));
    EXPECT_EQ(page::connectionError(QStringLiteral("Connection <refused>"), 1),
              QStringLiteral(R"(<font color="#FF0000" size="2">■连接错误：Connection &lt;refused&gt;(1)。</font>)"));
    EXPECT_EQ(page::done(QStringLiteral("/home/u/dl/varlosetup.exe")),
              QStringLiteral(R"(<font color="#000000" size="2">已下载并且已安装，安装程序文件：<a href="file:///home/u/dl/varlosetup.exe">/home/u/dl/varlosetup.exe</a></font>)"));

    const QString p = page::buildPage(page::startButton(), 394, QStringLiteral("/opt/prog"));
    EXPECT_TRUE(isGbkEncodable(p));
    EXPECT_TRUE(p.contains(QStringLiteral("<base href=\"file:///opt/prog/\">")));
    // the three anchors come first, in order, with their contents
    const int a0 = p.indexOf(QStringLiteral("<a "));
    EXPECT_EQ(p.mid(a0).left(12 + page::startButton().size()), QStringLiteral("<a ID=\"bb1\">") + page::startButton());
    const int a1 = p.indexOf(QStringLiteral("<a "), a0 + 1);
    EXPECT_EQ(p.mid(a1).left(12 + page::progressImage(394).size()), QStringLiteral("<a ID=\"ttb\">") + page::progressImage(394));
    const int a2 = p.indexOf(QStringLiteral("<a "), a1 + 1);
    EXPECT_TRUE(p.mid(a2).startsWith(QStringLiteral("<a ID=\"tex\">&nbsp;50%</a>")));
}

TEST(PageTexts, AnchorScriptQuotesTheHtml)
{
    const QString s = page::anchorScript(0, QStringLiteral("a\"b\\c</script>\n"));
    EXPECT_TRUE(s.contains(QStringLiteral(R"("a\"b\\c\u003c/script\u003e\u000a")"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("getElementById(\"bb1\")")));
    EXPECT_TRUE(page::anchorScript(2, QString()).contains(QStringLiteral("getElementById(\"tex\")")));
}
