#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace kl;

namespace {
QString storePath(const char *name)
{
    return kltest::runFolder() + "/settings/" + name + ".ini";
}
} // namespace

TEST(SettingsStore, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    auto s = IniSettingsStore::atPath(storePath("fresh"));
    EXPECT_EQ(s.readSetting("Startup", "wbBackup", "0"), "0");
    // two readers of one key may pass different defaults
    EXPECT_EQ(s.readSetting("Startup", "Loadinoption1", "1"), "1");
    EXPECT_EQ(s.readSetting("Startup", "Loadinoption1", "0"), "0");
    s.writeSetting("Startup", "wbBackup", "3");
    EXPECT_EQ(s.readSetting("Startup", "wbBackup", "0"), "3");
    EXPECT_EQ(s.readSetting("startup", "WBBACKUP", "0"), "3"); // names compare without case
}

TEST(SettingsStore, ValuesRoundTripExactly)
{
    auto s = IniSettingsStore::atPath(storePath("values"));
    const QStringList values = {"", "围城", "  spaced  ", "a=b", "C:\\书\\文章.txt", "line1\nline2", "[x]", ";not a comment"};
    int i = 0;
    for (const QString &v : values)
        s.writeSetting("form2", QStringLiteral("k%1").arg(i++), v);
    i = 0;
    for (const QString &v : values)
        EXPECT_EQ(s.readSetting("form2", QStringLiteral("k%1").arg(i++), "default"), v) << v.toStdString();
}

TEST(SettingsStore, WritingKeepsEveryOtherLineOfADamagedFile)
{
    const QString path = storePath("damaged");
    const QByteArray damaged = "garbage \xFF\xFE line\n[Startup]\nwboption=1\nnot a key line\n[form2\nbookpage=7\n";
    ASSERT_TRUE(kltest::writeFile(path, damaged));
    auto s = IniSettingsStore::atPath(path);
    EXPECT_EQ(s.readSetting("Startup", "wboption", "0"), "1");
    // "[form2" is not a section header: bookpage stays inside Startup and the form2 read gets its default
    EXPECT_EQ(s.readSetting("form2", "bookpage", "0"), "0");
    s.writeSetting("Startup", "song", "1");
    const QByteArray after = kltest::readFile(path);
    // every byte of the old file is still there, the bytes that are not UTF-8 included
    EXPECT_EQ(after, damaged + "song=1\n");
    EXPECT_EQ(s.readSetting("Startup", "song", "0"), "1");
    EXPECT_EQ(s.readSetting("Startup", "wboption", "0"), "1");
}

// A write changes the bytes of its own line and nothing else: not the line breaks of a file edited
// elsewhere, not a last line without its break, not the key as spelt in the file.
TEST(SettingsStore, WriteTouchesOnlyItsOwnLineByteForByte)
{
    struct Case {
        const char *name;
        QByteArray before;
        const char *section, *key, *value;
        QByteArray after;
    };
    const Case cases[] = {
        {"other key beside doubled carriage returns", "[Startup]\r\nwbBackup=4\r\r\n", "Startup", "song", "1",
         "[Startup]\r\nwbBackup=4\r\r\nsong=1\r\n"},
        {"own value with carriage returns", "[Startup]\r\nwbBackup=4\r\r\nsong=0\r\n", "Startup", "wbBackup", "12",
         "[Startup]\r\nwbBackup=12\r\r\nsong=0\r\n"},
        {"key spelt otherwise, spaces before =", "[startup]\nWBBACKUP =4\n", "Startup", "wbBackup", "5",
         "[startup]\nWBBACKUP =5\n"},
        {"last line without its break", "[Startup]\nsong=0", "Startup", "wbBackup", "2",
         "[Startup]\nsong=0\nwbBackup=2\n"},
        {"new key after the section's last line, before blank lines", "[a]\nx=1\n\n\n[b]\ny=2\n", "a", "z", "3",
         "[a]\nx=1\nz=3\n\n\n[b]\ny=2\n"},
        {"new section", "[a]\r\nx=1", "b", "y", "2", "[a]\r\nx=1\n\n[b]\ny=2\n"},
        {"later duplicate is the one in force", "[a]\nx=1\nx=2\n", "a", "x", "3", "[a]\nx=1\nx=3\n"},
        {"bytes that are not text", QByteArrayLiteral("\xFF\x00\xFE\n[a]\nx=\xC3\n"), "a", "x", "\xC3\xA9",
         QByteArrayLiteral("\xFF\x00\xFE\n[a]\nx=\xC3\xA9\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = storePath("exact");
        ASSERT_TRUE(kltest::writeFile(path, c.before));
        auto s = IniSettingsStore::atPath(path);
        s.writeSetting(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(kltest::readFile(path), c.after);
        EXPECT_EQ(s.readSetting(c.section, c.key, "-"), QString::fromUtf8(c.value));
        // a second write of the same value leaves the file as it is
        s.writeSetting(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(kltest::readFile(path), c.after);
    }
    // the carriage returns survive any number of writes of other keys
    const QString path = storePath("crlf");
    ASSERT_TRUE(kltest::writeFile(path, "[Startup]\r\nwbBackup=4\r\r\n"));
    auto s = IniSettingsStore::atPath(path);
    for (int i = 0; i < 5; ++i)
        s.writeSetting("Startup", "song", QString::number(i % 2));
    EXPECT_EQ(kltest::readFile(path), "[Startup]\r\nwbBackup=4\r\r\nsong=0\r\n");
    EXPECT_EQ(s.readSetting("Startup", "wbBackup", "0"), "4");
}

// The file is parsed once, but an edit made elsewhere (by hand, by another copy of the program) is
// seen at the next read, even one right after a write that keeps the file's size.
TEST(SettingsStore, ChangesMadeElsewhereAreSeenAtTheNextRead)
{
    const QString path = storePath("edited");
    auto s = IniSettingsStore::atPath(path);
    s.writeSetting("Startup", "wboption", "0");
    auto other = IniSettingsStore::atPath(path);
    EXPECT_EQ(other.readSetting("Startup", "wboption", "-"), "0");
    for (const char *v : {"1", "2", "3"}) {
        // the same size, in place, within the same clock tick as the read before
        ASSERT_TRUE(kltest::writeFile(path, QByteArray("[Startup]\nwboption=") + v + "\n"));
        EXPECT_EQ(s.readSetting("Startup", "wboption", "-"), v);
        EXPECT_EQ(other.readSetting("Startup", "wboption", "-"), v);
    }
    other.writeSetting("Startup", "song", "1");
    EXPECT_EQ(s.readSetting("Startup", "song", "0"), "1");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(s.readSetting("Startup", "wboption", "-"), "-");
    s.writeSetting("Startup", "song", "0");
    EXPECT_EQ(kltest::readFile(path), "[Startup]\nsong=0\n");
}

TEST(SettingsStore, BinaryOrEmptyFileReadsAsDefaults)
{
    for (const QByteArray &content : {QByteArray(), QByteArray("\x00\x01\x02\xFF\xFE\n\x00", 7)}) {
        const QString path = storePath("binary");
        ASSERT_TRUE(kltest::writeFile(path, content));
        auto s = IniSettingsStore::atPath(path);
        EXPECT_EQ(s.readSetting("Startup", "wbBackup", "0"), "0");
        EXPECT_EQ(s.readSetting("wblx", "TTJii", "-1"), "-1");
    }
}

TEST(SettingsStore, SectionsAreKeptApartAndUpdatedInPlace)
{
    auto s = IniSettingsStore::atPath(storePath("sections"));
    s.writeSetting("Startup", "textmenu", "4");
    s.writeSetting("wblx", "textmenu", "9");
    s.writeSetting("Startup", "textmenu", "5");
    EXPECT_EQ(s.readSetting("Startup", "textmenu", "0"), "5");
    EXPECT_EQ(s.readSetting("wblx", "textmenu", "0"), "9");
    EXPECT_EQ(kltest::readFile(s.path()).count("textmenu"), 2);
}

TEST(SettingsStore, UnwritableStoreKeepsWorkingWithDefaults)
{
    // The store's folder is a file: the write fails quietly and reads still answer.
    const QString blocker = kltest::runFolder() + "/blocker";
    ASSERT_TRUE(kltest::writeFile(blocker, "x"));
    auto s = IniSettingsStore::atPath(blocker + "/zorq.ini");
    s.writeSetting("Startup", "song", "1");
    EXPECT_EQ(s.readSetting("Startup", "song", "0"), "0");
    EXPECT_EQ(kltest::readFile(blocker), QByteArray("x"));
}

TEST(SettingsStore, ProgramStoresLiveUnderTheConfigFolder)
{
    IniSettingsStore zorq("zorq");
    EXPECT_EQ(zorq.path(), kltest::runFolder() + "/config/zorq/zorq.ini");
    settings().writeSetting("Startup", "wboption", "1");
    EXPECT_TRUE(isEdition98());
    settings().writeSetting("Startup", "wboption", "0");
    EXPECT_FALSE(isEdition98());
    EXPECT_EQ(companionSettings().readSetting("Startup", "varlosoftpath", "123456.exe"), "123456.exe");
}
