// The radical hint window on its own: what it takes from its source when it becomes active, the
// marks it blinks and the clearing of both sides when it loses the focus, on a small character
// table and a source written by the test.
#include "RadicalHintWindow.h"
#include "WubiCodes.h"

#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace kl;

namespace {

// 码 ends in an identification letter; 中 国 人 民 华 for a word of four.
const QString kChars = QStringLiteral("码d1c0g中k0h0k国l0g0y1i0人w0w0w0w0民n0a1人华w0x0f0j0");

class FakeSource : public RadicalHintSource {
public:
    QString radicalHintText() const override { return hint; }
    QString radicalHintMarks(int i) const override
    {
        const auto it = marks.find(i);
        return it == marks.end() ? QString() : it->second;
    }
    void clearRadicalHintMarks() override
    {
        marks.clear();
        ++clears;
    }

    QString hint;
    std::map<int, QString> marks;
    int clears = 0;
};

QString text(const QWidget &w, const char *name)
{
    const auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

class RadicalHintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        const QString folder = kltest::runFolder() + QStringLiteral("/radicalhintprog");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        qputenv("KL_PROGRAM_DIR", folder.toLocal8Bit());
        kltest::writeFile(folder + QStringLiteral("/wbtxt.dll"), wubi::buildWbtxt(kChars, kChars));
        QImage sheet(400, 1000, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        sheet.save(folder + QStringLiteral("/radicalicons86.png"));
    }
};

} // namespace

TEST_F(RadicalHintWindowTest, ExplainsTheSourceHintAndClearsBothSides)
{
    FakeSource src;
    src.hint = QStringLiteral("码dcg");
    src.marks = {{3, QStringLiteral("①")}, {2, QStringLiteral("②")}, {6, QStringLiteral("③")}};
    RadicalHintWindow w(&src);
    EXPECT_EQ(RadicalHintWindow::loaded(), &w);
    EXPECT_EQ(RadicalHintWindow::instance(nullptr), &w); // one window, its first source
    for (int key : {3, 2, 6})
        w.enableMarkTimer(key);

    w.activated();
    EXPECT_EQ(text(w, "Label1"), QStringLiteral("码dcg"));
    EXPECT_EQ(text(w, "Label2"), QStringLiteral("编码规则：三级普通字 ＝【第一字根】＋【第二字根】＋【末笔识别码】＋空格"));
    // the marks of running timers show at once
    EXPECT_EQ(text(w, "Label3_3"), QStringLiteral("①"));
    EXPECT_EQ(text(w, "Label3_6"), QStringLiteral("③"));
    EXPECT_EQ(text(w, "Label3_0"), QString());
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("Image2_0"))->isVisibleTo(&w));

    w.deactivated();
    EXPECT_EQ(src.clears, 1);
    EXPECT_TRUE(src.marks.empty());
    EXPECT_EQ(text(w, "Label3_3"), QString());
    EXPECT_FALSE(w.markTimer(3)->isActive());
    EXPECT_FALSE(w.findChild<QLabel *>(QStringLiteral("Image2_0"))->isVisibleTo(&w));

    // the next activation asks again: a word of four and its rule
    src.hint = QStringLiteral("中华人民khwn");
    w.activated();
    EXPECT_EQ(text(w, "Label1"), QStringLiteral("中华人民khwn"));
    EXPECT_EQ(text(w, "Label2"), QStringLiteral("编码规则：四字词＝【一字首字根】+【二字首字根】+【三字首字根】+【四字首字根】"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Keyloom（字根提示）："));
    EXPECT_EQ(w.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("关　闭"));
}

TEST_F(RadicalHintWindowTest, WithoutSourceNothingIsShown)
{
    RadicalHintWindow w(nullptr);
    w.enableMarkTimer(0);
    w.activated();
    EXPECT_EQ(text(w, "Label1"), QString());
    EXPECT_EQ(text(w, "Label3_0"), QString());
    w.deactivated();
    EXPECT_FALSE(w.markTimer(0)->isActive());
}
