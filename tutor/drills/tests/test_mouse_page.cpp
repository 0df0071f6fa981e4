// The mouse practice page in the page view of the mouse practice window: it loads from the
// program folder and its exercises answer real mouse input (moves, clicks, double clicks, drags,
// the wheel) sent to the view.
#include "MousePracticeWindow.h"
#include "PageView.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kl;

namespace {

// Runs a script in the page and waits (at most 10 s) for its result.
QVariant js(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return result;
}

QJsonObject drillState(QWebEngineView *view)
{
    return QJsonDocument::fromJson(js(view, QStringLiteral("JSON.stringify(mouseDrill.state())")).toString().toUtf8()).object();
}

// Waits until the page's state satisfies `pred` (at most 10 s).
template <class Pred>
bool waitState(QWebEngineView *view, Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (pred(drillState(view)))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// A script string literal holding `text`.
QString jsString(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QPoint centreOf(QWebEngineView *view, const QString &selector)
{
    const QString script = QStringLiteral("JSON.stringify(mouseDrill.rect(%1))").arg(jsString(selector));
    const QJsonObject r = QJsonDocument::fromJson(js(view, script).toString().toUtf8()).object();
    if (r.isEmpty())
        return QPoint(-1, -1);
    return QPoint(int(r.value("x").toDouble() + r.value("w").toDouble() / 2), int(r.value("y").toDouble() + r.value("h").toDouble() / 2));
}

// Mouse events with real time stamps, so that the page tells single from double clicks.
void mouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    QMouseEvent e(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    e.setTimestamp(static_cast<quint64>(clock.elapsed()) + 100000);
    QApplication::sendEvent(target, &e);
}

void click(QWidget *target, QPoint pos)
{
    mouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    QTest::qWait(40);
    mouse(target, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

class MousePage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("KL_PROGRAM_DIR"))
            qputenv("KL_PROGRAM_DIR", KL_BUILD_PROGRAM_DIR);
        kltest::resetUserFolders();
        window = new MousePracticeWindow;
        window->resize(1280, 960);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QElapsedTimer t;
        t.start();
        while (!(view = window->findChild<QWebEngineView *>()) && t.elapsed() < 10000)
            QTest::qWait(20);
        ASSERT_NE(view, nullptr);
        // the page is ready when its practice object exists
        while (t.elapsed() < 30000 && js(view, QStringLiteral("typeof mouseDrill")).toString() != QStringLiteral("object"))
            QTest::qWait(100);
        input = view->focusProxy() ? view->focusProxy() : view;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    static inline MousePracticeWindow *window = nullptr;
    static inline QWebEngineView *view = nullptr;
    static inline QWidget *input = nullptr;
};

} // namespace

TEST_F(MousePage, LoadsFromTheProgramFolderAndFitsTheView)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(js(view, QStringLiteral("document.title")).toString(), QStringLiteral("鼠标练习"));
    EXPECT_TRUE(view->url().toLocalFile().endsWith(QStringLiteral("/index.htm")));
    EXPECT_EQ(drillState(view).value("level").toInt(), 1);
    // the view keeps the proportions of the layout rules: width to height 30 : 21 or 30 : 22
    const double ratio = double(window->pageView()->width()) / window->pageView()->height();
    EXPECT_NEAR(ratio, 30.0 / 21.5, 0.05);
    // the whole stage, scaled, lies inside the view
    const QJsonObject stage = QJsonDocument::fromJson(js(view, QStringLiteral("JSON.stringify(mouseDrill.rect('#stage'))")).toString().toUtf8()).object();
    EXPECT_GT(stage.value("w").toDouble(), view->width() * 0.9);
    EXPECT_LE(stage.value("x").toDouble() + stage.value("w").toDouble(), view->width() + 1);
    EXPECT_LE(stage.value("y").toDouble() + stage.value("h").toDouble(), view->height() + 1);
    // Chinese text is laid out with the installed font
    EXPECT_TRUE(js(view, QStringLiteral("getComputedStyle(document.body).fontFamily")).toString().contains(QStringLiteral("WenQuanYi Micro Hei")));
}

TEST_F(MousePage, PointingAtTheStarCatchesIt)
{
    js(view, QStringLiteral("mouseDrill.start(1)"));
    for (int i = 0; i < 3; ++i) {
        const int score = drillState(view).value("score").toInt();
        const QPoint c = centreOf(view, QStringLiteral("#target"));
        ASSERT_GE(c.x(), 0);
        mouse(input, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
        mouse(input, QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(waitState(view, [&](const QJsonObject &s) { return s.value("score").toInt() == score + 10; })) << i;
        EXPECT_EQ(drillState(view).value("done").toInt(), i + 1);
        QTest::qWait(400); // the next star appears
    }
}

TEST_F(MousePage, ClickingABalloonScoresAndMissingDoesNot)
{
    js(view, QStringLiteral("mouseDrill.start(2)"));
    const int score = drillState(view).value("score").toInt();
    // a click on empty space in the arena only gives a hint
    const QPoint arena = centreOf(view, QStringLiteral("#arena"));
    const QPoint balloon = centreOf(view, QStringLiteral("#target"));
    ASSERT_GE(balloon.x(), 0);
    QPoint empty = arena;
    if ((empty - balloon).manhattanLength() < 150)
        empty += QPoint(0, 200);
    click(input, empty);
    QTest::qWait(200);
    EXPECT_EQ(drillState(view).value("score").toInt(), score);
    EXPECT_FALSE(js(view, QStringLiteral("document.getElementById('hint').textContent")).toString().isEmpty());
    click(input, balloon);
    EXPECT_TRUE(waitState(view, [&](const QJsonObject &s) { return s.value("score").toInt() == score + 10 && s.value("done").toInt() == 1; }));
}

TEST_F(MousePage, DoubleClickOpensTheGift)
{
    js(view, QStringLiteral("mouseDrill.start(3)"));
    const int score = drillState(view).value("score").toInt();
    const QPoint gift = centreOf(view, QStringLiteral("#target"));
    ASSERT_GE(gift.x(), 0);
    // one click is not enough
    click(input, gift);
    QTest::qWait(900);
    EXPECT_EQ(drillState(view).value("score").toInt(), score);
    EXPECT_FALSE(js(view, QStringLiteral("document.getElementById('hint').textContent")).toString().isEmpty());
    click(input, gift);
    QTest::qWait(60);
    click(input, gift);
    EXPECT_TRUE(waitState(view, [&](const QJsonObject &s) { return s.value("score").toInt() == score + 15 && s.value("done").toInt() == 1; }));
}

TEST_F(MousePage, DraggingAShapeIntoItsPlace)
{
    js(view, QStringLiteral("mouseDrill.start(4)"));
    const int score = drillState(view).value("score").toInt();
    auto drag = [&](QPoint from, QPoint to) {
        mouse(input, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(input, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int k = 1; k <= 10; ++k) {
            mouse(input, QEvent::MouseMove, from + (to - from) * k / 10, Qt::NoButton, Qt::LeftButton);
            QTest::qWait(15);
        }
        mouse(input, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QTest::qWait(100);
    };
    // into the wrong place: it goes back and nothing is scored
    drag(centreOf(view, QStringLiteral(".piece.shape-circle")), centreOf(view, QStringLiteral(".slot[data-kind=square]")));
    EXPECT_EQ(drillState(view).value("score").toInt(), score);
    EXPECT_EQ(js(view, QStringLiteral("document.querySelectorAll('.piece.placed').length")).toInt(), 0);
    // into its own place
    drag(centreOf(view, QStringLiteral(".piece.shape-circle")), centreOf(view, QStringLiteral(".slot[data-kind=circle]")));
    EXPECT_TRUE(waitState(view, [&](const QJsonObject &s) { return s.value("score").toInt() == score + 20 && s.value("done").toInt() == 1; }));
    EXPECT_EQ(js(view, QStringLiteral("document.querySelectorAll('.piece.placed').length")).toInt(), 1);
}

TEST_F(MousePage, WheelScrollsTheListToTheRowToClick)
{
    js(view, QStringLiteral("mouseDrill.start(5)"));
    const int score = drillState(view).value("score").toInt();
    const QPoint box = centreOf(view, QStringLiteral("#scrollBox"));
    ASSERT_GE(box.x(), 0);
    // the page hears the wheel over the element under the pointer, once it has seen the pointer
    // there (a click on the question first, as a user's hand would have touched the page)
    click(input, centreOf(view, QStringLiteral("#scrollAsk")));
    mouse(input, QEvent::MouseMove, box - QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    mouse(input, QEvent::MouseMove, box, Qt::NoButton, Qt::NoButton);
    QTest::qWait(300);
    // the wanted row lies below the visible part until the wheel turns
    auto rowVisible = [&] {
        return js(view, QStringLiteral("(function(){var b=document.getElementById('scrollBox').getBoundingClientRect();"
                                       "var r=document.querySelector('.row[data-name=\"西瓜\"]').getBoundingClientRect();"
                                       "return r.top>=b.top && r.bottom<=b.bottom;})()"))
            .toBool();
    };
    EXPECT_FALSE(rowVisible());
    for (int i = 0; i < 120 && !rowVisible(); ++i) {
        // the engine may still be settling its hit testing after the level was built: point again
        if (i % 15 == 14 && js(view, QStringLiteral("document.getElementById('scrollBox').scrollTop")).toDouble() == 0) {
            mouse(input, QEvent::MouseMove, box + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
            mouse(input, QEvent::MouseMove, box, Qt::NoButton, Qt::NoButton);
            QTest::qWait(300);
        }
        QWheelEvent w(QPointF(box), input->mapToGlobal(QPointF(box)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &w);
        QTest::qWait(60);
    }
    ASSERT_TRUE(rowVisible()) << "list scrolled to " << js(view, QStringLiteral("document.getElementById('scrollBox').scrollTop")).toDouble();
    EXPECT_GT(js(view, QStringLiteral("document.getElementById('scrollBox').scrollTop")).toDouble(), 0);
    click(input, centreOf(view, QStringLiteral(".row[data-name=\"西瓜\"]")));
    EXPECT_TRUE(waitState(view, [&](const QJsonObject &s) { return s.value("score").toInt() == score + 20 && s.value("done").toInt() == 1; }));
}
