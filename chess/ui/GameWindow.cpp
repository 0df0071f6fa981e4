#include "GameWindow.h"

#include "BoardGeometry.h"
#include "BoardView.h"
#include "Dialogs.h"
#include "FileDialogs.h"
#include "FileUtil.h"
#include "GameFiles.h"
#include "IconButton.h"
#include "PieceArt.h"
#include "Paths.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QToolTip>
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
double du(double v) { return v * 1.5; }

// The designed client area: the board above a strip with the buttons.
constexpr int DesignedWidth = 335;
constexpr int DesignedHeight = 392;
constexpr int DesignedStrip = 27;

const QString RecordFilter = QStringLiteral("棋谱 (*.ccr)");
const QString OpenFilters = QStringLiteral("对局和棋谱 (*.xqg *.ccr);;对局 (*.xqg);;棋谱 (*.ccr);;所有文件 (*)");
const QString SaveFilters = QStringLiteral("对局 (*.xqg);;棋谱 (*.ccr)");

bool isGameFileName(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("xqg"), Qt::CaseInsensitive) == 0; }

} // namespace

GameWindow::GameWindow(QWidget *parent) : QMainWindow(parent), logic_(*this, port_)
{
    setObjectName(QStringLiteral("GameWindow"));
    setWindowTitle(QStringLiteral("象棋"));
    setWindowIcon(gameIcon());
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(9);
    setFont(f);
    prefs_ = Preferences::load();

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->installEventFilter(this);
    setCentralWidget(client_);

    board_ = new BoardView(client_);
    board_->setObjectName(QStringLiteral("board"));
    board_->setFileNumbers(true);
    board_->setFlipped(prefs_.flipped);
    board_->setKindSource([this](int x, int y) { return pieceKind(logic_.grid().at(x, y)); });
    connect(board_, &BoardView::boardPressed, this, &GameWindow::onBoardPressed);
    connect(board_, &BoardView::boardMoved, this, &GameWindow::onBoardMoved);
    connect(board_, &BoardView::boardReleased, this, &GameWindow::onBoardReleased);

    buildButtons();
    buildMoveList();
    buildMenu();

    // The engine's progress and answer arrive as soon as it publishes them, queued from its
    // thread onto the window's.
    thinker_.setNotifier([this](const ThinkerNews &news) {
        QMetaObject::invokeMethod(this, [this, news] { logic_.engineNews(news); }, Qt::QueuedConnection);
    });
    logic_.startUp();

    setMinimumSize(260, 300);
    if (prefs_.windowGeometry.isEmpty() || !restoreGeometry(prefs_.windowGeometry)) {
        const int panel = prefs_.showMoveList ? 150 : 0;
        resize(DesignedWidth + panel, DesignedHeight + menuBar()->sizeHint().height());
    }
    layoutClient();
}

// The four icon buttons and the progress bar in the strip below the board.
void GameWindow::buildButtons()
{
    struct ButtonDef { int id; const char16_t *caption; ButtonIcon icon; };
    const ButtonDef defs[] = {{TakeBackButton, u"悔棋", ButtonIcon::LeftArrow},
                              {ReplayButton, u"还原", ButtonIcon::RightArrow},
                              {ComputerButton, u"电脑", ButtonIcon::Computer},
                              {StopButton, u"停止", ButtonIcon::Cross}};
    for (const ButtonDef &d : defs) {
        auto *b = new IconButton(QString::fromUtf16(d.caption), client_);
        b->setObjectName(QStringLiteral("IconButton%1").arg(d.id));
        const ButtonIcon icon = d.icon;
        b->setVectorIcon([icon](QPainter &p, qreal side) { paintButtonIcon(p, icon, side); });
        const int id = d.id;
        connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        buttons_.insert(d.id, b);
    }
    progress_ = new QProgressBar(client_);
    progress_->setObjectName(QStringLiteral("progress1009"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
}

// The move list beside the board.
void GameWindow::buildMoveList()
{
    moveList_ = new QListWidget(client_);
    moveList_->setObjectName(QStringLiteral("moveList1026"));
    moveList_->setSelectionMode(QAbstractItemView::SingleSelection);
    moveList_->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #1e6edc; color: white; }"));
    moveList_->setVisible(prefs_.showMoveList);
    // A click (or the arrow keys) on a move shows the position after it.
    connect(moveList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updatingList_ || row < 0)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                board_->finishGlide();
                logic_.showMove(row);
            },
            Qt::QueuedConnection);
    });
}

GameWindow::~GameWindow()
{
    thinker_.shutdown();
}

void GameWindow::closeEvent(QCloseEvent *e)
{
    savePreferences();
    e->accept();
}

void GameWindow::savePreferences()
{
    prefs_.windowGeometry = saveGeometry();
    // The folder is kept by the file dialogs; do not overwrite it with an old value.
    Preferences stored = Preferences::load();
    prefs_.lastFolder = stored.lastFolder;
    prefs_.save();
}

bool GameWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == client_ && e->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, e);
}

void GameWindow::layoutClient()
{
    const int cw = client_->width(), ch = client_->height();
    const int panel = moveList_->isVisibleTo(this) ? std::clamp(static_cast<int>(cw * 0.31), 150, 300) : 0;
    const int boardWidth = std::max(1, cw - panel);
    // Buttons grow with the board, up to twice their designed size.
    const double k = std::clamp(std::min(double(boardWidth) / DesignedWidth, double(ch) / DesignedHeight), 1.0, 2.0);
    const int strip = qRound(DesignedStrip * k);
    board_->setGeometry(0, 0, boardWidth, std::max(1, ch - strip));
    const double shift = std::max(0.0, (boardWidth - DesignedWidth * k) / 2);
    const int top = ch - strip;
    struct Place { int id; double x, w; };
    const Place places[] = {{TakeBackButton, 4, 38}, {ReplayButton, 47, 36}, {ComputerButton, 88, 36}, {StopButton, 129, 39}};
    QFont bf = font();
    bf.setPointSizeF(9 * k);
    for (const Place &p : places) {
        IconButton *b = buttons_[p.id];
        b->setFont(bf);
        b->setGeometry(qRound(shift + du(p.x) * k), top + qRound(3 * k), qRound(du(p.w) * k), qRound(du(14) * k));
    }
    progress_->setGeometry(qRound(shift + du(172) * k), top + qRound(4 * k), qRound(du(47) * k), qRound(du(13) * k));
    if (panel > 0) {
        QFont lf = font();
        lf.setPointSizeF(std::clamp(9 * k, 9.0, 14.0));
        moveList_->setFont(lf);
        moveList_->setGeometry(boardWidth, 4, panel - 4, ch - 8);
    }
}

void GameWindow::buildMenu()
{
    auto add = [this](QMenu *m, const QString &text, int id, const char *keys, const QString &name = {}) {
        QAction *a = m->addAction(text);
        a->setObjectName(name.isEmpty() ? QStringLiteral("command%1").arg(id) : name);
        if (keys)
            a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        commands_.insert(id, a);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    add(file, QStringLiteral("新棋局(&N)"), NewGameCommand, "Ctrl+N", QStringLiteral("menu57600"));
    add(file, QStringLiteral("打开(&O)..."), OpenCommand, "Ctrl+O");
    add(file, QStringLiteral("保存(&S)..."), SaveCommand, "Ctrl+S");
    file->addSeparator();
    add(file, QStringLiteral("摆棋局(&B)..."), SetUpCommand, "Ctrl+B", QStringLiteral("menu32771"));
    add(file, QStringLiteral("复制局面 FEN(&C)"), CopyFenCommand, "Ctrl+Shift+C");
    add(file, QStringLiteral("粘贴局面 FEN(&V)"), PasteFenCommand, "Ctrl+Shift+V");
    file->addSeparator();
    add(file, QStringLiteral("退  出(&X)"), QuitCommand, "Ctrl+Q", QStringLiteral("menu1"));

    QMenu *game = menuBar()->addMenu(QStringLiteral("对局(&G)"));
    add(game, QStringLiteral("悔棋(&U)"), TakeBackCommand, "Ctrl+Z");
    add(game, QStringLiteral("还原(&R)"), ReplayCommand, "Ctrl+Y");
    add(game, QStringLiteral("电脑走棋(&M)"), ComputerMoveCommand, "Ctrl+G");
    add(game, QStringLiteral("停止思考(&T)"), StopCommand, "Esc");

    QMenu *settings = menuBar()->addMenu(QStringLiteral("设置(&S)"));
    add(settings, QStringLiteral("游戏设置(&S)..."), SettingsCommand, "Ctrl+T");
    add(settings, QStringLiteral("引擎参数(&P)..."), ParamsCommand, "Ctrl+P");

    QMenu *view = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    moveListAction_ = add(view, QStringLiteral("着法列表(&L)"), MoveListCommand, "Ctrl+L");
    moveListAction_->setCheckable(true);
    moveListAction_->setChecked(prefs_.showMoveList);
    flipAction_ = add(view, QStringLiteral("翻转棋盘(&F)"), FlipCommand, "Ctrl+R");
    flipAction_->setCheckable(true);
    flipAction_->setChecked(prefs_.flipped);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    add(help, QStringLiteral("帮助(&H)"), HelpCommand, "F1");
    help->addSeparator();
    add(help, QStringLiteral("作者E_mail (&E)..."), AuthorMailCommand, nullptr, QStringLiteral("menu32772"));
    add(help, QStringLiteral("作者主页  (&W)..."), AuthorPageCommand, nullptr, QStringLiteral("menu32773"));
    help->addSeparator();
    add(help, QStringLiteral("关于\"象棋\"(&A)..."), AboutCommand, nullptr, QStringLiteral("menu32776"));
    help->addSeparator();
    add(help, QStringLiteral("原创E_mail"), OriginalMailCommand, nullptr, QStringLiteral("menu32780"));
    add(help, QStringLiteral("原创主页"), OriginalPageCommand, nullptr, QStringLiteral("menu32781"));
}

void GameWindow::setMoveListShown(bool shown)
{
    if (moveList_->isVisibleTo(this) == shown)
        return;
    const int before = moveList_->isVisibleTo(this) ? moveList_->width() + 4 : 0;
    moveList_->setVisible(shown);
    moveListAction_->setChecked(shown);
    prefs_.showMoveList = shown;
    savePreferences();
    // The window makes room for the panel instead of squeezing the board.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        resize(width() + (shown ? 150 : -before), height());
    layoutClient();
}

void GameWindow::setBoardFlipped(bool flipped)
{
    board_->setFlipped(flipped);
    flipAction_->setChecked(flipped);
    prefs_.flipped = flipped;
    savePreferences();
}

void GameWindow::runCommand(int id)
{
    if (const QAction *a = commands_.value(id); a && !a->isEnabled())
        return;
    board_->finishGlide();
    switch (id) {
    case NewGameCommand:
        logic_.newGame(standardPosition());
        break;
    case SetUpCommand:
        runSetup();
        break;
    case QuitCommand:
        close();
        break;
    case AuthorMailCommand:
        openLink(QStringLiteral("authors.html"), QStringLiteral("author-mail"));
        break;
    case AuthorPageCommand:
        openLink(QStringLiteral("authors.html"), QStringLiteral("author"));
        break;
    case OriginalMailCommand:
        openLink(QStringLiteral("authors.html"), QStringLiteral("original-mail"));
        break;
    case OriginalPageCommand:
        openLink(QStringLiteral("authors.html"), QStringLiteral("original"));
        break;
    case AboutCommand:
        runAbout();
        break;
    case TakeBackButton:
    case TakeBackCommand:
        if (buttons_[TakeBackButton]->isEnabled())
            logic_.takeBack();
        break;
    case ReplayButton:
    case ReplayCommand:
        if (buttons_[ReplayButton]->isEnabled())
            logic_.replay();
        break;
    case ComputerButton:
    case ComputerMoveCommand:
        logic_.computerButton();
        break;
    case StopButton:
    case StopCommand:
        logic_.stop();
        break;
    case OpenCommand:
        openRecord();
        break;
    case SaveCommand:
        saveRecord();
        break;
    case SettingsCommand:
        runSettings();
        break;
    case ParamsCommand:
        runParams();
        break;
    case HelpCommand:
        openHelp();
        break;
    case CopyFenCommand:
        copyFen();
        break;
    case PasteFenCommand:
        pasteFen();
        break;
    case MoveListCommand:
        setMoveListShown(!moveList_->isVisibleTo(this));
        break;
    case FlipCommand:
        setBoardFlipped(!board_->flipped());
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
    static const QHash<int, int> sameMeaning = {{TakeBackButton, TakeBackCommand},
                                                {ReplayButton, ReplayCommand},
                                                {ComputerButton, ComputerMoveCommand},
                                                {StopButton, StopCommand}};
    if (QAction *a = commands_.value(sameMeaning.value(id)))
        a->setEnabled(enabled);
}

void GameWindow::setProgress(int value) { progress_->setValue(std::clamp(value, 0, 100)); }

void GameWindow::showMoveLines(const QStringList &lines, int current)
{
    updatingList_ = true;
    while (moveList_->count() > lines.size())
        delete moveList_->takeItem(moveList_->count() - 1);
    for (int i = 0; i < lines.size(); ++i) {
        if (i < moveList_->count()) {
            if (moveList_->item(i)->text() != lines[i])
                moveList_->item(i)->setText(lines[i]);
        } else {
            moveList_->addItem(lines[i]);
        }
    }
    moveList_->setCurrentRow(current);
    if (current < 0)
        moveList_->clearSelection();
    else
        moveList_->scrollToItem(moveList_->item(current));
    updatingList_ = false;
}

void GameWindow::marksChanged()
{
    BoardView::Marks m;
    if (const MoveRecord *r = logic_.lastMove()) {
        m.fromX = r->fromX;
        m.fromY = r->fromY;
        m.toX = r->toX;
        m.toY = r->toY;
    }
    const Position &p = logic_.position();
    if (logic_.redInDanger() && p.piece[0].x != 0) {
        m.checkX[0] = p.piece[0].x;
        m.checkY[0] = p.piece[0].y;
    }
    if (logic_.blackInDanger() && p.piece[16].x != 0) {
        m.checkX[1] = p.piece[16].x;
        m.checkY[1] = p.piece[16].y;
    }
    board_->setMarks(m);
}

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
    if (sq && logic_.playMove(EmptySquare, sq->x, sq->y))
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

void GameWindow::showFileMessage(const QString &text)
{
    showMessage(text, QStringLiteral("错误-象棋"), MessageIcon::Stop);
}

bool GameWindow::openRecordFile(const QString &path)
{
    const RecordRead r = readRecord(path);
    if (!r.opened) {
        showFileMessage(refusalText(path, r.refusal));
        return false;
    }
    if (!isValidPosition(r.position)) {
        showFileMessage(notARecordText(path));
        return false;
    }
    logic_.newGame(r.position);
    return true;
}

bool GameWindow::saveRecordFile(const QString &path)
{
    if (writeRecord(path, logic_.standingPosition()))
        return true;
    // The user asked for this file: say that it was not written.
    showFileMessage(QStringLiteral("不能保存\"%1\"").arg(path));
    return false;
}

bool GameWindow::openGameFile(const QString &path)
{
    QByteArray bytes;
    FileRefusal why;
    if (!readGameFile(path, bytes, why)) {
        showFileMessage(refusalText(path, why));
        return false;
    }
    QString error;
    const auto game = parseGameText(bytes, error);
    if (!game) {
        showFileMessage(QStringLiteral("\"%1\"\n不是正确的对局文件: %2").arg(path, error));
        return false;
    }
    if (!logic_.loadGame(game->start, game->moves)) {
        showFileMessage(QStringLiteral("\"%1\"\n不是正确的对局文件: 有不合规则的着法。").arg(path));
        return false;
    }
    return true;
}

bool GameWindow::saveGameFile(const QString &path)
{
    std::vector<MoveRecord> moves;
    for (size_t i = 0; i < logic_.history().size(); ++i)
        moves.push_back(logic_.history().at(i));
    if (kl::writeFileAtomically(path, writeGameText(logic_.startPosition(), moves, logic_.moveLines())))
        return true;
    showFileMessage(QStringLiteral("不能保存\"%1\"").arg(path));
    return false;
}

void GameWindow::copyFen()
{
    const QString fen = toFen(logic_.standingPosition());
    QGuiApplication::clipboard()->setText(fen);
    QToolTip::showText(board_->mapToGlobal(QPoint(board_->width() / 4, board_->height() / 2)),
                       QStringLiteral("已复制局面 FEN:\n") + fen, board_, QRect(), 4000);
}

bool GameWindow::pasteFen()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    QString error;
    const auto p = fromFen(text.section(QLatin1Char('\n'), 0, 0), error);
    if (!p) {
        showMessage(QStringLiteral("剪贴板中不是正确的局面 FEN: %1").arg(error), QStringLiteral("错误-象棋"),
                    MessageIcon::Stop);
        return false;
    }
    logic_.newGame(*p);
    return true;
}

void GameWindow::openRecord()
{
    const QString path = chooseFileToOpen(this, QStringLiteral("打开对局或棋谱"), OpenFilters);
    if (path.isEmpty())
        return;
    if (isGameFileName(path))
        openGameFile(path);
    else
        openRecordFile(path);
}

void GameWindow::saveRecord()
{
    const QString path = chooseFileToSave(this, QStringLiteral("保存对局或棋谱"), QStringLiteral("未命名.xqg"),
                                          SaveFilters, {QStringLiteral("xqg"), QStringLiteral("ccr")});
    if (path.isEmpty())
        return;
    if (isGameFileName(path))
        saveGameFile(path);
    else
        saveRecordFile(path);
}

} // namespace bw
