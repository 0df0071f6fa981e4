// The article window. A keystroke takes this path:
//
//   1. A key goes down in the input box (ArticleInputBox::keyPressEvent): onInputKeyDown counts
//      it for the figures (ArticleSession::keyDown) and tells the hints.
//   2. The box's text changes (typed, or committed by the input method): onInputChanged hands
//      the new text to ArticleSession::inputChanged.
//   3. The session (ArticleSession::change) runs the clock (TestClock::onChange), judges the
//      page against the text (ArticleJudge::judge: cell states, right count, page turn) and
//      updates the figures (TestClock::showFigures into TestFigures: total, right, accuracy,
//      speed). A test that reached its end shows its summary, or in a competition goes to the
//      run (CompetitionLink).
//   4. refresh() shows the result: the cells' colours (showCells), the figures formatted by
//      figureTexts() into their labels (showFigures), the pace bars, and starts or stops the
//      timers as the clock says. Nothing is ever read back from a label.
//   5. The key comes up: onInputKeyUp lets the session empty a full box.
//
// The 50 ms timer (Timer1) runs step 3's clock part on its own and refreshes, so the time and a
// timed test's end come without typing.
#include "ArticleWindow.h"

#include "Audio.h"
#include "Captions.h"
#include "ArticleHints.h"
#include "HistoryRecorder.h"
#include "MenuHost.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "Paths.h"
#include "TestSummaryDialog.h"
#include "SettingsStore.h"
#include "WubiInput.h"
#include "WubiStatusMark.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kl {

namespace {

// The three colours a source selector takes: not chosen, chosen, and held down under the mouse.
// rgb() turns each into a QColor.
constexpr uint32_t kNotChosen = 0x009F00;
constexpr uint32_t kChosen = 0x006D69;
constexpr uint32_t kPressed = 0xF04902;

// Reads the value as 0xRRGGBB: bits 16 to 23 are red, 8 to 15 green, and 0 to 7 blue. The masks
// drop any higher bits. For example, 0x123456 gives red 0x12, green 0x34 and blue 0x56.
QColor rgb(uint32_t v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// One chooser for the whole program, held in a function-local static. While it is empty,
// chooseCustomArticle opens the file dialog. Once setFileChooserForTesting has set it, its
// returned path is used instead.
std::function<QString(QWidget *)> &fileChooser()
{
    static std::function<QString(QWidget *)> f;
    return f;
}

// 宋体 where present, otherwise an installed CJK serif, otherwise the sans-serif CJK font.
QString serifFamily()
{
    // The candidates are tried in the order listed, so the first installed family wins even if a
    // later one is also present.
    const QStringList families = QFontDatabase::families();
    for (const QString &f : {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")})
        if (families.contains(f))
            return f;
    // If none is installed, the empty name goes into every QFont built from serif_, and Qt picks
    // the font.
    return QString();
}

// What a cell shows for its character: line breaks and tabs get a visible sign.
QString cellShown(const QString &c)
{
    // Both a line feed and a carriage return show the same arrow, so a cell holding either looks
    // alike.
    if (c == QStringLiteral("\n") || c == QStringLiteral("\r"))
        return QStringLiteral("↵");
    if (c == QStringLiteral("\t"))
        return QStringLiteral("→");
    // Any other cell text is shown unchanged, an empty cell included.
    return c;
}

// A label that reports the mouse button going down and up over it.
class SelectorLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Either callback may stay empty; each is checked before it is called.
    std::function<void()> pressed, released;

protected:
    // pressed fires for any button going down, before QLabel's own handling.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (pressed)
            pressed();
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // released fires only when the button comes up inside the label. Letting go after dragging
        // off the label loads nothing.
        if (released && rect().contains(e->position().toPoint()))
            released();
        QLabel::mouseReleaseEvent(e);
    }
};

} // namespace

ArticleInputBox::ArticleInputBox(QWidget *parent) : QPlainTextEdit(parent)
{
    // With no context menu, no drops and no undo/redo, text reaches the box only through keys and
    // the input method. Tab moves the focus instead of typing a tab cell.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
}

void ArticleInputBox::keyPressEvent(QKeyEvent *e)
{
    // Emitted first for every key, so the window counts and hints even the keys that return early
    // below: paste, Enter, the menu key and the page keys.
    emit keyWentDown(e);
    // Both the platform paste sequence and Shift+Insert are caught. Returning without the base
    // class means the clipboard text never reaches the box.
    if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier))) {
        emit pasteKeyPressed();
        return;
    }
    // Enter types the line break of the page (one cell); an input method with a code open
    // takes its Enter before it gets here. The context-menu key opens nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    if (e->key() == Qt::Key_Menu)
        return;
    // An ignored key event goes on to the parent widgets, so the page keys reach
    // ArticleWindow::keyPressEvent, which turns the page.
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        e->ignore();
        return;
    }
    // All other keys are edited by QPlainTextEdit. Its textChanged then starts step 2 of the
    // keystroke path.
    QPlainTextEdit::keyPressEvent(e);
}

void ArticleInputBox::keyReleaseEvent(QKeyEvent *e)
{
    // The base class handles the release first, so the box is settled when the window's
    // onInputKeyUp runs.
    QPlainTextEdit::keyReleaseEvent(e);
    emit keyWentUp(e);
}

// The steps run in an order they need. serif_ must be set before buildPanel makes any label.
// hints_ needs the cells that buildPanel fills. The session callbacks and timers must exist before
// loadWindow shows an article and refreshes.
ArticleWindow::ArticleWindow(CompetitionLink *competition, progress::HistoryRecorder *history, QWidget *parent)
    : MainFrame(kArticle, Body::Panel, QStringLiteral("\\04.htm"), QStringLiteral("Picture5"), parent),
      competition_(competition),
      session_(std::make_unique<ArticleSession>(SteadyClock::instance())),
      library_(std::make_unique<articles::ArticleLibrary>(programFile(QStringLiteral("\\textstr.dll")))),
      sounds_(createSoundPlayer())
{
    serif_ = serifFamily();
    // -1 is the "nothing shown yet" mark that showCells compares each cell's packed state and
    // colour against.
    shownState_.fill(-1);
    history_ = std::make_unique<progress::ArticleHistory>();
    // The article history hands its records to the sink made from the recorder given to the
    // window.
    history_->setSink(progress::sessionSink(history));
    buildPanel();
    // Built only after buildPanel, because it takes cells_, which buildPage fills.
    hints_ = std::make_unique<ArticleHints>(*this, cells_);
    connectSession();
    makeTimers();
    loadWindow();
}

ArticleWindow::~ArticleWindow() = default;

void ArticleWindow::connectSession()
{
    session_->playFeedback = [this](FeedbackSound s) {
        // With no sound player created, feedback is skipped silently.
        if (sounds_)
            sounds_->playSound(programFile(s == FeedbackSound::Right ? QStringLiteral("\\wbcsright.WAV")
                                                                     : QStringLiteral("\\wbcswrong.WAV")));
    };
    // Records the page with the key-down and correction counts so far, and a caption built from
    // the 1-based page number. inTest is true only for timed and fixed-quantity tests, not for no
    // test or fixed speed.
    session_->pageLeft = [this](const QStringList &cells, const QString &typed) {
        const TestMode mode = session_->clock.mode();
        const bool inTest = mode == TestMode::Timed || mode == TestMode::Quantity;
        history_->pageLeft(cells, typed, session_->clock.figures.keyDowns, session_->clock.figures.corrections,
                           QStringLiteral("第%1页").arg(session_->pageNumber()), inTest);
    };
    // The test is recorded first. Then the timers follow the clock's new state and the final
    // figures are put on screen, all before the modal summary blocks until the user closes it.
    session_->showResult = [this](const QString &text) {
        recordTest();
        syncTimers();
        refresh();
        TestSummaryDialog::showSummary(text, this);
    };
    session_->competitionEnded = [this](bool byChange) { endCompetitionTest(byChange); };
}

void ArticleWindow::makeTimers()
{
    // The 50 ms clock of a test and the step of the pace bars; the session says when they run.
    timer1_ = new QTimer(this);
    // Timer3 gets no interval here; syncTimers sets it from the clock's pace interval each time it
    // runs.
    timer3_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(TestClock::kTickMs);
    // Each tick runs the clock and refreshes the window. This is how the time label and a timed
    // test's end advance without typing.
    connect(timer1_, &QTimer::timeout, this, [this] {
        session_->tick();
        refresh();
    });
    timer3_->setObjectName(QStringLiteral("Timer3"));
    connect(timer3_, &QTimer::timeout, this, [this] {
        session_->paceTick();
        refresh();
    });
}

// The rectangle is given in twips and converted by pxRect. Vertical centring is always added to
// the alignment asked for, and the font is serif_ at 10.5 pt.
QLabel *ArticleWindow::label(const QString &name, const QString &text, const QRect &twips, Qt::Alignment align)
{
    auto *l = new QLabel(text, panel());
    l->setObjectName(name);
    l->setGeometry(pxRect(twips));
    l->setAlignment(align | Qt::AlignVCenter);
    QFont f(serif_);
    f.setPointSizeF(10.5);
    l->setFont(f);
    return l;
}

void ArticleWindow::buildPanel()
{
    buildFiguresRow();
    buildPage();
    buildInputBox();
    buildBanner();
    buildSourceSelectors();
    buildTestBox();
}

void ArticleWindow::buildFiguresRow()
{
    QWidget *p = panel();
    struct Item {
        const char *name;
        const char *text;
        int w;
        bool value;
    };
    // name is the object name looked up after the loop, and w is the width. value marks a figure
    // label: it is bold at 12 pt in the figure colour and followed by an extra gap.
    const Item row[] = {{"Label3", "总数", 540, false},     {"Label9", "0", 720, true},
                        {"Label4", "正确", 540, false},     {"Label10", "0", 720, true},
                        {"Label5", "错误", 540, false},     {"Label11", "0", 720, true},
                        {"Label6", "正确率", 780, false},   {"Label12", "", 540, true},
                        {"Label15", "%", 300, false},       {"Label18", "每分钟     字", 1500, false},
                        {"Label13", "", 480, true},         {"Label7", "分", 300, false},
                        {"Label14", "0", 480, true},        {"Label8", "秒", 300, false}};
    // Each label goes at the running x. A caption then adds its width, and a value adds its width
    // plus 120. For example, Label3 sits at 720, Label9 at 1260, and Label4 at 1260 + 720 + 120 =
    // 2100.
    int x = 720;
    QLabel *label18 = nullptr;
    for (const Item &it : row) {
        QLabel *l = label(QString::fromLatin1(it.name), QString::fromUtf8(it.text), QRect(x, 420, it.w, 330));
        if (it.value) {
            QFont f = l->font();
            f.setBold(true);
            f.setPointSizeF(12);
            l->setFont(f);
            l->setStyleSheet(QStringLiteral("color: rgb(192, 81, 2);"));
        }
        if (QLatin1String(it.name) == QLatin1String("Label18"))
            label18 = l;
        x += it.w + (it.value ? 120 : 0);
    }
    // The value labels are found again by object name, so these names must match the ones in row.
    label9_ = p->findChild<QLabel *>(QStringLiteral("Label9"));
    label10_ = p->findChild<QLabel *>(QStringLiteral("Label10"));
    label11_ = p->findChild<QLabel *>(QStringLiteral("Label11"));
    label12_ = p->findChild<QLabel *>(QStringLiteral("Label12"));
    label13_ = p->findChild<QLabel *>(QStringLiteral("Label13"));
    label14_ = p->findChild<QLabel *>(QStringLiteral("Label14"));
    // the speed sits inside "每分钟     字"
    label19_ = new QLabel(label18);
    label19_->setObjectName(QStringLiteral("Label19"));
    // A child of Label18 placed 630 into it, so the speed sits in the blank of its caption and
    // moves with it.
    label19_->setGeometry(px(630), 0, px(600), label18->height());
    label19_->setAlignment(Qt::AlignCenter);
    QFont sf(serif_);
    sf.setPointSizeF(12);
    sf.setBold(true);
    label19_->setFont(sf);
    label19_->setStyleSheet(QStringLiteral("color: rgb(192, 81, 2);"));
}

void ArticleWindow::buildPage()
{
    QWidget *p = panel();
    // Page number, "第　 　页" with the number inside.
    QLabel *label20 = label(QStringLiteral("Label20"), QStringLiteral("第　 　 　页"), QRect(10080, 420, 1500, 330));
    // Like label19_, this is a child of its caption label, so the page number sits in the
    // caption's gap.
    label21_ = new QLabel(QStringLiteral("1"), label20);
    label21_->setObjectName(QStringLiteral("Label21"));
    label21_->setGeometry(px(300), 0, px(900), label20->height());
    label21_->setAlignment(Qt::AlignCenter);
    QFont sf(serif_);
    sf.setPointSizeF(12);
    sf.setBold(true);
    label21_->setFont(sf);
    label21_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    // The box behind the grid and the 144 cells.
    auto *text2 = new QWidget(p);
    text2->setObjectName(QStringLiteral("Text2"));
    text2->setGeometry(pxRect(585, 840, 11115, 2910));
    text2->setAutoFillBackground(true);
    QPalette bp = text2->palette();
    bp.setColor(QPalette::Window, QColor(0, 109, 105));
    text2->setPalette(bp);
    QFont cellFont(serif_);
    cellFont.setPointSizeF(18);
    // The cells run 24 to a row, each 450 square: column k % 24, row k / 24. For example, cell 30
    // is row 1, column 6, at x = 720 + 2700 = 3420 and y = 960 + 450 = 1410. cells_ is indexed by
    // the same k that ArticleJudge uses.
    for (int k = 0; k < ArticleJudge::kCells; ++k) {
        auto *c = new QLabel(p);
        c->setObjectName(QStringLiteral("Text1_%1").arg(k));
        c->setGeometry(pxRect(720 + 450 * (k % 24), 960 + 450 * (k / 24), 450, 450));
        c->setAlignment(Qt::AlignCenter);
        c->setFont(cellFont);
        c->setAutoFillBackground(true);
        c->setCursor(Qt::PointingHandCursor);
        c->setFocusPolicy(Qt::NoFocus);
        cells_[static_cast<size_t>(k)] = c;
    }
    // One pace bar per cell row. Bar r lies at y 1365 + 450r, along the bottom edge of cell row r.
    // The bars start hidden, and showPaceBars sizes and shows them.
    for (int r = 0; r < 6; ++r) {
        auto *bar = new QWidget(p);
        bar->setObjectName(QStringLiteral("Picture3_%1").arg(r));
        bar->setGeometry(pxRect(720, 1365 + 450 * r, 450, 40));
        bar->setAutoFillBackground(true);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
        bar->setPalette(pal);
        bar->hide();
        paceBars_[static_cast<size_t>(r)] = bar;
    }
}

void ArticleWindow::buildInputBox()
{
    QWidget *p = panel();
    text3_ = new ArticleInputBox(p);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setGeometry(pxRect(705, 3855, 10875, 2775));
    text3_->setFrameShape(QFrame::NoFrame);
    QFont inFont(serif_);
    inFont.setPointSizeF(21.75);
    inFont.setBold(true);
    text3_->setFont(inFont);
    text3_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0, 128, 128); background: white; }"));
    text3_->reserveBottom(px(6630 - 6000));
    // The start of the keystroke path (see the top of this file).
    connect(text3_, &ArticleInputBox::keyWentDown, this, &ArticleWindow::onInputKeyDown);
    connect(text3_, &ArticleInputBox::pasteKeyPressed, this, &ArticleWindow::onPasteKey);
    // textChanged also fires when the window itself sets the text (syncInput, a paste), which is
    // why onInputChanged checks syncing_.
    connect(text3_, &QPlainTextEdit::textChanged, this, &ArticleWindow::onInputChanged);
    connect(text3_, &ArticleInputBox::keyWentUp, this, &ArticleWindow::onInputKeyUp);
    attachWubiInput(text3_);
    // Which input the box gets, at its top right corner.
    auto *mark = new WubiStatusMark(p);
    mark->move(text3_->geometry().right() - mark->width() - px(60), text3_->geometry().top() + px(30));
    mark->raise();
    // Keys the input method takes are keystrokes of the test as well (码长, 击键).
    setWubiKeyListener(text3_, [this](QKeyEvent *) { session_->keyDown(false); });
}

void ArticleWindow::buildBanner()
{
    // Hidden outside a competition. loadCompetitionRun shows it, and the clock's banner text fills
    // Label30.
    banner_ = new QWidget(panel());
    banner_->setObjectName(QStringLiteral("Picture4"));
    banner_->setGeometry(pxRect(705, 6420, 10875, 420));
    label30_ = new QLabel(banner_);
    label30_->setObjectName(QStringLiteral("Label30"));
    label30_->setGeometry(banner_->rect());
    QFont hf(QStringLiteral("WenQuanYi Micro Hei"));
    // The banner's type is 0.7 of the input box's 21.75 pt.
    hf.setPointSizeF(21.75 * 0.7);
    hf.setBold(true);
    hf.setUnderline(true);
    label30_->setFont(hf);
    label30_->setStyleSheet(QStringLiteral("color: grey;"));
    banner_->hide();
}

void ArticleWindow::buildSourceSelectors()
{
    QWidget *p = panel();
    // All the selectors share one row at selY and are drawn selH + 60 tall.
    const int selY = 6840, selH = 285;
    const int bookX[4] = {720, 1740, 2760, 3780};
    const int bookW[4] = {900, 900, 900, 1020};
    for (int i = 0; i < articles::kBookCount; ++i) {
        auto *l = new SelectorLabel(articles::bookCaption(i), p);
        l->setObjectName(QStringLiteral("Label%1").arg(22 + i));
        l->setGeometry(pxRect(bookX[i], selY, bookW[i], selH + 60));
        l->setAlignment(Qt::AlignCenter);
        QFont f(serif_);
        f.setPointSizeF(10.5);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->setAutoFillBackground(true);
        l->setToolTip(QStringLiteral("《%1》").arg(articles::bookCaption(i)));
        // Going down paints the held-down colour; coming up over the label loads book i. i is
        // captured by value for each label.
        l->pressed = [this, l] { setSelectorColour(l, kPressed); };
        l->released = [this, i] { chooseBook(i); };
        books_[static_cast<size_t>(i)] = l;
    }
    // Read-only and never focused. A click opens the article menu through eventFilter, and a
    // change of its caption loads a library article through onText5Changed.
    text5_ = new QLineEdit(QStringLiteral("精品文章五十篇"), p);
    text5_->setObjectName(QStringLiteral("Text5"));
    text5_->setGeometry(pxRect(4920, selY, 2760, selH + 60));
    text5_->setReadOnly(true);
    text5_->setAlignment(Qt::AlignCenter);
    text5_->setFrame(false);
    text5_->setToolTip(QStringLiteral("将文章粘贴到此框进行练习"));
    text5_->setCursor(Qt::PointingHandCursor);
    text5_->setFocusPolicy(Qt::NoFocus);
    text5_->setContextMenuPolicy(Qt::NoContextMenu);
    {
        QFont f(serif_);
        f.setPointSizeF(10.5);
        text5_->setFont(f);
    }
    text5_->installEventFilter(this);
    // QLineEdit emits textChanged for setText from code as well. showDefaultArticle therefore sets
    // syncing_ so this handler does not load over it.
    connect(text5_, &QLineEdit::textChanged, this, [this] { onText5Changed(); });

    auto *l26 = new SelectorLabel(QStringLiteral("自选文章"), p);
    l26->setObjectName(QStringLiteral("Label26"));
    l26->setGeometry(pxRect(7800, selY, 1200, selH + 60));
    l26->setAlignment(Qt::AlignCenter);
    {
        QFont f(serif_);
        f.setPointSizeF(10.5);
        l26->setFont(f);
    }
    l26->setCursor(Qt::PointingHandCursor);
    l26->setAutoFillBackground(true);
    l26->pressed = [this, l26] { setSelectorColour(l26, kPressed); };
    l26->released = [this] { chooseCustomArticle(); };
    label26_ = l26;
}

void ArticleWindow::buildTestBox()
{
    auto *frame3 = new QFrame(panel());
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(pxRect(720, 7380, 6000, 720)); // Frame4 of the effects lies beside it
    frame3->setFrameShape(QFrame::StyledPanel);
    label17_ = new QLabel(QStringLiteral("测试："), frame3);
    label17_->setObjectName(QStringLiteral("Label17"));
    label17_->setGeometry(px(240), px(150), px(2400), px(420));
    QFont tf(serif_);
    tf.setPointSizeF(12);
    label17_->setFont(tf);
    text7_ = new QLineEdit(frame3);
    text7_->setObjectName(QStringLiteral("Text7"));
    text7_->setGeometry(px(240 + 760), px(165), px(660), px(390));
    text7_->setAlignment(Qt::AlignCenter);
    // Holds at most kTargetDigits characters, and the validator lets only digits in.
    text7_->setMaxLength(TestClock::kTargetDigits);
    text7_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), text7_));
    text7_->setContextMenuPolicy(Qt::NoContextMenu);
    text7_->setFont(tf);
    text7_->installEventFilter(this);
    // textEdited fires only for the user's edits, not for the setText below. Writing the clock's
    // target back therefore does not run this again.
    connect(text7_, &QLineEdit::textEdited, this, [this](const QString &t) {
        session_->targetChanged(t);
        // The session may refuse or change what was typed, so the box is made to show
        // clock.target.
        if (text7_->text() != session_->clock.target)
            text7_->setText(session_->clock.target);
        refresh();
    });
    // Each option's index is passed to chooseMode. loadCompetitionRun takes a TestMode value as
    // the same index, so the order of these buttons must follow TestMode.
    const char *optText[4] = {"无", "定速", "定时", "定量"};
    for (int i = 0; i < 4; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(optText[i]), frame3);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setGeometry(px(2520 + 860 * i), px(165), px(840), px(390));
        o->setFont(tf);
        o->setFocusPolicy(Qt::NoFocus);
        connect(o, &QRadioButton::clicked, this, [this, i] { chooseMode(i); });
        options_[static_cast<size_t>(i)] = o;
    }
    // Only the button is checked here; the session's mode is not touched.
    options_[0]->setChecked(true);
}

void ArticleWindow::setSelectorColour(QWidget *w, uint32_t v)
{
    // Both Window and Base are set, so the colour shows on the labels' background and on the line
    // edit's field. Text is white in both roles.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, rgb(v));
    pal.setColor(QPalette::Base, rgb(v));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    w->setPalette(pal);
}

void ArticleWindow::colourSelectors(int chosen)
{
    // chosen is 0 to 3 for a book, 4 for the library box, 5 for a custom article, and -1 for none.
    // It is kept in chosenSelector_ so a failed or cancelled choice can restore the colours.
    chosenSelector_ = chosen;
    for (int i = 0; i < 4; ++i)
        setSelectorColour(books_[static_cast<size_t>(i)], chosen == i ? kChosen : kNotChosen);
    setSelectorColour(text5_, chosen == 4 ? kChosen : kNotChosen);
    setSelectorColour(label26_, chosen == 5 ? kChosen : kNotChosen);
}

QString ArticleWindow::captionText() const
{
    if (inCompetition()) {
        const QString e = editionSetting();
        // In a competition, editions "0" and "1" take the caption windowCaption gives for
        // kEnglishTest. Any other edition shows kTitlePrefix alone.
        if (e == QStringLiteral("0") || e == QStringLiteral("1"))
            return windowCaption(kEnglishTest, e);
        return kTitlePrefix;
    }
    return MainFrame::captionText();
}

void ArticleWindow::loadWindow()
{
    // The fifty entries of the article menu, when nobody has put them there yet.
    if (MenuHost *host = menuHost()) {
        QMenu *menu = host->articleMenu();
        // The menu is filled only while it has no actions, so showing the window again does not
        // add the fifty entries a second time.
        if (menu->actions().isEmpty())
            for (const QString &c : articles::menuCaptions())
                menu->addAction(c);
        connect(menu, &QMenu::triggered, this, [this, menu](QAction *a) {
            // An action's position in the menu is the library article number. indexOf gives -1 for
            // an action not in the menu, and that is ignored.
            const int n = static_cast<int>(menu->actions().indexOf(a));
            if (n >= 0)
                chooseLibraryEntry(n);
        });
    }

    refreshCaption();
    // Clears every selector; loading the article then colours the one it used.
    colourSelectors(-1);
    combo1_ = buildLayoutList();
    if (inCompetition())
        loadCompetitionRun();
    else
        loadArticleByChoice();
    selectWubiLayout(combo1_, editionSetting(), [this](const QString &msg) {
        showMessage(QStringLiteral("Keyloom"), msg, MessageIcon::Information, this);
    });
    session_->judge.markNext();
    // From here on, showEvent selects the edition's layout again each time the window is shown.
    loaded_ = true;
    hints_->afterLoad();
    refresh();
}

QString ArticleWindow::libraryArticle(int n)
{
    return library_->article(n);
}

void ArticleWindow::tellArticleProblem(const QString &text)
{
    showMessage(QStringLiteral("Keyloom"), text, MessageIcon::Warning, this);
}

void ArticleWindow::showArticleAt(const QString &text, int page)
{
    // A stored page past the end of the article would be a blank page with nothing to type.
    const qint64 pages = (text.size() + ArticleJudge::kCells - 1) / ArticleJudge::kCells;
    if (!text.isEmpty() && page >= pages) {
        tellArticleProblem(QStringLiteral("上次练到第 %1 页，这篇文章只有 %2 页，现在从第 1 页开始。").arg(page + 1).arg(pages));
        page = 0;
    }
    session_->showArticle(text, page);
}

// failedBook -1 means no book failed, so book 0 is tried first. Returns false only when the
// library article has also failed, with an empty page shown.
bool ArticleWindow::showDefaultArticle(int failedBook)
{
    // The first book, or when that is the one that failed, the first library article.
    if (failedBook != 0) {
        const articles::ArticleFile f = articles::loadArticleFile(programFile(articles::bookFile(0)));
        if (f.problem == articles::ArticleFileProblem::None) {
            colourSelectors(0);
            session_->showArticle(f.text, 0);
            settings().write(setting::kArticleSource, articles::bookValue(0));
            settings().write(setting::kArticlePage, QStringLiteral("0"));
            return true;
        }
    }
    // A library article that is empty or only whitespace is taken as unreadable.
    const QString first = libraryArticle(0);
    if (first.trimmed().isEmpty()) {
        tellArticleProblem(QStringLiteral("程序的文章文件也读不出来，请重新安装本程序。"));
        session_->showArticle(QString(), 0);
        return false;
    }
    colourSelectors(4);
    // syncing_ stops onText5Changed from loading the stored library number over article 0 when the
    // caption changes.
    syncing_ = true;
    text5_->setText(articles::menuCaptions().value(0));
    syncing_ = false;
    session_->showArticle(first, 0);
    // The settings are written so the next load opens this same article at page 0.
    settings().write(setting::kLibraryArticle, QStringLiteral("0"));
    settings().write(setting::kArticleSource, articles::libraryValue(0));
    settings().write(setting::kArticlePage, QStringLiteral("0"));
    return true;
}

void ArticleWindow::loadArticleByChoice()
{
    // Without a stored source, the default name is parsed like any stored one.
    const QString bookname = settings().read(setting::kArticleSource, QStringLiteral("围城"));
    const articles::BookChoice choice = articles::parseBookName(bookname);
    if (choice.kind == articles::BookChoice::Library) {
        colourSelectors(4);
        const QString caption = articles::menuCaptions().value(choice.menuIndex);
        // setText emits no change when the caption is already shown, so the handler is called
        // directly to load the article.
        if (text5_->text() == caption)
            onText5Changed();
        else
            text5_->setText(caption);   // its change handler loads the article at the stored page
        return;
    }
    const int page = ArticleSession::pageFromSetting(
        settings().read(setting::kArticlePage, QStringLiteral("0")));
    const QString path = choice.kind == articles::BookChoice::Book ? programFile(articles::bookFile(choice.book)) : choice.path;
    const articles::ArticleFile f = articles::loadArticleFile(path);
    if (f.problem != articles::ArticleFileProblem::None) {
        tellArticleProblem(articles::articleFileMessage(f.problem, path) + QStringLiteral("\n\n改用默认的文章。"));
        // The failed book is passed on so the default does not try the same book again. A custom
        // file passes -1.
        showDefaultArticle(choice.kind == articles::BookChoice::Book ? choice.book : -1);
        return;
    }
    colourSelectors(choice.kind == articles::BookChoice::Book ? choice.book : 5);
    showArticleAt(f.text, page);
}

void ArticleWindow::onText5Changed()
{
    if (syncing_)
        return;
    bool ok = false;
    // The article number comes from the settings, not from the caption shown. A bad or
    // out-of-range number falls back to article 0.
    int n = settings().read(setting::kLibraryArticle, QStringLiteral("0")).toInt(&ok);
    if (!ok || n < 0 || n >= articles::kLibrarySize)
        n = 0;
    // The page also comes from the settings; chooseLibraryEntry writes page 0 before changing the
    // caption.
    const int page = ArticleSession::pageFromSetting(
        settings().read(setting::kArticlePage, QStringLiteral("0")));
    const QString text = libraryArticle(n);
    if (text.trimmed().isEmpty()) {
        tellArticleProblem(QStringLiteral("文章“%1”读不出来：程序的文章文件 textstr.dll 缺失或已损坏，请重新安装本程序。\n\n改用默认的文章。")
                               .arg(articles::menuCaptions().value(n)));
        showDefaultArticle(-1);
        text3_->setFocus();
        refresh();
        return;
    }
    // showArticleAt falls back to page 0 and warns if the stored page is past the article's end.
    showArticleAt(text, page);
    colourSelectors(4);
    settings().write(setting::kArticleSource, articles::libraryValue(n));
    text3_->setFocus();
    refresh();
}

void ArticleWindow::chooseBook(int i)
{
    // A book chosen by click always starts at page 0, whatever page was stored.
    const QString path = programFile(articles::bookFile(i));
    const articles::ArticleFile f = articles::loadArticleFile(path);
    if (f.problem != articles::ArticleFileProblem::None) {
        // The article shown stays.
        colourSelectors(chosenSelector_);
        tellArticleProblem(articles::articleFileMessage(f.problem, path) + QStringLiteral("\n\n请重新安装本程序。"));
        text3_->setFocus();
        return;
    }
    session_->judge.setPageIndex(0);
    colourSelectors(i);
    session_->showArticle(f.text, 0);
    settings().write(setting::kArticleSource, articles::bookValue(i));
    text3_->setFocus();
    refresh();
}

void ArticleWindow::chooseLibraryEntry(int n)
{
    if (n < 0 || n >= articles::kLibrarySize)
        return;
    // Both values are written before setText, because the change handler reads them from the
    // settings.
    settings().write(setting::kArticlePage, QStringLiteral("0"));
    settings().write(setting::kLibraryArticle, QString::number(n));
    // the change handler of Text5 does the rest; the article already shown changes nothing
    text5_->setText(articles::menuCaptions().value(n));
    text3_->setFocus();
}

void ArticleWindow::setFileChooserForTesting(std::function<QString(QWidget *)> chooser)
{
    fileChooser() = std::move(chooser);
}

void ArticleWindow::chooseCustomArticle()
{
    QString path;
    // A set chooser replaces the dialog; its empty result counts as a cancel, just like the
    // dialog's.
    if (fileChooser()) {
        path = fileChooser()(this);
    } else {
        // The dialog opens in a folder worked out from the stored source, with the program's text
        // folder given as the other choice.
        const QString folder = articles::customArticleFolder(
            settings().read(setting::kArticleSource, QString()),
            programFolder() + QStringLiteral("/text/"));
        path = QFileDialog::getOpenFileName(this, QStringLiteral("自选文章"), folder,
                                            QStringLiteral("文本文件(*.txt);;RTF文件(*.rtf);;All files(*.*)"));
    }
    if (path.isEmpty()) {
        colourSelectors(chosenSelector_);   // cancelled: nothing changes
        text3_->setFocus();
        return;
    }
    // Made absolute with native separators before loading, and stored in that form as the article
    // source.
    path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const articles::ArticleFile f = articles::loadArticleFile(path);
    if (f.problem != articles::ArticleFileProblem::None) {
        // The article shown stays.
        colourSelectors(chosenSelector_);
        tellArticleProblem(articles::articleFileMessage(f.problem, path));
        text3_->setFocus();
        return;
    }
    colourSelectors(5);
    session_->showArticle(f.text, 0);
    settings().write(setting::kArticleSource, path);
    text3_->setFocus();
    refresh();
}

void ArticleWindow::pageKey(bool down)
{
    // The session turns the page or does nothing; refresh then shows the new cells, page number
    // and input.
    down ? session_->pageDown() : session_->pageUp();
    refresh();
}

void ArticleWindow::chooseMode(int option)
{
    session_->chooseMode(option);
    // Checks the button here as well, so a call from code (not a click) also shows the mode
    // chosen.
    options_[static_cast<size_t>(option)]->setChecked(true);
    refresh();
    // Shows the target the clock holds for the new mode. The box is selected and focused so a
    // number can be typed over it, and that focus switches to the English layout in eventFilter.
    text7_->setText(session_->clock.target);
    text7_->selectAll();
    text7_->setFocus();
}

// ---- the keystroke path ----

void ArticleWindow::onInputKeyDown(QKeyEvent *e)
{
    // Every key-down counts for 码长 and 击键 (a paste key is counted by onPasteKey).
    if (!e->matches(QKeySequence::Paste))
        session_->keyDown(false);
    // The hints see every key-down, paste keys included.
    hints_->keyDown(e);
}

void ArticleWindow::onPasteKey()
{
    // Nothing gets in by pasting: the session empties the box and judges that change.
    session_->keyDown(true);
    // The paste key never changed the box, so the current text is judged again after keyDown(true)
    // has noted the paste.
    history_->typing();
    session_->inputChanged(text3_->toPlainText());
    refresh();
}

void ArticleWindow::onInputChanged()
{
    if (syncing_)
        return;   // the window itself set the text (syncInput)
    // The hints are told the text before the session judges it and again after, so they can
    // compare the two states.
    hints_->beforeInput(text3_->toPlainText());
    history_->typing();
    session_->inputChanged(text3_->toPlainText());   // judge the page, update the figures
    hints_->afterInput();
    refresh();
}

void ArticleWindow::onInputKeyUp(QKeyEvent *e)
{
    // keyUp may have emptied a full box. refresh writes that back to the widget.
    session_->keyUp();
    refresh();
    hints_->keyUp(e);
}

void ArticleWindow::refresh()
{
    // syncInput comes first so the box matches the session before the hints sync and the cells are
    // painted. syncTimers comes last so the timers follow the clock's state after all the changes.
    // The hints step is skipped while hints_ is null.
    syncInput();
    if (hints_)
        hints_->sync();
    showCells();
    showFigures();
    showPaceBars();
    syncTimers();
}

void ArticleWindow::syncInput()
{
    // The session may have emptied the box or cut it at the end of the page.
    const QString want = session_->input();
    // Nothing is written when the texts already match, so the cursor stays put and no textChanged
    // fires.
    if (text3_->toPlainText() == want)
        return;
    // syncing_ makes onInputChanged ignore the textChanged that setPlainText emits. Moving the
    // cursor to the end lets typing continue after the text.
    syncing_ = true;
    text3_->setPlainText(want);
    text3_->moveCursor(QTextCursor::End);
    syncing_ = false;
}

void ArticleWindow::showCells()
{
    const ArticleJudge &j = session_->judge;
    for (int k = 0; k < ArticleJudge::kCells; ++k) {
        // The hints may replace the text colour; the background always comes from the cell state.
        CellColours cc = cellColours(j.cellState(k));
        if (hints_)
            cc.text = hints_->cellTextColour(k, cc);
        // Only what changed is set again: a palette change repaints the cell.
        const qint64 st = (static_cast<qint64>(j.cellState(k)) << 32) | cc.text;
        QLabel *c = cells_[static_cast<size_t>(k)];
        if (shownState_[static_cast<size_t>(k)] != st) {
            QPalette pal = c->palette();
            pal.setColor(QPalette::Window, rgb(cc.background));
            pal.setColor(QPalette::WindowText, rgb(cc.text));
            c->setPalette(pal);
            shownState_[static_cast<size_t>(k)] = st;
        }
        // The raw cell text is compared, not the arrow sign shown, so a line break stays a line
        // break in shownText_.
        if (shownText_[static_cast<size_t>(k)] != j.cellText(k)) {
            shownText_[static_cast<size_t>(k)] = j.cellText(k);
            c->setText(cellShown(j.cellText(k)));
        }
    }
}

void ArticleWindow::showFigures()
{
    const TestClock &t = session_->clock;
    // Every label text comes from figureTexts; the labels are only ever written.
    const FigureTexts figures = figureTexts(t.figures);
    label9_->setText(figures.total);
    label10_->setText(figures.right);
    label11_->setText(figures.wrong);
    label12_->setText(figures.accuracy);
    label13_->setText(figures.minutes);
    label14_->setText(figures.seconds);
    label19_->setText(figures.speed);
    label17_->setText(t.modeCaption);
    label21_->setText(QString::number(session_->pageNumber()));
    label30_->setText(t.banner);
    // The target box shows only while a test mode is chosen.
    text7_->setVisible(t.mode() != TestMode::None);
}

void ArticleWindow::showPaceBars()
{
    const TestClock &t = session_->clock;
    for (int r = 0; r < 6; ++r) {
        QWidget *b = paceBars_[static_cast<size_t>(r)];
        if (t.paceBarVisible(r)) {
            // The clock gives each bar's width in twips; the x, y and height stay those from
            // buildPage.
            b->setGeometry(pxRect(720, 1365 + 450 * r, t.paceBarWidthTwips(r), 40));
            b->show();
            b->raise();
        } else {
            b->hide();
        }
    }
}

void ArticleWindow::syncTimers()
{
    const TestClock &c = session_->clock;
    // Each timer is started or stopped only when its state differs from the clock's.
    if (c.ticking() != timer1_->isActive())
        c.ticking() ? timer1_->start() : timer1_->stop();
    if (c.pacing()) {
        // The interval is set only when it differs, and start is called only on an idle timer,
        // because QTimer::start restarts a running timer.
        if (timer3_->interval() != c.paceIntervalMs())
            timer3_->setInterval(c.paceIntervalMs());
        if (!timer3_->isActive())
            timer3_->start();
    } else if (timer3_->isActive()) {
        timer3_->stop();
    }
}

// ---- window events ----

void ArticleWindow::afterLayout()
{
    text3_->setFocus();
}

void ArticleWindow::showEvent(QShowEvent *e)
{
    MainFrame::showEvent(e);
    // Back from another window, which may have chosen the English layout: the page types in the
    // edition the settings name, as when the window loaded.
    if (loaded_)
        selectWubiLayout(combo1_, editionSetting(), {});
    text3_->setFocus();
}

bool ArticleWindow::eventFilter(QObject *obj, QEvent *e)
{
    // A click on the library box opens the article menu at the mouse. Returning true keeps the
    // release from the line edit, and the focus goes back to the input box.
    if (obj == text5_ && e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (MenuHost *host = menuHost())
            host->popupArticles(me->globalPosition().toPoint());
        text3_->setFocus();
        return true;
    }
    // The target box takes digits: English while it has the focus, and the layout it found back
    // when it loses it, so that a test mode never leaves the page without Wubi.
    if (obj == text7_ && e->type() == QEvent::FocusIn) {
        // Only the layout found at the first focus-in is kept. An empty value means nothing is
        // stored to restore.
        if (layoutBeforeTarget_.isEmpty())
            layoutBeforeTarget_ = KeyboardLayouts::instance().activeLayout();
        selectEnglishLayout(combo1_, true);
    }
    // The stored layout is put back and cleared, so the next focus-in stores afresh.
    if (obj == text7_ && e->type() == QEvent::FocusOut && !layoutBeforeTarget_.isEmpty()) {
        KeyboardLayouts::instance().activate(layoutBeforeTarget_);
        layoutBeforeTarget_.clear();
    }
    return MainFrame::eventFilter(obj, e);
}

void ArticleWindow::keyPressEvent(QKeyEvent *e)
{
    // The window sees the page keys first, wherever the focus is.
    if (!inCompetition() && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        pageKey(e->key() == Qt::Key_PageDown);
        return;
    }
    MainFrame::keyPressEvent(e);
}

void ArticleWindow::unloadWindow()
{
    if (inCompetition()) {
        // competition_ is nulled so endCompetitionTest can tell, after testEnded returns, that the
        // window has closed.
        competition_->windowClosed();
        competition_ = nullptr;
    } else {
        // The page is stored only outside a competition, so a competition text never replaces the
        // stored reading position.
        settings().write(setting::kArticlePage, QString::number(session_->judge.pageIndex()));
    }
    // The timers and sound stop here, so no tick or sound runs after the window is unloaded.
    timer1_->stop();
    timer3_->stop();
    if (sounds_)
        sounds_->stop();
    hints_->unload();
}

// ---- competition run ----

void ArticleWindow::loadCompetitionRun()
{
    // The rules decide the text, the mode and the target for the whole run.
    const CompetitionRules rules = competition_->rules();
    session_->competition = true;
    banner_->show();
    refreshCaption();
    const articles::CompetitionText ct = articles::competitionText(*library_, rules.textCode, rules.keypadDigits);
    // Timed or fixed quantity only. The TestMode value doubles as the option button's index.
    const int option = static_cast<int>(rules.timed ? TestMode::Timed : TestMode::Quantity);   // its option button
    // Article first, then mode, then target. text7_ shows the target the session kept.
    session_->showArticle(ct.text, ct.startPage);
    session_->chooseMode(option);
    options_[static_cast<size_t>(option)]->setChecked(true);
    session_->targetChanged(rules.target);
    text7_->setText(session_->clock.target);
    // The load-time banner replaces whatever the clock set while the mode and target were applied.
    session_->clock.banner = session_->clock.bannerText(BannerMoment::Load, rules.timed);
    // The rules of a competition hold until its window closes: no other mode, target or text.
    for (QRadioButton *o : options_)
        o->setEnabled(false);
    text7_->setReadOnly(true);
    text7_->setEnabled(false);
    for (QLabel *b : books_)
        b->setEnabled(false);
    text5_->setEnabled(false);
    label26_->setEnabled(false);
}

void ArticleWindow::endCompetitionTest(bool endedByChange)
{
    // The final figures and page are put on screen before the records take them.
    refresh();
    // The result goes to the records once, here, where the test ended.
    competition_->testEnded(this, session_->clock.figures, session_->clock.resultLine());
    if (!competition_)
        return;   // the window was closed while the records were open
    const bool timed = session_->clock.mode() == TestMode::Timed;
    // The next text comes from the competition's next code, with the same keypad digits rule.
    const articles::CompetitionText ct =
        articles::competitionText(*library_, competition_->nextTextCode(), competition_->rules().keypadDigits);
    // The banner is taken from the clock as it stands at the test's end, before the next text is
    // shown. It is set back after, so it tells of the test just ended.
    const QString banner = session_->clock.bannerText(endedByChange ? BannerMoment::EndedByChange : BannerMoment::Tick, timed);
    session_->showArticle(ct.text, ct.startPage);
    session_->clock.afterResult();
    // Emptying runs the change steps only if the box held text, just as a real box would.
    session_->emptyInput();
    session_->clock.afterResult();
    session_->clock.banner = banner;
    refresh();
}

} // namespace kl

namespace kl {

void ArticleWindow::recordTest()
{
    const TestFigures &f = session_->clock.figures;
    progress::FinishedTest record;
    // The duration is the whole seconds shown, times 1000, so it matches the time label rather
    // than the exact elapsed time.
    record.durationMs = f.shownSeconds() * 1000;
    record.total = f.total;
    record.right = f.right;
    record.wrong = f.wrong();
    record.speed = static_cast<double>(f.speed.value_or(0));
    // codeLength and keysPerSecond give hundredths, so dividing by 100 turns, for example, 245
    // into 2.45. A test with no speed records 0.
    record.codeLength = static_cast<double>(codeLength(f)) / 100;
    record.keysPerSecond = static_cast<double>(keysPerSecond(f)) / 100;
    record.corrections = static_cast<int>(f.corrections);
    const TestMode mode = session_->clock.mode();
    // Timed and fixed-quantity tests get their own names, and any other mode is named a
    // fixed-speed test.
    history_->testEnded(record, mode == TestMode::Timed ? QStringLiteral("限时测试")
                                : mode == TestMode::Quantity ? QStringLiteral("定量测试") : QStringLiteral("定速测试"));
}

} // namespace kl
