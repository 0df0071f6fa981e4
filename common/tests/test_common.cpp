/*
 * Unit tests for the shared layer: GBK and UTF-16LE conversion, the encoding guess for user files,
 * length-prefixed binary records, atomic file writes, program-folder paths, clocks and Qt's
 * Chinese catalogues. Inputs are built in memory or under the run folder that the test main
 * creates, so no test reads another's files.
 */
#include "BinaryIo.h"
#include "Clock.h"
#include "FileUtil.h"
#include "Paths.h"
#include "QtTranslations.h"
#include "TestSupport.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

using namespace kl;

TEST(TextCodec, GbkRoundTripOfCommonText)
{
    // Hanzi, full-width punctuation and ASCII together check that every kind of character survives
    // the round trip.
    const QString text = QStringLiteral("五笔字型，Wubi 86！镕");
    auto gbk = toGbkStrict(text);
    ASSERT_TRUE(gbk.has_value());
    // 五 is CE E5 in GBK
    EXPECT_EQ(static_cast<unsigned char>(gbk->at(0)), 0xCE);
    EXPECT_EQ(static_cast<unsigned char>(gbk->at(1)), 0xE5);
    EXPECT_EQ(fromGbk(*gbk), text);
}

TEST(TextCodec, CharactersOutsideGbkAreRefusedOrReplaced)
{
    // The emoji is a surrogate pair in the QString: strict encoding refuses the whole text, lossy
    // encoding substitutes.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80" "b"); // outside the BMP
    EXPECT_FALSE(toGbkStrict(emoji).has_value());
    EXPECT_FALSE(isGbkEncodable(emoji));
    // The surrogate pair becomes one '?', not two.
    EXPECT_EQ(toGbkLossy(emoji), QByteArray("a?b"));
}

TEST(TextCodec, BrokenGbkDecodesWithoutFailing)
{
    // a lone lead byte at the end and an invalid pair in the middle
    const QByteArray bad("\xCE\xE5\x81\x20x\xCE", 6);
    // Decoding never fails: the valid prefix is kept and each bad sequence turns into U+FFFD.
    const QString s = fromGbk(bad);
    EXPECT_TRUE(s.startsWith(QStringLiteral("五")));
    EXPECT_TRUE(s.contains(QChar(0xFFFD)));
}

TEST(TextCodec, Utf16leRoundTripAndOddLength)
{
    const QString text = QStringLiteral("中国khlg");
    const QByteArray b = toUtf16le(text);
    // Each UTF-16 code unit takes two bytes and no BOM is written: 6 units give 12 bytes.
    EXPECT_EQ(b.size(), text.size() * 2);
    // Little-endian: the low byte of U+4E2D comes first.
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x2D); // 中 = U+4E2D
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 0x4E);
    EXPECT_EQ(fromUtf16le(b), text);
    EXPECT_EQ(fromUtf16le(b + QByteArray("x")), text); // a dangling byte is dropped
}

TEST(TextCodec, UserFilesAreDecodedByTheirEncoding)
{
    const QString text = QStringLiteral("祥林嫂");
    // The same text arrives as plain UTF-8, UTF-8 with a BOM, GBK (not valid UTF-8) and UTF-16LE
    // after FF FE; each decodes to the same string with the BOM dropped.
    EXPECT_EQ(decodeTextFile(text.toUtf8()), text);
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(decodeTextFile(*toGbkStrict(text)), text);
    EXPECT_EQ(decodeTextFile("\xFF\xFE" + toUtf16le(text)), text);
    EXPECT_FALSE(isValidUtf8(QByteArray("\xC0\x80", 2))); // overlong
    EXPECT_FALSE(isValidUtf8(QByteArray("\xED\xA0\x80", 3))); // surrogate
    EXPECT_FALSE(isValidUtf8(QByteArray("\xE4\xB8", 2))); // truncated
}

TEST(BinaryIo, LengthPrefixedTextRoundTrip)
{
    ByteWriter w;
    w.gbkText(QStringLiteral("定量(数)"));
    w.gbkText(QString());
    // Reading the u32 correctly shows that the empty text still took its count bytes and the
    // reader lands exactly after it.
    w.u32(0xA1B2C3D4u);
    ByteReader r(w.data());
    EXPECT_EQ(r.gbkText(), QStringLiteral("定量(数)"));
    EXPECT_EQ(r.gbkText(), QString());
    EXPECT_EQ(r.u32(), 0xA1B2C3D4u);
    EXPECT_TRUE(r.atEnd());
    // "定量(数)" is 3 hanzi and 2 ASCII: 8 bytes
    EXPECT_EQ(static_cast<unsigned char>(w.data()[0]), 8);
    // The count is 16-bit little-endian: 8, then 0.
    EXPECT_EQ(w.data()[1], 0);
}

TEST(BinaryIo, TruncatedRecordsAreReportedAndLeaveThePositionAlone)
{
    const QByteArray data("\x05\x00" "ab", 4); // count 5, only 2 bytes
    ByteReader r(data);
    EXPECT_FALSE(r.gbkText().has_value());
    // A failed read leaves the position unchanged.
    EXPECT_EQ(r.pos(), 0);
    EXPECT_FALSE(ByteReader(QByteArray("\x01", 1)).u16().has_value());
    QByteArray three("abc");
    ByteReader r3(three);
    EXPECT_FALSE(r3.u32().has_value());
    // A negative length is refused rather than read.
    EXPECT_FALSE(r3.bytes(-1).has_value());
}

TEST(BinaryIo, OverlongTextIsCutAtACharacterBoundary)
{
    // A 16-bit count holds at most 65535 bytes; cutting there would split the 32768th hanzi, so
    // the record keeps 65534 bytes, 32767 characters, with no U+FFFD.
    const QString longText = QString(40000, QChar(0x4E2D)); // 80000 GBK bytes
    const QByteArray rec = encodeGbkText(longText);
    ByteReader r(rec);
    auto s = r.gbkText();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->size(), 32767);
    EXPECT_FALSE(s->contains(QChar(0xFFFD)));
}

TEST(FileUtil, AtomicWriteReplacesWholeAndCreatesFolders)
{
    const QString path = kltest::runFolder() + "/atomic/sub/file.bin";
    // The first write creates the missing atomic/sub folders; the second replaces the whole
    // content.
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readWholeFile(path), QByteArray("second"));
    EXPECT_FALSE(readWholeFile(kltest::runFolder() + "/missing").has_value());
    // a folder in the way: the write fails and reports it
    QDir().mkpath(kltest::runFolder() + "/atomic/dir");
    EXPECT_FALSE(writeFileAtomically(kltest::runFolder() + "/atomic/dir", "x"));
}

TEST(Paths, ProgramFileAcceptsDesignedNames)
{
    // Leading backslashes and backslash separators both map to slash paths under KL_PROGRAM_DIR.
    qputenv("KL_PROGRAM_DIR", "/opt/kl");
    EXPECT_EQ(programFile("\\wbtxt.dll"), "/opt/kl/wbtxt.dll");
    EXPECT_EQ(programFile("song\\a.mid"), "/opt/kl/song/a.mid");
    qunsetenv("KL_PROGRAM_DIR");
    // The test main points the XDG variables into the run folder, so the user folder lies inside
    // it.
    EXPECT_TRUE(userFolder().startsWith(kltest::runFolder()));
}

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    ManualClock c(100);
    EXPECT_EQ(c.nowMs(), 100);
    c.advance(50);
    EXPECT_EQ(c.nowMs(), 150);
    // The steady clock is only checked not to run backwards.
    const auto a = SteadyClock::instance().nowMs();
    EXPECT_GE(SteadyClock::instance().nowMs(), a);
}

// Qt's Chinese catalogues turn the standard buttons of message boxes and file dialogs Chinese;
// without them (an empty folder) the English texts stay and nothing fails.
TEST(QtTranslations, StandardButtonsSpeakChineseWhenTheCataloguesAreThere)
{
    // Finds the installed translators as children of the application, removes and deletes them so
    // English texts return.
    auto removeAll = [] {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    };
    const QTemporaryDir empty;
    // An empty folder installs no catalogue and English stays.
    EXPECT_EQ(installQtTranslations(*qApp, empty.path()), 0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // The default location installs two catalogues.
    EXPECT_EQ(installQtTranslations(*qApp), 2);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    removeAll();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
