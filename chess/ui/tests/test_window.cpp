#include "BoardGeometry.h"
#include "BoardView.h"
#include "Dialogs.h"
#include "GameWindow.h"
#include "IconButton.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenuBar>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextBrowser>
#include <QSpinBox>
#include <QTest>

using namespace bw;

namespace {

// The board view's own pixel over a square's centre, whatever its size and orientation.
QPoint squareCentre(const BoardView *b, int x, int y) { return b->toWidget(QPointF((x - 1) * 34 + 17, (y - 1) * 34 + 17)); }

} // namespace

TEST(Window, StartsWithDefaultsAndButtonStates)
{
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("第1步-红方-棋手1(人)"));
    auto *takeBack = w.findChild<IconButton *>("IconButton1001");
    auto *replay = w.findChild<IconButton *>("IconButton1003");
    auto *computer = w.findChild<IconButton *>("IconButton1002");
    auto *stop = w.findChild<IconButton *>("IconButton1004");
    ASSERT_TRUE(takeBack && replay && computer && stop);
    EXPECT_FALSE(takeBack->isEnabled());
    EXPECT_FALSE(replay->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(computer->isEnabled());
    EXPECT_EQ(takeBack->text(), QStringLiteral("悔棋"));
    auto *list = w.findChild<QListWidget *>("moveList1026");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isHidden());
    // Commands without menu items have keys, and follow their buttons.
    struct Key { int id; const char *keys; };
    const Key keys[] = {{57601, "Ctrl+O"}, {57603, "Ctrl+S"}, {32775, "Ctrl+T"}, {32777, "Ctrl+P"},
                        {32779, "F1"},     {32797, "Ctrl+Z"}, {32798, "Ctrl+Y"}, {32799, "Ctrl+G"},
                        {32774, "Esc"}};
    for (const Key &k : keys) {
        auto *a = w.findChild<QAction *>(QStringLiteral("command%1").arg(k.id));
        ASSERT_TRUE(a) << k.id;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(k.keys)));
    }
    EXPECT_FALSE(w.findChild<QAction *>("command32797")->isEnabled());
    EXPECT_TRUE(w.findChild<QAction *>("command32799")->isEnabled());
}

TEST(Window, DraggingPlaysAMoveAndTheEngineAnswers)
{
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.setQuietMessages(true);
    w.logic().settings.level = 1;
    w.thinker().setDepth(1);
    w.show();
    auto *board = w.findChild<BoardView *>("board");
    ASSERT_TRUE(board);
    // A press on the first pixel column of a cell lifts nothing.
    const QPoint firstColumn = board->toWidget(QPointF(7 * 34 + 0.2, 7 * 34 + 10));
    QTest::mousePress(board, Qt::LeftButton, {}, firstColumn);
    EXPECT_EQ(w.logic().liftedSlot(), EmptySquare);
    QTest::mouseRelease(board, Qt::LeftButton, {}, firstColumn);
    // Cannon (8,8) to (5,8).
    QTest::mousePress(board, Qt::LeftButton, {}, squareCentre(board, 8, 8));
    EXPECT_EQ(w.logic().liftedSlot(), 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(squareCentre(board, 5, 8)), QPointF(board->mapToGlobal(squareCentre(board, 5, 8))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, {}, squareCentre(board, 5, 8));
    EXPECT_EQ(w.logic().moveLines().value(0), QStringLiteral(" 1 炮二平五"));
    EXPECT_TRUE(w.logic().thinking());
    // The engine's answer arrives by itself.
    for (int i = 0; i < 200 && w.logic().moveNumber() < 3; ++i)
        QTest::qWait(20);
    EXPECT_EQ(w.logic().moveNumber(), 3);
    EXPECT_TRUE(w.findChild<IconButton *>("IconButton1001")->isEnabled());
    EXPECT_EQ(w.findChild<QListWidget *>("moveList1026")->count(), 2);
    EXPECT_TRUE(w.takeMessages().isEmpty());
}

// A window with its own, fresh remembered choices.
struct FreshConfig {
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    FreshConfig() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    ~FreshConfig() { qputenv("XDG_CONFIG_HOME", saved); }
};

TEST(Window, DesignedSizeAtFirstStartAndRememberedView)
{
    FreshConfig config;
    {
        GameWindow w;
        w.thinker().shutdownPauseMs = 0;
        w.show();
        EXPECT_EQ(w.centralWidget()->size(), QSize(335, 392));
        EXPECT_EQ(w.height(), 392 + w.menuBar()->height());
        auto *board = w.findChild<BoardView *>("board");
        EXPECT_FALSE(board->flipped());
        EXPECT_TRUE(w.findChild<QListWidget *>("moveList1026")->isHidden());
        // The panel comes beside the board: the window grows instead of the board shrinking.
        const int boardWidth = board->width();
        w.setMoveListShown(true);
        EXPECT_EQ(w.centralWidget()->width(), 335 + 150);
        EXPECT_EQ(board->width(), boardWidth);
        w.setBoardFlipped(true);
        EXPECT_TRUE(w.findChild<QAction *>("command40003")->isChecked());
    }
    GameWindow again;
    again.thinker().shutdownPauseMs = 0;
    EXPECT_FALSE(again.findChild<QListWidget *>("moveList1026")->isHidden());
    EXPECT_TRUE(again.findChild<BoardView *>("board")->flipped());
    EXPECT_TRUE(again.findChild<QAction *>("command40004")->isChecked());
}

TEST(Window, EveryCommandIsInTheMenusWithItsKeys)
{
    FreshConfig config;
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    struct Item { int id; const char *keys; };
    const Item items[] = {{57601, "Ctrl+O"}, {57603, "Ctrl+S"}, {32775, "Ctrl+T"}, {32777, "Ctrl+P"},
                          {32797, "Ctrl+Z"}, {32798, "Ctrl+Y"}, {32799, "Ctrl+G"}, {32774, "Esc"},
                          {40001, "Ctrl+Shift+C"}, {40002, "Ctrl+Shift+V"}, {40003, "Ctrl+L"}, {40004, "Ctrl+R"},
                          {32779, "F1"}};
    for (const Item &it : items) {
        auto *a = w.findChild<QAction *>(QStringLiteral("command%1").arg(it.id));
        ASSERT_TRUE(a) << it.id;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(it.keys))) << it.id;
        bool inMenu = false;
        for (QObject *o : a->associatedObjects())
            inMenu = inMenu || qobject_cast<QMenu *>(o);
        EXPECT_TRUE(inMenu) << it.id;
    }
    for (const char *designed : {"menu57600", "menu32771", "menu1"})
        EXPECT_FALSE(w.findChild<QAction *>(designed)->shortcut().isEmpty()) << designed;
}

TEST(Window, TheBoardScalesTurnsAndMarksTheGame)
{
    FreshConfig config;
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.setQuietMessages(true);
    w.logic().settings.playerType[1] = 0; // two humans
    w.show();
    w.resize(1400, 1000);
    QCoreApplication::processEvents();
    auto *board = w.findChild<BoardView *>("board");
    EXPECT_GT(board->scale(), 2.0);
    auto *takeBack = w.findChild<IconButton *>("IconButton1001");
    EXPECT_GT(takeBack->height(), 30); // the buttons grow with the board
    // Turned: red's right corner is at the top left, and a press there lifts red's chariot.
    w.setBoardFlipped(true);
    const QPoint redCorner = squareCentre(board, 9, 10), blackCorner = squareCentre(board, 1, 1);
    EXPECT_LT(redCorner.x(), blackCorner.x());
    EXPECT_LT(redCorner.y(), blackCorner.y());
    QTest::mousePress(board, Qt::LeftButton, {}, redCorner);
    EXPECT_EQ(w.logic().liftedSlot(), 8);
    QTest::mouseRelease(board, Qt::LeftButton, {}, squareCentre(board, 9, 9));
    EXPECT_EQ(w.logic().moveLines().value(0), QStringLiteral(" 1 车一进一"));
    BoardView::Marks m = board->marks();
    EXPECT_EQ(m.fromX, 9);
    EXPECT_EQ(m.fromY, 10);
    EXPECT_EQ(m.toX, 9);
    EXPECT_EQ(m.toY, 9);
    EXPECT_EQ(m.checkX[0] + m.checkX[1], 0);
    // A king in check gets its ring.
    Position p = standardPosition();
    p.piece[7] = {5, 5}; // a red chariot on the king's file,
    p.piece[29].x = 0;   // open now that the black middle pawn is gone
    w.logic().newGame(p);
    m = board->marks();
    EXPECT_EQ(m.checkX[1], 5);
    EXPECT_EQ(m.checkY[1], 1);
    EXPECT_EQ(m.fromX, 0); // no move yet
}

TEST(Window, GamesAndFenGoOutAndComeBack)
{
    FreshConfig config;
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.setQuietMessages(true);
    w.logic().settings.playerType[1] = 0;
    ASSERT_TRUE(w.logic().playMove(10, 5, 8));
    ASSERT_TRUE(w.logic().playMove(22, 7, 3));
    ASSERT_TRUE(w.logic().playMove(10, 5, 4)); // takes the middle pawn
    w.logic().takeBack();                       // the saved game still has all three moves
    const QString dir = kltest::runFolder() + "/games";
    QDir().mkpath(dir);
    ASSERT_TRUE(w.saveGameFile(dir + "/g.xqg"));
    const QStringList lines = w.logic().moveLines();
    w.logic().newGame(standardPosition());
    ASSERT_TRUE(w.openGameFile(dir + "/g.xqg"));
    EXPECT_EQ(w.logic().moveLines(), lines);
    EXPECT_EQ(w.logic().moveNumber(), 4);
    EXPECT_EQ(w.logic().position().piece[29].x, 0);
    EXPECT_EQ(w.findChild<QListWidget *>("moveList1026")->currentRow(), 2);

    // The position through the clipboard into a new game.
    const Position before = w.logic().position();
    w.copyFen();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), toFen(before));
    w.logic().newGame(standardPosition());
    ASSERT_TRUE(w.pasteFen());
    EXPECT_EQ(toFen(w.logic().position()), toFen(before));
    EXPECT_EQ(w.logic().position().sideToMove, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("not a position"));
    EXPECT_FALSE(w.pasteFen());
    EXPECT_EQ(w.takeMessages(), QStringList{QStringLiteral("错误-象棋|剪贴板中不是正确的局面 FEN: FEN 应有 10 行棋子，这里有 1 行。")});

    // Files that cannot be games say why.
    ASSERT_TRUE(kltest::writeFile(dir + "/bad.xqg", "xqgame 1\nstart rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\nh0h1\n"));
    EXPECT_FALSE(w.openGameFile(dir + "/bad.xqg"));
    const QString fifo = dir + "/pipe.xqg";
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(w.openGameFile(fifo));
    EXPECT_FALSE(w.openRecordFile(fifo));
    const QStringList m = w.takeMessages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], QStringLiteral("错误-象棋|\"%1\"\n不是正确的对局文件: 有不合规则的着法。").arg(dir + "/bad.xqg"));
    EXPECT_EQ(m[1], QStringLiteral("错误-象棋|\"%1\"\n不是普通文件，没有打开。").arg(fifo));
    EXPECT_EQ(m[2], m[1]);
    EXPECT_EQ(toFen(w.logic().position()), toFen(before)); // nothing changed
}

TEST(Window, RecordCommandsReportFailures)
{
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.setQuietMessages(true);
    const QString dir = kltest::runFolder() + "/window";
    QDir().mkpath(dir);
    EXPECT_FALSE(w.openRecordFile(dir + "/none.ccr"));
    QByteArray bad(68, 0);
    bad[2] = 5; // advisor on (5,8)
    bad[3] = 8;
    ASSERT_TRUE(kltest::writeFile(dir + "/bad.ccr", bad));
    EXPECT_FALSE(w.openRecordFile(dir + "/bad.ccr"));
    const QStringList m = w.takeMessages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringLiteral("错误-象棋|不能打开\"%1\"").arg(dir + "/none.ccr"));
    EXPECT_EQ(m[1], QStringLiteral("错误-象棋|\"%1\"\n不是正确的棋谱").arg(dir + "/bad.ccr"));
    // Save, then open into a new game with its side to move.
    ASSERT_TRUE(w.saveRecordFile(dir + "/saved.ccr"));
    EXPECT_FALSE(w.saveRecordFile(dir + "/saved.ccr/x.ccr"));
    EXPECT_EQ(w.takeMessages().size(), 1);
    QByteArray rec = kltest::readFile(dir + "/saved.ccr");
    ASSERT_EQ(rec.size(), 68);
    rec[64] = 1;
    ASSERT_TRUE(kltest::writeFile(dir + "/black.ccr", rec));
    w.logic().settings.playerType[1] = 0;
    ASSERT_TRUE(w.openRecordFile(dir + "/black.ccr"));
    EXPECT_EQ(w.logic().position().sideToMove, 1);
}

TEST(Dialogs, ParameterFieldsAreValidated)
{
    ParamsDialog d(ThinkerParams{});
    EXPECT_EQ(d.field(4)->text(), QStringLiteral("400"));
    EXPECT_EQ(d.field(0), nullptr);
    struct Case { int param; const char *text; bool ok; };
    const Case cases[] = {{4, "1001", false}, {4, "", false}, {15, "1000", true}, {8, "0", true}, {3, "999999", false}};
    for (const Case &c : cases) {
        ParamsDialog e(ThinkerParams{});
        e.field(c.param)->setText(QString::fromLatin1(c.text));
        QString message;
        QLineEdit *bad = nullptr;
        EXPECT_EQ(e.validate(message, &bad), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(bad, e.field(c.param));
            EXPECT_EQ(message, QStringLiteral("请输入一个介于 0 和 1000 之间的整数。"));
        } else {
            EXPECT_EQ(e.values().at(c.param), QString::fromLatin1(c.text).toInt());
            EXPECT_EQ(e.values().worth[King], 0);
            EXPECT_EQ(e.values().reachWorth[King], 0);
        }
    }
}

TEST(Dialogs, SettingsDefaultsButton)
{
    GameSettings s;
    s.level = 4;
    s.firstMoveMode = 0;
    SettingsDialog d(s);
    EXPECT_EQ(d.values().level, 4);
    EXPECT_EQ(d.values().firstMoveMode, 0);
    d.setDefaults();
    EXPECT_EQ(d.values().level, 2);
    EXPECT_EQ(d.values().firstMoveMode, 1);
    EXPECT_EQ(d.values().playerType[1], 1);
    auto *spin = d.findChild<QSpinBox *>("level1015");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 6);
}

TEST(Dialogs, SetUpMenuPlacementAndValidation)
{
    SetupDialog d(standardPosition());
    d.setQuietMessages(true);
    d.placeFromMenu(PlaceRedElephant, 5, 5); // 相 cannot stand on (5,5)
    EXPECT_EQ(d.board().kindAt(5, 5), -1);
    d.placeFromMenu(PlaceRedChariot, 5, 5); // a third red chariot
    EXPECT_EQ(d.board().kindAt(5, 5), 4);
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("错误|红\"车\"太多.")});
    d.placeFromMenu(RemovePieceCommand, 5, 5);
    EXPECT_TRUE(d.confirm());
    EXPECT_EQ(d.builtPosition(), standardPosition());
    const QString dir = kltest::runFolder() + "/setup";
    QDir().mkpath(dir);
    ASSERT_TRUE(d.saveFile(dir + "/s.ccr"));
    EXPECT_EQ(kltest::readFile(dir + "/s.ccr").size(), 68);
    // Standard and clear leave the side chosen with the radios alone.
    d.findChild<QRadioButton *>("radio1022")->setChecked(true);
    d.findChild<QPushButton *>("IconButton1024")->click();
    EXPECT_TRUE(d.findChild<QRadioButton *>("radio1022")->isChecked());
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(d.builtPosition().sideToMove, 1);
    // A loaded record shows the main game's side to move (red here), not its own.
    ASSERT_TRUE(d.openFile(dir + "/s.ccr"));
    EXPECT_TRUE(d.findChild<QRadioButton *>("radio1021")->isChecked());
    EXPECT_FALSE(d.openFile(dir + "/missing.ccr"));
    EXPECT_EQ(d.takeMessages().value(0), QStringLiteral("错误|不能打开\"%1\"").arg(dir + "/missing.ccr"));
}

TEST(Window, HelpAndLinkCommandsOpenShippedPages)
{
    qputenv("KL_NO_DESKTOP_OPEN", "1"); // show the pages in our own page window
    qputenv("KL_PROGRAM_DIR", CHESS_PROGRAM_DIR);
    GameWindow w;
    w.thinker().shutdownPauseMs = 0;
    w.setQuietMessages(true);
    w.runCommand(HelpCommand);
    auto pages = w.findChildren<QDialog *>("PageWindow");
    ASSERT_EQ(pages.size(), 1);
    auto *browser = pages[0]->findChild<QTextBrowser *>();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("怎样下棋")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Ctrl+T")));
    for (int id : {AuthorMailCommand, AuthorPageCommand, OriginalMailCommand, OriginalPageCommand})
        w.runCommand(id);
    pages = w.findChildren<QDialog *>("PageWindow");
    EXPECT_EQ(pages.size(), 5);
    for (QDialog *d : pages)
        EXPECT_FALSE(d->findChild<QTextBrowser *>()->toPlainText().isEmpty());
    EXPECT_TRUE(w.takeMessages().isEmpty());

    // Without the page the user is told so.
    const QByteArray saved = qgetenv("KL_PROGRAM_DIR");
    qputenv("KL_PROGRAM_DIR", (kltest::runFolder() + "/nowhere").toUtf8());
    w.runCommand(HelpCommand);
    qputenv("KL_PROGRAM_DIR", saved);
    qunsetenv("KL_NO_DESKTOP_OPEN");
    EXPECT_EQ(w.takeMessages(), QStringList{QStringLiteral("错误|找不到帮助文件\"chesshelp.html\"")});
}
