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
    const QByteArray damaged("garbage \xFF\xFE line\n[Startup]\nwboption=1\nnot a key line\n[form2\nbookpage=7\n", 77);
    ASSERT_TRUE(kltest::writeFile(path, damaged));
    auto s = IniSettingsStore::atPath(path);
    EXPECT_EQ(s.readSetting("Startup", "wboption", "0"), "1");
    // "[form2" is not a section header: bookpage stays inside Startup and form2 reads its default
    EXPECT_EQ(s.readSetting("form2", "bookpage", "0"), "0");
    s.writeSetting("Startup", "song", "1");
    const QByteArray after = kltest::readFile(path);
    EXPECT_TRUE(after.contains("not a key line"));
    EXPECT_TRUE(after.contains("garbage"));
    EXPECT_EQ(s.readSetting("Startup", "song", "0"), "1");
    EXPECT_EQ(s.readSetting("Startup", "wboption", "0"), "1");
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
