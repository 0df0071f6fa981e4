#include "WubiPracticeWindow.h"

#include "Audio.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace kl;
using namespace kl::lessons;

namespace {

QStringList g_sounds;

class FakePlayer : public SoundPlayer {
public:
    void playSound(const QString &path) override { g_sounds << QFileInfo(path).fileName(); }
    void stop() override {}
};

class WubiPracticeWindowUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        kltest::resetUserFolders();
        g_sounds.clear();
        AudioFactories f;
        f.soundPlayer = [] { return std::unique_ptr<SoundPlayer>(new FakePlayer); };
        setAudioFactories(f);
        setMessageHooks({[this](const QString &t, const QString &m, MessageIcon) { messages << t + "|" + m; }, [] {}});
        // The layouts are the test's own, whether or not the input method's tables are built.
        setBuiltInLayoutCheck(nullptr);
        KeyboardLayouts::instance().setInstalledLayouts({kEnglishLayout, kWubi86Layout, kWubi98Layout});
    }
    void TearDown() override
    {
        setMessageHooks({});
        setAudioFactories({});
    }

    std::unique_ptr<WubiPracticeWindow> open(int group)
    {
        settings().writeSetting(QStringLiteral("wblx"), QStringLiteral("label1"), QString::number(group));
        auto w = std::make_unique<WubiPracticeWindow>();
        w->resize(1280, 1000);
        w->show();
        return w;
    }

    static void mouse(QWidget *w, QEvent::Type type, QPoint pos)
    {
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QStringList messages;
};

TEST_F(WubiPracticeWindowUi, ControlsAtTheirDesignedPlaces)
{
    auto w = open(KeyZones);
    const struct {
        const char *name;
        QRect rect;
    } controls[] = {
        {"Picture1", pxRect(465, 120, 11415, 1650)},  {"Picture20", pxRect(360, 2160, 11520, 1650)},
        {"Text1", pxRect(5280, 3900, 1935, 495)},     {"Picture6", pxRect(585, 4080, 11175, 300)},
        {"Picture7", pxRect(555, 4440, 11160, 3690)}, {"Label1_3", pxRect(5940, 240, 990, 900)},
        {"Check1", pxRect(8160, 45, 1455, 255)},      {"Command2", pxRect(10440, 30, 660, 270)},
    };
    for (const auto &c : controls) {
        auto *widget = w->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.rect) << c.name;
    }
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1_4"))->text(), QStringLiteral("\n单 字"));
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("Check2"))->isVisible());
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("Picture2_0"))->isVisible());
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label7"))->text(), methodLine(KeyZones));
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kEnglishLayout);
}

TEST_F(WubiPracticeWindowUi, LetterKeysAnswerZonesAndNeverReachTheBox)
{
    auto w = open(KeyZones);
    auto *text1 = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const int zone = zoneOfName(w->engine().currentItem());
    ASSERT_GE(zone, 0);
    const char right = static_cast<char>(zoneKeys(zone)[0].toUpper().unicode());
    QTest::keyClick(text1, static_cast<Qt::Key>(right));
    EXPECT_EQ(w->engine().stripPos(), 4);
    EXPECT_TRUE(text1->text().isEmpty());
    EXPECT_TRUE(g_sounds.contains(QStringLiteral("label3.wav")));
    // Z is not judged: it stays in the box.
    g_sounds.clear();
    QTest::keyClick(text1, Qt::Key_Z);
    EXPECT_EQ(text1->text(), QStringLiteral("z"));
    EXPECT_TRUE(g_sounds.isEmpty());
}

TEST_F(WubiPracticeWindowUi, ClickingTheKeyboardPicture)
{
    settings().writeSetting(QStringLiteral("wblx"), QStringLiteral("option1"), QStringLiteral("5"));
    auto w = open(Radicals);
    auto *kb = w->findChild<QWidget *>(QStringLiteral("Picture7"));
    const int key = w->engine().radicalAnswers().first();
    const QPoint t = keyRect(key).center();
    const QPoint p(t.x() * kb->width() / kKeyboardTwips.width(), t.y() * kb->height() / kKeyboardTwips.height());
    mouse(kb, QEvent::MouseMove, p);
    EXPECT_EQ(w->engine().hotArea(), key);
    mouse(kb, QEvent::MouseButtonPress, p);
    mouse(kb, QEvent::MouseButtonRelease, p);
    EXPECT_EQ(w->engine().stripPos(), 2);
    EXPECT_EQ(w->engine().bracketLeftPx(), 46 + 194);
}

TEST_F(WubiPracticeWindowUi, TabsSwitchGroupsAndTheInputMethod)
{
    // text mode: hollow mode off, so the word group types through the Wubi input method
    settings().writeSetting(QStringLiteral("wblx"), QStringLiteral("check2"), QStringLiteral("0"));
    auto w = open(KeyZones);
    auto *tab = w->findChild<QLabel *>(QStringLiteral("Label1_5"));
    mouse(tab, QEvent::MouseMove, QPoint(10, 10));
    mouse(tab, QEvent::MouseButtonPress, QPoint(10, 10));
    mouse(tab, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(w->engine().group(), Words);
    EXPECT_EQ(g_sounds.mid(0, 2), (QStringList{QStringLiteral("label1.wav"), QStringLiteral("music11.wav")}));
    EXPECT_EQ(settings().readSetting(QStringLiteral("wblx"), QStringLiteral("label1"), QString()), QStringLiteral("5"));
    EXPECT_EQ(KeyboardLayouts::instance().activeLayout(), kWubi86Layout);
    EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("Check2"))->isVisible());
    EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("Picture2_3"))->isVisible());

    // A word typed in two parts.
    auto *text1 = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QString word = w->engine().currentItem();
    text1->insert(word.left(1));
    EXPECT_EQ(text1->text(), word.left(1));
    text1->insert(word.mid(1));
    EXPECT_TRUE(text1->text().isEmpty());
    EXPECT_EQ(w->engine().stripPos(), 4);
}

TEST_F(WubiPracticeWindowUi, MissingInputMethodIsReported)
{
    KeyboardLayouts::instance().setInstalledLayouts({kEnglishLayout});
    auto w = open(Special);
    EXPECT_EQ(messages, QStringList{QStringLiteral("运行提示：|您未安装五笔输入法")});
}

TEST_F(WubiPracticeWindowUi, TeachingHintsCheckBoxHidesTheHintLine)
{
    auto w = open(Mnemonics);
    auto *label5 = w->findChild<QLabel *>(QStringLiteral("Label5"));
    EXPECT_TRUE(label5->isVisible());
    EXPECT_TRUE(label5->text().startsWith(QStringLiteral("★口诀所在键：")));
    QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("Check1")), Qt::LeftButton);
    EXPECT_FALSE(label5->isVisible());
    EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("Label7"))->isVisible());
    EXPECT_EQ(settings().readSetting(QStringLiteral("wblx"), QStringLiteral("check1"), QString()), QStringLiteral("0"));
    QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("Text1")), Qt::Key_F1);
    EXPECT_TRUE(label5->isVisible());
}

} // namespace
