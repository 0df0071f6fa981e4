#include "BoardGeometry.h"
#include "GameFiles.h"
#include "GameLogic.h"
#include "MoveText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace bw;

namespace {

Position emptyPosition(int side = 0)
{
    Position p;
    for (auto &sq : p.piece)
        sq = {0, 0};
    p.sideToMove = side;
    return p;
}

void put(Position &p, int slot, int x, int y) { p.piece[slot] = {static_cast<int8_t>(x), static_cast<int8_t>(y)}; }

// Records what the logic asks the window to show.
struct FakeView : GameView {
    QString caption;
    QMap<int, bool> enabled;
    int progress = -1;
    QStringList lines;
    int current = -1;
    QStringList messages;
    int animations = 0;
    int marks = 0;
    void setCaption(const QString &t) override { caption = t; }
    void setButtonEnabled(int id, bool e) override { enabled[id] = e; }
    void setProgress(int v) override { progress = v; }
    void showMoveLines(const QStringList &l, int c) override
    {
        lines = l;
        current = c;
    }
    void marksChanged() override { ++marks; }
    void showMessage(const QString &text, const QString &cap, MessageIcon) override { messages.append(cap + "|" + text); }
    void boardChanged() override {}
    void animateMove(int, int, int, int, int, bool) override { ++animations; }
};

// A thinker that answers only when the test says so: its news are what the worker would hand
// the window for the latest request.
struct FakeThinker : ThinkerPort {
    int depth = 0;
    int starts = 0;
    int aborts = 0;
    Position started;
    void setDepth(int d) override { depth = d; }
    uint32_t start(const Position &p) override
    {
        started = p;
        return static_cast<uint32_t>(++starts);
    }
    void abort() override { ++aborts; }
    ThinkerNews progress(int value) const
    {
        ThinkerNews n;
        n.request = static_cast<uint32_t>(starts);
        n.progress = value;
        n.asked = started;
        return n;
    }
    ThinkerNews answer(Move m) const
    {
        ThinkerNews n = progress(100);
        n.answered = true;
        n.move = m;
        return n;
    }
};

struct Game : ::testing::Test {
    FakeView view;
    FakeThinker thinker;
    GameLogic logic{view, thinker};
    void SetUp() override { logic.startUp(); }
    bool buttons(bool takeBack, bool replay, bool stop)
    {
        return view.enabled[TakeBackButton] == takeBack && view.enabled[ReplayButton] == replay &&
               view.enabled[StopButton] == stop && view.enabled[ComputerButton];
    }
};

} // namespace

TEST(Notation, ExamplesFromTheStartAndSetUps)
{
    struct Case { const char *what; std::vector<std::array<int, 3>> pieces; int slot, fx, fy, tx, ty; const char16_t *text; };
    const Case cases[] = {
        {"cannon", {}, 10, 8, 8, 5, 8, u"炮二平五"},
        {"horse", {}, 5, 2, 10, 3, 8, u"马八进七"},
        {"chariot", {}, 7, 1, 10, 1, 8, u"车九进二"},
        {"king", {}, 0, 5, 10, 5, 9, u"帅五进一"},
        {"black horse", {}, 22, 8, 1, 7, 3, u"马８进７"},
        {"black cannon", {}, 26, 8, 3, 5, 3, u"炮８平５"},
        {"black chariot", {}, 24, 9, 1, 9, 3, u"车９进２"},
        {"advisor", {}, 1, 4, 10, 5, 9, u"仕六进五"},
        {"elephant", {}, 19, 3, 1, 5, 3, u"象３进５"},
        {"rear chariot", {{7, 1, 5}, {8, 1, 8}}, 8, 1, 8, 3, 8, u"后车平七"},
        {"front chariot", {{7, 1, 5}, {8, 1, 8}}, 7, 1, 5, 1, 3, u"前车进二"},
        {"middle pawn", {{11, 3, 2}, {12, 3, 3}, {13, 3, 4}}, 12, 3, 3, 4, 3, u"２兵平六"},
        {"front black horse", {{21, 2, 3}, {22, 2, 6}}, 22, 2, 6, 3, 4, u"前马退３"},
        {"third black pawn", {{27, 5, 6}, {28, 5, 7}, {29, 5, 8}}, 27, 5, 6, 4, 6, u"３卒平４"},
        {"red chariot back nine", {{7, 2, 1}}, 7, 2, 1, 2, 10, u"车八退九"},
        {"black chariot back nine", {{23, 2, 10}}, 23, 2, 10, 2, 1, u"车２退９"},
        {"king sideways", {{0, 5, 9}}, 0, 5, 9, 4, 9, u"帅五平六"},
        {"black king sideways", {{16, 5, 2}}, 16, 5, 2, 6, 2, u"将５平６"},
        {"others between", {{7, 3, 2}, {11, 3, 4}, {8, 3, 8}}, 8, 3, 8, 3, 6, u"后车进二"},
        {"other files ignored", {{7, 3, 2}, {8, 4, 8}}, 8, 4, 8, 4, 6, u"车六进二"},
    };
    for (const Case &c : cases) {
        Position p = standardPosition();
        if (!c.pieces.empty()) {
            p = emptyPosition();
            put(p, 0, 6, 10);
            put(p, 16, 4, 1);
            for (auto &pc : c.pieces)
                put(p, pc[0], pc[1], pc[2]);
        }
        const BoardGrid g = makeGrid(p);
        EXPECT_EQ(moveText(c.slot, c.fx, c.fy, c.tx, c.ty, g), QString::fromUtf16(c.text)) << c.what;
    }
    EXPECT_EQ(moveListLine(1, QStringLiteral("炮二平五")), QStringLiteral(" 1 炮二平五"));
    EXPECT_EQ(moveListLine(12, QStringLiteral("后车平七")), QStringLiteral("12 后车平七"));
}

TEST(Notation, DraggedPieceIsNotCounted)
{
    Position p = standardPosition();
    p.piece[10].x = 0; // lifted: off the grid
    EXPECT_EQ(moveText(10, 8, 8, 5, 8, makeGrid(p)), QStringLiteral("炮二平五"));
}

TEST(Geometry, SquareAtEdges)
{
    struct Case { int px, py; bool some; int x, y; };
    const Case cases[] = {
        {15, 10, false, 0, 0},                   // first pixel column and row of the board
        {15 + 34, 30, false, 0, 0},              // first pixel column of cell 2
        {15 + 35, 30, true, 2, 1},
        {16, 11, true, 1, 1},
        {14, 30, false, 0, 0},                   // left of the board
        {30, 9, false, 0, 0},                    // above
        {15 + 305, 10 + 339, true, 9, 10},       // last pixel
        {15 + 307, 30, false, 0, 0},             // right of the board
        {30, 10 + 341, false, 0, 0},             // below
        {15 + 34 * 4 + 17, 10 + 34 * 5 + 1, true, 5, 6},
    };
    for (const Case &c : cases) {
        const auto sq = squareAt(c.px, c.py);
        ASSERT_EQ(sq.has_value(), c.some) << c.px << "," << c.py;
        if (sq) {
            EXPECT_EQ(sq->x, c.x);
            EXPECT_EQ(sq->y, c.y);
        }
    }
    EXPECT_EQ(clampedIconPosition(-100, -100), QPoint(1, 1));
    EXPECT_EQ(clampedIconPosition(1000, 1000), QPoint(273, 307));
    EXPECT_EQ(clampedIconPosition(100, 100), QPoint(69, 74));
    EXPECT_EQ(iconPosition(1, 1), QPoint(1, 1));
    EXPECT_EQ(iconPosition(9, 10), QPoint(273, 307));
}

TEST(Records, WriteReadAndRefuse)
{
    const QString dir = kltest::runFolder() + "/records";
    QDir().mkpath(dir);
    Position p = standardPosition();
    p.piece[13] = {5, 6};
    p.sideToMove = 1;
    const QString path = dir + "/game.ccr";
    ASSERT_TRUE(writeRecord(path, p));
    EXPECT_EQ(QFileInfo(path).size(), 68);
    RecordRead r = readRecord(path);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.position, p);

    // A short file is read over the standard start.
    QByteArray shortBytes(20, 0);
    for (int s = 0; s < 10; ++s) {
        shortBytes[2 * s] = static_cast<char>(s == 0 ? 4 : 0);
        shortBytes[2 * s + 1] = static_cast<char>(s == 0 ? 9 : 0);
    }
    ASSERT_TRUE(kltest::writeFile(dir + "/short.ccr", shortBytes));
    r = readRecord(dir + "/short.ccr");
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.position.piece[0].x, 4);
    EXPECT_EQ(r.position.piece[0].y, 9);
    EXPECT_EQ(r.position.piece[5].x, 0);
    EXPECT_EQ(r.position.piece[10].x, 8); // beyond the file: the standard start
    EXPECT_EQ(r.position.sideToMove, 0);
    EXPECT_TRUE(isValidPosition(r.position));

    // Two pieces on one square: refused by the check.
    QByteArray bad(reinterpret_cast<const char *>(toRecordBytes(standardPosition()).data()), 68);
    bad[2 * 8] = 1; // chariot 8 onto (1,10), where chariot 7 stands
    bad[2 * 8 + 1] = 10;
    ASSERT_TRUE(kltest::writeFile(dir + "/bad.ccr", bad));
    EXPECT_FALSE(isValidPosition(readRecord(dir + "/bad.ccr").position));
    EXPECT_FALSE(readRecord(dir + "/missing.ccr").opened);
    EXPECT_EQ(cannotOpenText("/x/a.ccr"), QStringLiteral("不能打开\"/x/a.ccr\""));
    EXPECT_EQ(notARecordText("/x/a.ccr"), QStringLiteral("\"/x/a.ccr\"\n不是正确的棋谱"));
    // A file that cannot be written is reported as not written.
    EXPECT_FALSE(writeRecord(dir + "/game.ccr/inside.ccr", p));
}

TEST(Records, SettingsAndParameterFiles)
{
    const QString dir = kltest::runFolder() + "/files";
    GameSettings s;
    s.level = 4;
    s.firstMoveMode = 0;
    ASSERT_TRUE(saveGameSettings(dir + "/Setting.set", s));
    const QByteArray b = kltest::readFile(dir + "/Setting.set");
    ASSERT_EQ(b.size(), 24);
    const int expected[6] = {0, 1, 0, 1, 4, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<uint8_t>(b[4 * i]), expected[i]);
    ThinkerParams p;
    p.pawnZoneBonus[4] = 513; // P18
    ASSERT_TRUE(saveThinkerParams(dir + "/Thinker.set", p));
    const QByteArray t = kltest::readFile(dir + "/Thinker.set");
    ASSERT_EQ(t.size(), 76);
    EXPECT_EQ(static_cast<uint8_t>(t[4 * 4]), 400 & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(t[4 * 4 + 1]), 400 >> 8);
    EXPECT_EQ(static_cast<uint8_t>(t[72]), 513 & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(t[73]), 513 >> 8);
    EXPECT_TRUE(gameSettingsPath().endsWith("boardwise/Setting.set"));
    EXPECT_TRUE(thinkerParamsPath().endsWith("boardwise/Thinker.set"));
}

TEST(SetUp, BuildPositionMessages)
{
    struct Case { std::vector<std::array<int, 3>> extra; bool kings; const char16_t *message; };
    // Kinds placed with place() where allowed; the rest via a standard board plus extras.
    SetupBoard empty;
    QString msg;
    EXPECT_FALSE(empty.buildPosition(msg));
    EXPECT_EQ(msg, QStringLiteral("没有\"帅\"?"));
    empty.place(0, 5, 10);
    EXPECT_FALSE(empty.buildPosition(msg));
    EXPECT_EQ(msg, QStringLiteral("没有\"将\"?"));

    struct Extra { int kind, x, y; const char16_t *message; };
    const Extra extras[] = {
        {0, 4, 9, u"\"帅\"太多."},    {1, 5, 9, u"\"仕\"太多."},    {2, 5, 8, u"\"相\"太多."},
        {3, 5, 5, u"红\"马\"太多."},  {4, 5, 5, u"红\"车\"太多."},  {5, 5, 5, u"红\"炮\"太多."},
        {6, 2, 5, u"\"兵\"太多."},    {7, 4, 2, u"\"将\"太多."},    {8, 5, 2, u"\"士\"太多."},
        {9, 5, 3, u"\"象\"太多."},    {10, 5, 5, u"黑\"马\"太多."}, {11, 5, 5, u"黑\"车\"太多."},
        {12, 5, 5, u"黑\"炮\"太多."}, {13, 2, 6, u"\"卒\"太多."},
    };
    for (const Extra &e : extras) {
        SetupBoard b;
        b.standard();
        ASSERT_TRUE(b.place(e.kind, e.x, e.y)) << e.kind;
        QString m;
        EXPECT_FALSE(b.buildPosition(m)) << e.kind;
        EXPECT_EQ(m, QString::fromUtf16(e.message));
    }
    // The first failure in table order wins.
    SetupBoard two;
    two.standard();
    two.place(4, 5, 5);
    two.place(11, 5, 6);
    two.place(1, 5, 9);
    QString m;
    EXPECT_FALSE(two.buildPosition(m));
    EXPECT_EQ(m, QStringLiteral("\"仕\"太多."));
}

TEST(SetUp, PlacingClearingAndBuilding)
{
    SetupBoard b;
    b.clearToKings();
    EXPECT_EQ(b.kindAt(5, 1), 7);
    EXPECT_EQ(b.kindAt(5, 10), 0);
    EXPECT_FALSE(b.place(2, 5, 5));  // 相 cannot stand there
    EXPECT_EQ(b.kindAt(5, 5), -1);
    EXPECT_TRUE(b.place(4, 5, 1));   // 车 anywhere, replacing what stands there
    EXPECT_EQ(b.kindAt(5, 1), 4);
    b.place(7, 5, 1);
    b.firstSide = 1;
    QString m;
    auto p = b.buildPosition(m);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sideToMove, 1);
    EXPECT_EQ(p->piece[0].x, 5);
    EXPECT_EQ(p->piece[16].y, 1);
    for (int s = 1; s < 16; ++s)
        EXPECT_EQ(p->piece[s].x, 0);
    // Slots of a kind are filled in scan order: x first, then y.
    SetupBoard s;
    s.standard();
    p = s.buildPosition(m);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->piece[11].x, 1); // the pawn on file 1 takes the first pawn slot
    EXPECT_EQ(p->piece[15].x, 9);
    Position round = standardPosition();
    round.sideToMove = 0;
    EXPECT_EQ(*p, round);
}

TEST_F(Game, StartOfADefaultGame)
{
    EXPECT_EQ(view.caption, QStringLiteral("第1步-红方-棋手1(人)"));
    EXPECT_TRUE(buttons(false, false, false));
    EXPECT_EQ(thinker.depth, 3);
    EXPECT_EQ(thinker.starts, 0);
    EXPECT_EQ(logic.moveNumber(), 1);
}

TEST_F(Game, HumanMoveThenEngineAnswers)
{
    ASSERT_TRUE(logic.beginDrag(8, 8));
    EXPECT_EQ(logic.position().piece[10].x, 0); // lifted off the board
    ASSERT_TRUE(logic.playMove(EmptySquare, 5, 8));
    EXPECT_EQ(view.lines, QStringList{QStringLiteral(" 1 炮二平五")});
    EXPECT_EQ(thinker.starts, 1);
    EXPECT_TRUE(logic.thinking());
    EXPECT_EQ(view.caption, QStringLiteral("第2步-黑方-棋手2(电脑3级)  [Thinking ...]"));
    EXPECT_TRUE(buttons(true, false, true));
    logic.engineNews(thinker.progress(40));
    EXPECT_EQ(view.progress, 40);
    logic.engineNews(thinker.answer(Move{22, 7, 3}));
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(view.lines.size(), 2);
    EXPECT_EQ(view.lines.last(), QStringLiteral(" 2 马８进７"));
    EXPECT_FALSE(logic.thinking());
    EXPECT_EQ(view.caption, QStringLiteral("第3步-红方-棋手1(人)"));
    EXPECT_TRUE(buttons(true, false, false));
}

TEST_F(Game, RefusedDragsChangeNothing)
{
    ASSERT_TRUE(logic.beginDrag(8, 8));
    EXPECT_FALSE(logic.playMove(EmptySquare, 8, 8)); // its own square
    EXPECT_FALSE(logic.playMove(EmptySquare, 7, 7)); // illegal
    logic.cancelDrag();
    EXPECT_EQ(logic.position(), standardPosition());
    EXPECT_TRUE(view.lines.isEmpty());
    EXPECT_EQ(logic.moveNumber(), 1);
    EXPECT_FALSE(logic.beginDrag(8, 3)); // a black piece on red's turn
    EXPECT_FALSE(logic.beginDrag(5, 5)); // empty square
}

TEST_F(Game, OnlyTheAwaitedAnswerIsPlayed)
{
    logic.computerButton(); // black to move from the start
    const ThinkerNews firstAnswer = thinker.answer(Move{26, 5, 3});
    const ThinkerNews firstProgress = thinker.progress(70);
    logic.stop();
    logic.computerButton(); // asked again for the same position
    ASSERT_EQ(thinker.starts, 2);
    view.progress = 5;
    logic.engineNews(firstProgress);
    logic.engineNews(firstAnswer); // still queued from the stopped request
    EXPECT_EQ(view.progress, 5);
    EXPECT_TRUE(logic.history().size() == 0);
    EXPECT_TRUE(logic.thinking());
    ThinkerNews elsewhere = thinker.answer(Move{26, 5, 3});
    elsewhere.asked.sideToMove = 0; // answers another position
    logic.engineNews(elsewhere);
    EXPECT_TRUE(logic.history().size() == 0);
    EXPECT_TRUE(logic.thinking());
    logic.engineNews(thinker.answer(Move{26, 5, 3}));
    EXPECT_EQ(logic.history().size(), 1u);
    EXPECT_FALSE(logic.thinking());
}

TEST_F(Game, ComputerButtonOpensAsBlack)
{
    logic.computerButton();
    EXPECT_EQ(logic.position().sideToMove, 1);
    EXPECT_EQ(thinker.starts, 1);
    EXPECT_TRUE(GameLogic::engineStarted);
    EXPECT_TRUE(view.enabled[StopButton]);
    logic.engineNews(thinker.answer(Move{26, 5, 3}));
    EXPECT_EQ(view.lines.last(), QStringLiteral(" 1 炮８平５"));
    EXPECT_EQ(logic.position().sideToMove, 0);
    // Once the engine has played, the button makes it play the human's turn.
    logic.computerButton();
    EXPECT_EQ(logic.position().sideToMove, 0);
    EXPECT_EQ(thinker.starts, 2);
    EXPECT_EQ(thinker.started.sideToMove, 0);
}

TEST_F(Game, TakeBackDuringEngineTurnIgnoresTheLateAnswer)
{
    ASSERT_TRUE(logic.playMove(10, 5, 8));
    ASSERT_TRUE(logic.thinking());
    logic.takeBack();
    EXPECT_FALSE(logic.thinking());
    EXPECT_EQ(logic.position(), standardPosition());
    // The move stays in the list for replaying; no line is current.
    EXPECT_EQ(view.lines, QStringList{QStringLiteral(" 1 炮二平五")});
    EXPECT_EQ(view.current, -1);
    EXPECT_TRUE(buttons(false, true, false));
    EXPECT_EQ(view.caption, QStringLiteral("第1步-红方-棋手1(人)"));
    logic.engineNews(thinker.answer(Move{22, 7, 3})); // not thinking: nothing happens
    EXPECT_EQ(logic.position(), standardPosition());
    EXPECT_EQ(thinker.starts, 1);
    // Replay plays the move again without asking the engine.
    logic.replay();
    EXPECT_EQ(view.lines, QStringList{QStringLiteral(" 1 炮二平五")});
    EXPECT_EQ(view.current, 0);
    EXPECT_EQ(logic.position().piece[10].x, 5);
    EXPECT_EQ(thinker.starts, 1);
    EXPECT_TRUE(buttons(true, false, false));
}

TEST_F(Game, TakeBackRestoresCapturesAndReplayTakesThemAgain)
{
    ASSERT_TRUE(logic.playMove(9, 2, 1)); // red cannon takes the horse on (2,1)
    logic.engineNews(thinker.answer(Move{23, 2, 1})); // black chariot takes the cannon
    ASSERT_EQ(view.lines.size(), 2);
    EXPECT_EQ(logic.position().piece[9].x, 0);
    EXPECT_EQ(logic.position().piece[21].x, 0);
    logic.takeBack();
    logic.takeBack();
    EXPECT_EQ(logic.position(), standardPosition());
    EXPECT_TRUE(buttons(false, true, false));
    logic.replay();
    logic.replay();
    EXPECT_EQ(logic.position().piece[23].x, 2);
    EXPECT_EQ(logic.position().piece[23].y, 1);
    EXPECT_EQ(logic.position().piece[9].x, 0);
    EXPECT_TRUE(buttons(true, false, false));
    EXPECT_EQ(logic.moveNumber(), 3);
    // A new move after taking back drops the moves that could have been replayed.
    logic.takeBack();
    ASSERT_TRUE(logic.history().size() == 2);
    logic.computerButton(); // the engine has played: it moves for the side to move
    logic.engineNews(thinker.answer(Move{23, 1, 2}));
    EXPECT_EQ(logic.history().size(), 2u);
    EXPECT_TRUE(logic.history().atEnd());
    EXPECT_EQ(view.lines.size(), 2);
    EXPECT_EQ(view.lines[1], QStringLiteral(" 2 车１进１"));
    EXPECT_EQ(view.current, 1);
}

TEST_F(Game, TheMoveListShowsAnyPositionOfTheGame)
{
    GameLogic::engineStarted = false;
    logic.settings.playerType[1] = 0; // two humans
    ASSERT_TRUE(logic.playMove(10, 5, 8));
    ASSERT_TRUE(logic.playMove(26, 5, 3));
    ASSERT_TRUE(logic.playMove(5, 3, 8));
    ASSERT_EQ(view.lines.size(), 3);
    EXPECT_EQ(view.current, 2);
    Position afterFirst = standardPosition();
    afterFirst.piece[10] = {5, 8};
    afterFirst.sideToMove = 1;
    // Back to the position after the first move; all three moves stay listed.
    logic.showMove(0);
    EXPECT_EQ(logic.position(), afterFirst);
    EXPECT_EQ(logic.moveNumber(), 2);
    EXPECT_EQ(view.lines.size(), 3);
    EXPECT_EQ(view.current, 0);
    ASSERT_NE(logic.lastMove(), nullptr);
    EXPECT_EQ(logic.lastMove()->toX, 5);
    // Forward again to the last move, then to the start.
    logic.showMove(2);
    EXPECT_EQ(logic.moveNumber(), 4);
    EXPECT_EQ(logic.position().piece[5].x, 3);
    logic.showMove(-1);
    EXPECT_EQ(logic.position(), standardPosition());
    EXPECT_EQ(logic.lastMove(), nullptr);
    EXPECT_EQ(view.current, -1);
    logic.showMove(7); // no such move: nothing changes
    EXPECT_EQ(logic.position(), standardPosition());
    // A new move there replaces the rest of the game.
    ASSERT_TRUE(logic.playMove(5, 3, 8));
    EXPECT_EQ(view.lines, QStringList{QStringLiteral(" 1 马八进七")});
    EXPECT_EQ(view.current, 0);
}

TEST_F(Game, StopAbortsAndKingCaptureEndsTheGame)
{
    logic.computerButton();
    ASSERT_TRUE(logic.thinking());
    logic.stop();
    EXPECT_FALSE(logic.thinking());
    EXPECT_GE(thinker.aborts, 1);
    EXPECT_FALSE(view.enabled[StopButton]);

    Position p = emptyPosition(0);
    put(p, 0, 5, 10);
    put(p, 16, 5, 1);
    logic.newGame(p);
    EXPECT_EQ(view.caption, QStringLiteral("第1步-红方-棋手1(人)  将军! 红方危险! 黑方危险!"));
    ASSERT_TRUE(logic.playMove(0, 5, 1)); // the flying general takes the king
    EXPECT_EQ(thinker.starts, 1);          // the game is over: the engine is not asked
    EXPECT_EQ(logic.winner(), 0);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages[0], QStringLiteral("本局结束|红方胜!\n\n红方帅五进九 吃掉了黑将。\n"
                                               "(将帅不能在同一条线上直接相对。)"));
    EXPECT_EQ(view.caption, QStringLiteral("第2步-本局结束-红方胜"));
    EXPECT_FALSE(logic.playMove(0, 5, 2));
    ASSERT_EQ(view.messages.size(), 2);
    EXPECT_EQ(view.messages[1], QStringLiteral("提醒|已经结束."));
    // Taking the capture back resumes the game.
    logic.takeBack();
    EXPECT_EQ(logic.winner(), -1);
    EXPECT_EQ(view.caption, QStringLiteral("第1步-红方-棋手1(人)  将军! 红方危险! 黑方危险!"));
}

TEST_F(Game, TheEngineTakingTheKingAnnouncesBlack)
{
    Position p = emptyPosition(0);
    put(p, 0, 5, 10);
    put(p, 16, 4, 1);
    put(p, 23, 1, 9); // black chariot
    logic.newGame(p);
    ASSERT_TRUE(logic.playMove(0, 5, 9)); // red walks into the chariot's rank
    ASSERT_TRUE(logic.thinking());
    logic.engineNews(thinker.answer(Move{23, 5, 9}));
    EXPECT_EQ(logic.winner(), 1);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages[0], QStringLiteral("本局结束|黑方胜!\n\n黑方车１平５ 吃掉了红帅。"));
    EXPECT_EQ(view.caption, QStringLiteral("第3步-本局结束-黑方胜"));
    EXPECT_FALSE(logic.thinking());
    EXPECT_EQ(thinker.starts, 1);
}

TEST_F(Game, SideWithoutAnyMoveIsRecognised)
{
    // The window ends the game instead of asking the engine again and again when the side to
    // move has nothing to play; the test of that condition:
    EXPECT_FALSE(logic.sideHasNoMove());
    Position p = emptyPosition(1);
    put(p, 0, 6, 10);
    logic.settings.playerType[1] = 0;
    logic.newGame(p);
    EXPECT_TRUE(logic.sideHasNoMove());
    p.sideToMove = 0;
    logic.newGame(p);
    EXPECT_FALSE(logic.sideHasNoMove());
}

TEST_F(Game, NullAnswerWithMovesLeftAsksAgain)
{
    logic.computerButton();
    logic.engineNews(thinker.answer(Move{}));
    EXPECT_EQ(thinker.starts, 2);
    EXPECT_TRUE(logic.thinking());
}

TEST_F(Game, FirstMoveModes)
{
    struct Case { int mode; int red1, black1, red2, black2; };
    const Case cases[] = {{0, 1, 0, 0, 1}, {1, 0, 1, 0, 1}, {2, 1, 0, 1, 0}};
    for (const Case &c : cases) {
        logic.settings.redPlayer = 0;
        logic.settings.blackPlayer = 1;
        logic.settings.firstMoveMode = c.mode;
        logic.settings.playerType[0] = logic.settings.playerType[1] = 0;
        logic.newGame(standardPosition());
        EXPECT_EQ(logic.settings.redPlayer, c.red1) << c.mode;
        EXPECT_EQ(logic.settings.blackPlayer, c.black1);
        logic.newGame(standardPosition());
        EXPECT_EQ(logic.settings.redPlayer, c.red2) << c.mode;
        EXPECT_EQ(logic.settings.blackPlayer, c.black2);
    }
    // Mode 2: player 2 (the computer) has red and opens at once.
    logic.settings.playerType[1] = 1;
    logic.settings.firstMoveMode = 2;
    const int before = thinker.starts;
    logic.newGame(standardPosition());
    EXPECT_EQ(thinker.starts, before + 1);
    EXPECT_EQ(view.caption, QStringLiteral("第1步-红方-棋手2(电脑3级)  [Thinking ...]"));
}

TEST_F(Game, SettingsTakeEffectOnTheCaptionAtOnce)
{
    logic.computerButton();
    logic.beforeSettingsDialog();
    EXPECT_FALSE(logic.thinking());
    EXPECT_FALSE(view.enabled[StopButton]);
    GameSettings s = logic.settings;
    s.level = 1;
    logic.applySettingsDialog(s);
    EXPECT_EQ(thinker.depth, 1);
    EXPECT_EQ(view.caption, QStringLiteral("第1步-黑方-棋手2(电脑1级)"));
    logic.beforeParamsDialog();
    EXPECT_GE(thinker.aborts, 2);
}

TEST(History, AppendBackForward)
{
    MoveHistory h;
    MoveRecord r;
    EXPECT_TRUE(h.atStart());
    EXPECT_TRUE(h.atEnd());
    EXPECT_FALSE(h.back(r));
    for (int i = 1; i <= 3; ++i) {
        MoveRecord m;
        m.slot = static_cast<int8_t>(i);
        h.append(m);
    }
    ASSERT_TRUE(h.back(r));
    EXPECT_EQ(r.slot, 3);
    ASSERT_TRUE(h.back(r));
    EXPECT_EQ(r.slot, 2);
    ASSERT_TRUE(h.forward(r));
    EXPECT_EQ(r.slot, 2);
    MoveRecord m;
    m.slot = 9;
    h.append(m); // drops the 3
    EXPECT_TRUE(h.atEnd());
    EXPECT_EQ(h.size(), 3u);
    ASSERT_TRUE(h.back(r));
    EXPECT_EQ(r.slot, 9);
    h.clear();
    EXPECT_TRUE(h.atStart());
    EXPECT_EQ(h.size(), 0u);
}

TEST(Fen, StandardStartRoundTrip)
{
    const QString start = QStringLiteral("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
    EXPECT_EQ(toFen(standardPosition()), start);
    QString error;
    const auto p = fromFen(start, error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(*p, standardPosition());
    // A middle position with black to move survives the round trip square for square.
    Position q = standardPosition();
    q.piece[10] = {5, 8};
    q.piece[22] = {7, 3};
    q.piece[27].x = 0;
    q.sideToMove = 1;
    const auto back = fromFen(toFen(q), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(toFen(*back), toFen(q));
    EXPECT_EQ(back->sideToMove, 1);
    // E and H for elephant and horse, and only the board field, are accepted too.
    const auto alt = fromFen(QStringLiteral("rhbakabhr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR"), error);
    ASSERT_TRUE(alt);
    EXPECT_EQ(*alt, standardPosition());
}

TEST(Fen, BadStringsAreRefusedWithAReason)
{
    struct Case { const char *fen; const char16_t *reason; };
    const Case cases[] = {
        {"", u"FEN 是空的。"},
        {"rnbakabnr/9/9 w", u"FEN 应有 10 行棋子，这里有 3 行。"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w", u"FEN 第10行不是 9 列。"},
        {"rnbakabnrr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", u"FEN 第1行不是 9 列。"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNX w", u"FEN 中有不认识的字符 \"X\"。"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR x", u"FEN 中的走棋方 \"x\" 应为 w 或 b。"},
        {"rnba1abnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", u"没有\"将\"?"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/4K4/P1P1P1P1P/1C5C1/9/RNBA1ABNR w", u"第6行第5列的棋子不能在那里。"},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/R8/RNBAKABNR w", u"红\"车\"太多."},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(fromFen(QString::fromLatin1(c.fen), error)) << c.fen;
        EXPECT_EQ(error, QString::fromUtf16(c.reason)) << c.fen;
    }
}

TEST(GameText, WrittenAndReadBack)
{
    Position start = standardPosition();
    std::vector<MoveRecord> moves(2);
    moves[0].fromX = 8, moves[0].fromY = 8, moves[0].toX = 5, moves[0].toY = 8;
    moves[1].fromX = 8, moves[1].fromY = 1, moves[1].toX = 7, moves[1].toY = 3;
    const QByteArray text = writeGameText(start, moves, {QStringLiteral(" 1 炮二平五"), QStringLiteral(" 2 马８进７")});
    EXPECT_EQ(text, QByteArray("xqgame 1\nstart rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\n"
                               "h2e2 ; 1 炮二平五\nh9g7 ; 2 马８进７\n"));
    QString error;
    const auto g = parseGameText("# a comment\n\n" + text + "\n", error);
    ASSERT_TRUE(g) << error.toStdString();
    EXPECT_EQ(g->start, start);
    ASSERT_EQ(g->moves.size(), 2u);
    EXPECT_EQ(g->moves[1].fromX, 8);
    EXPECT_EQ(g->moves[1].fromY, 1);
    EXPECT_EQ(g->moves[1].toX, 7);
    EXPECT_EQ(g->moves[1].toY, 3);
}

TEST(GameText, MalformedFilesAreRefused)
{
    struct Case { const char *text; const char16_t *reason; };
    const Case cases[] = {
        {"", u"文件是空的。"},
        {"\x01\x02 binary", u"不是对局文件(第一行应为 \"xqgame 1\")。"},
        {"xqgame 1\n", u"缺少开始局面(start)。"},
        {"xqgame 1\nh2e2\n", u"第2行: 缺少开始局面(start)。"},
        {"xqgame 1\nstart 9/9 w\n", u"第2行: FEN 应有 10 行棋子，这里有 2 行。"},
        {"xqgame 1\nstart rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w\nh2e2\nz9z9\n",
         u"第4行: \"z9z9\" 不是着法。"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parseGameText(QByteArray(c.text), error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf16(c.reason)) << c.text;
    }
}

TEST_F(Game, LoadingAGameEndsAtItsLastMoveAndRefusesIllegalOnes)
{
    std::vector<MoveRecord> moves(3);
    const int squares[3][4] = {{8, 8, 5, 8}, {8, 1, 7, 3}, {5, 8, 5, 4}}; // the cannon takes the middle pawn
    for (int i = 0; i < 3; ++i) {
        moves[i].fromX = static_cast<int8_t>(squares[i][0]);
        moves[i].fromY = static_cast<int8_t>(squares[i][1]);
        moves[i].toX = static_cast<int8_t>(squares[i][2]);
        moves[i].toY = static_cast<int8_t>(squares[i][3]);
    }
    ASSERT_TRUE(logic.loadGame(standardPosition(), moves));
    EXPECT_EQ(logic.moveNumber(), 4);
    EXPECT_EQ(logic.position().sideToMove, 1);
    EXPECT_EQ(logic.position().piece[29].x, 0); // the captured pawn
    EXPECT_EQ(view.lines, (QStringList{QStringLiteral(" 1 炮二平五"), QStringLiteral(" 2 马８进７"),
                                       QStringLiteral(" 3 炮五进四")}));
    EXPECT_EQ(view.current, 2);
    EXPECT_EQ(thinker.starts, 0); // loading never starts the engine
    EXPECT_TRUE(buttons(true, false, false));
    // Taking back restores the pawn; the start is kept for saving.
    logic.takeBack();
    EXPECT_EQ(logic.position().piece[29].x, 5);
    EXPECT_EQ(logic.startPosition(), standardPosition());

    // A move of the wrong side, an illegal move, a move after a king fell: nothing changes.
    const Position before = logic.position();
    std::vector<MoveRecord> bad(1);
    bad[0].fromX = 8, bad[0].fromY = 1, bad[0].toX = 7, bad[0].toY = 3; // black moves first
    EXPECT_FALSE(logic.loadGame(standardPosition(), bad));
    bad[0].fromX = 2, bad[0].fromY = 10, bad[0].toX = 2, bad[0].toY = 8; // a horse straight ahead
    EXPECT_FALSE(logic.loadGame(standardPosition(), bad));
    Position kings = emptyPosition(0);
    put(kings, 0, 5, 10);
    put(kings, 16, 5, 1);
    std::vector<MoveRecord> two(2);
    two[0].fromX = 5, two[0].fromY = 10, two[0].toX = 5, two[0].toY = 1;
    two[1].fromX = 5, two[1].fromY = 1, two[1].toX = 5, two[1].toY = 2;
    EXPECT_FALSE(logic.loadGame(kings, two));
    EXPECT_EQ(logic.position(), before);
}

TEST(GameFilesRead, OnlyRegularFilesOfASaneSizeAreRead)
{
    const QString dir = kltest::runFolder() + "/refuse";
    QDir().mkpath(dir);
    const QString fifo = dir + "/pipe.ccr";
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO without a writer would block an ordinary open for ever.
    RecordRead r = readRecord(fifo);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.refusal, FileRefusal::NotRegular);
    EXPECT_EQ(refusalText(fifo, r.refusal), QStringLiteral("\"%1\"\n不是普通文件，没有打开。").arg(fifo));
    r = readRecord(dir);
    EXPECT_EQ(r.refusal, FileRefusal::NotRegular);
    r = readRecord(QStringLiteral("/dev/zero"));
    EXPECT_EQ(r.refusal, FileRefusal::NotRegular);
    r = readRecord(dir + "/missing.ccr");
    EXPECT_EQ(r.refusal, FileRefusal::CannotOpen);
    EXPECT_EQ(refusalText(dir + "/missing.ccr", r.refusal), cannotOpenText(dir + "/missing.ccr"));
    // Too large: a sparse file just over the limit.
    const QString big = dir + "/big.xqg";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxGameFileBytes + 1));
    }
    QByteArray bytes;
    FileRefusal why;
    EXPECT_FALSE(readGameFile(big, bytes, why));
    EXPECT_EQ(why, FileRefusal::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    // At the limit it is read.
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(MaxGameFileBytes));
    }
    EXPECT_TRUE(readGameFile(big, bytes, why));
    EXPECT_EQ(bytes.size(), MaxGameFileBytes);
    QFile::remove(big);
}
