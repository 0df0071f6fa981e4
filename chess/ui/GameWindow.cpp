#include "GameWindow.h"

#include "BoardGeometry.h"
#include "BoardView.h"
#include "Dialogs.h"
#include "GameFiles.h"
#include "IconButton.h"
#include "PieceArt.h"
#include "Paths.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QUrl>

namespace bw {

namespace {

// Dialog units of the window's 9-point font, in pixels.
int du(double v) { return static_cast<int>(v * 1.5 + 0.5); }

const QString RecordFilter = QStringLiteral("棋谱 (*.ccr)");

} // namespace

GameWindow::GameWindow(QWidget *parent) : QMainWindow(parent), logic_(*this, port_)
{
    setObjectName(QStringLiteral("GameWindow"));
    setWindowTitle(QStringLiteral("象棋"));
    setWindowIcon(gameIcon());
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(9);
    setFont(f);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(du(223), du(261));
    setCentralWidget(client);

    // White margin and a black frame around the board.
    auto *frame = new QFrame(client);
    frame->setGeometry(du(4), 0, du(215), du(239));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setStyleSheet(QStringLiteral("QFrame { background: white; border: 1px solid black; }"));

    board_ = new BoardView(client);
    board_->setObjectName(QStringLiteral("board"));
    board_->move(BoardLeft, BoardTop);
    board_->setKindSource([this](int x, int y) { return pieceKind(logic_.grid().at(x, y)); });
    connect(board_, &BoardView::boardPressed, this, &GameWindow::onBoardPressed);
    connect(board_, &BoardView::boardMoved, this, &GameWindow::onBoardMoved);
    connect(board_, &BoardView::boardReleased, this, &GameWindow::onBoardReleased);

    struct ButtonDef { int id; const char16_t *caption; double x, w; ButtonIcon icon; };
    const ButtonDef defs[] = {{TakeBackButton, u"悔棋", 4, 38, ButtonIcon::LeftArrow},
                              {ReplayButton, u"还原", 47, 36, ButtonIcon::RightArrow},
                              {ComputerButton, u"电脑", 88, 36, ButtonIcon::Computer},
                              {StopButton, u"停止", 129, 39, ButtonIcon::Cross}};
    for (const ButtonDef &d : defs) {
        auto *b = new IconButton(QString::fromUtf16(d.caption), client);
        b->setObjectName(QStringLiteral("IconButton%1").arg(d.id));
        b->setGeometry(du(d.x), du(245), du(d.w), du(14));
        b->setIcon(buttonIconPixmap(d.icon), 14, 32);
        const int id = d.id;
        connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        buttons_.insert(d.id, b);
    }
    progress_ = new QProgressBar(client);
    progress_->setObjectName(QStringLiteral("progress1009"));
    progress_->setGeometry(du(172), du(246), du(47), du(13));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);

    moveList_ = new QListWidget(client);
    moveList_->setObjectName(QStringLiteral("moveList1026"));
    moveList_->setGeometry(du(210), du(6), du(9), du(92));
    moveList_->hide();
    connect(moveList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { logic_.backToLine(moveList_->row(item)); });

    buildMenu();
    buildCommands();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] { logic_.timerTick(); });
    logic_.startUp();
    timer_.start();
}

GameWindow::~GameWindow()
{
    timer_.stop();
    thinker_.shutdown();
}

void GameWindow::closeEvent(QCloseEvent *e)
{
    timer_.stop();
    e->accept();
}

void GameWindow::buildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    auto add = [this](QMenu *m, const QString &text, int id) {
        QAction *a = m->addAction(text);
        a->setObjectName(QStringLiteral("menu%1").arg(id));
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        return a;
    };
    QAction *newGame = add(file, QStringLiteral("新棋局(N)"), 57600);
    newGame->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    add(file, QStringLiteral("摆棋局(&B)"), 32771)->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    file->addSeparator();
    add(file, QStringLiteral("退  出(&X)"), 1);
    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    add(help, QStringLiteral("作者E_mail (&E)..."), 32772);
    add(help, QStringLiteral("作者主页  (&W)..."), 32773);
    help->addSeparator();
    add(help, QStringLiteral("关于\"象棋\"(&A)..."), 32776);
    help->addSeparator();
    add(help, QStringLiteral("原创E_mail"), 32780);
    add(help, QStringLiteral("原创主页"), 32781);
}

void GameWindow::buildCommands()
{
    // Commands without a menu item are reached by keys (listed in the help page).
    struct Cmd { int id; const char *keys; };
    const Cmd cmds[] = {{57601, "Ctrl+O"}, {57603, "Ctrl+S"}, {32775, "Ctrl+T"}, {32777, "Ctrl+P"},
                        {32779, "F1"},     {32797, "Ctrl+Z"}, {32798, "Ctrl+Y"}, {32799, "Ctrl+G"},
                        {32774, "Esc"}};
    for (const Cmd &c : cmds) {
        auto *a = new QAction(this);
        a->setObjectName(QStringLiteral("command%1").arg(c.id));
        a->setShortcut(QKeySequence(QString::fromLatin1(c.keys)));
        a->setShortcutContext(Qt::WindowShortcut);
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        addAction(a);
        commands_.insert(c.id, a);
    }
}

void GameWindow::runCommand(int id)
{
    board_->finishGlide();
    switch (id) {
    case 57600:
        logic_.newGame(standardPosition());
        break;
    case 32771:
        runSetup();
        break;
    case 1:
        close();
        break;
    case 32772:
        openLink(QStringLiteral("authors.html"), QStringLiteral("author-mail"));
        break;
    case 32773:
        openLink(QStringLiteral("authors.html"), QStringLiteral("author"));
        break;
    case 32780:
        openLink(QStringLiteral("authors.html"), QStringLiteral("original-mail"));
        break;
    case 32781:
        openLink(QStringLiteral("authors.html"), QStringLiteral("original"));
        break;
    case 32776:
        runAbout();
        break;
    case 1001:
    case 32797:
        if (buttons_[TakeBackButton]->isEnabled())
            logic_.takeBack();
        break;
    case 1003:
    case 32798:
        if (buttons_[ReplayButton]->isEnabled())
            logic_.replay();
        break;
    case 1002:
    case 32799:
        logic_.computerButton();
        break;
    case 1004:
    case 32774:
        logic_.stop();
        break;
    case 57601:
        openRecord();
        break;
    case 57603:
        saveRecord();
        break;
    case 32775:
        runSettings();
        break;
    case 32777:
        runParams();
        break;
    case 32779:
        openHelp();
        break;
    default:
        break;
    }
}

void GameWindow::setCaption(const QString &text) { setWindowTitle(text); }

void GameWindow::setButtonEnabled(int id, bool enabled)
{
    if (IconButton *b = buttons_.value(id))
        b->setEnabled(enabled);
    // The command of the same meaning follows its button.
    static const QHash<int, int> sameMeaning = {
        {TakeBackButton, 32797}, {ReplayButton, 32798}, {ComputerButton, 32799}, {StopButton, 32774}};
    if (QAction *a = commands_.value(sameMeaning.value(id)))
        a->setEnabled(enabled);
}

void GameWindow::setProgress(int value) { progress_->setValue(std::clamp(value, 0, 100)); }

void GameWindow::addMoveLine(const QString &line)
{
    moveList_->addItem(line);
    moveList_->setCurrentRow(moveList_->count() - 1);
}

void GameWindow::removeLastMoveLine()
{
    if (moveList_->count() > 0)
        delete moveList_->takeItem(moveList_->count() - 1);
    moveList_->setCurrentRow(moveList_->count() - 1);
}

void GameWindow::clearMoveLines() { moveList_->clear(); }

void GameWindow::showMessage(const QString &text, const QString &caption, MessageIcon icon)
{
    if (quietMessages_) {
        messages_.append(caption + QLatin1Char('|') + text);
        return;
    }
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, this);
    box.exec();
}

QStringList GameWindow::takeMessages()
{
    QStringList m = messages_;
    messages_.clear();
    return m;
}

void GameWindow::boardChanged()
{
    board_->finishGlide();
    board_->clearFloating();
    board_->repaintAll();
}

void GameWindow::animateMove(int slot, int fromX, int fromY, int toX, int toY, bool fromPointer)
{
    const QPoint start = fromPointer && board_->hasFloating() ? board_->floatingPos() : iconPosition(fromX, fromY);
    board_->glide(pieceKind(slot), start, toX, toY);
}

void GameWindow::onBoardPressed(QPoint pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    board_->finishGlide();
    const auto sq = squareAtBoardPoint(pos.x(), pos.y());
    if (!sq || !logic_.beginDrag(sq->x, sq->y))
        return;
    board_->setFloating(pieceKind(logic_.liftedSlot()), iconPosition(sq->x, sq->y));
    board_->update(QRect(iconPosition(sq->x, sq->y), QSize(34, 34)));
}

void GameWindow::onBoardMoved(QPoint pos)
{
    if (logic_.liftedSlot() == EmptySquare)
        return;
    board_->setFloating(pieceKind(logic_.liftedSlot()),
                        clampedIconPosition(pos.x() + BoardLeft, pos.y() + BoardTop));
}

void GameWindow::onBoardReleased(QPoint pos)
{
    if (logic_.liftedSlot() == EmptySquare)
        return;
    const auto sq = squareAtBoardPoint(pos.x(), pos.y());
    if (sq && logic_.applyMove(EmptySquare, sq->x, sq->y))
        return;
    if (logic_.liftedSlot() != EmptySquare)
        logic_.cancelDrag();
}

void GameWindow::openLink(const QString &page, const QString &anchor)
{
    openShippedPage(page, anchor, this);
}

void GameWindow::openHelp()
{
    if (!openShippedPage(QStringLiteral("chesshelp.html"), QString(), this))
        showMessage(QStringLiteral("找不到帮助文件\"chesshelp.html\""), QStringLiteral("错误"), MessageIcon::Stop);
}

void GameWindow::runSettings()
{
    logic_.beforeSettingsDialog();
    SettingsDialog d(logic_.settings, this);
    if (d.exec() == QDialog::Accepted) {
        GameSettings s = d.values();
        logic_.applySettingsDialog(s);
        saveGameSettings(gameSettingsPath(), logic_.settings); // a failed write is not reported
    }
}

void GameWindow::runParams()
{
    logic_.beforeParamsDialog();
    ParamsDialog d(thinker_.params, this);
    if (d.exec() == QDialog::Accepted) {
        thinker_.params = d.values();
        saveThinkerParams(thinkerParamsPath(), thinker_.params);
    }
}

void GameWindow::runSetup()
{
    SetupDialog d(logic_.position(), this);
    if (d.exec() == QDialog::Accepted)
        logic_.newGame(d.builtPosition());
}

void GameWindow::runAbout()
{
    AboutDialog d(this);
    d.exec();
}

bool GameWindow::openRecordFile(const QString &path)
{
    const RecordRead r = readRecord(path);
    if (!r.opened) {
        showMessage(cannotOpenText(path), QStringLiteral("错误-象棋"), MessageIcon::Stop);
        return false;
    }
    if (!isValidPosition(r.position)) {
        showMessage(notARecordText(path), QStringLiteral("错误-象棋"), MessageIcon::Stop);
        return false;
    }
    logic_.newGame(r.position);
    return true;
}

bool GameWindow::saveRecordFile(const QString &path)
{
    Position p = logic_.position();
    if (logic_.liftedSlot() != EmptySquare)
        p.piece[logic_.liftedSlot()] = logic_.dragOrigin();
    if (writeRecord(path, p))
        return true;
    // The user asked for this file: say that it was not written.
    showMessage(QStringLiteral("不能保存\"%1\"").arg(path), QStringLiteral("错误-象棋"), MessageIcon::Stop);
    return false;
}

void GameWindow::openRecord()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), RecordFilter);
    if (!path.isEmpty())
        openRecordFile(path);
}

void GameWindow::saveRecord()
{
    QString path = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("未命名.ccr"), RecordFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ccr");
    saveRecordFile(path);
}

} // namespace bw
