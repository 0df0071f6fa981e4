#include "EnglishTestWindow.h"

#include "Audio.h"
#include "HistoryRecorder.h"
#include "KeyboardLayouts.h"
#include "Paths.h"
#include "TestSummaryDialog.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTimer>

namespace kl {

using drills::EnglishPage;

namespace {

const QString kMono = QStringLiteral("WenQuanYi Micro Hei Mono");

QString colourOf(EnglishPage::Mark m)
{
    switch (m) {
    case EnglishPage::Mark::Right:
        return QStringLiteral("#0000ff");
    case EnglishPage::Mark::Wrong:
        return QStringLiteral("#ff0000");
    case EnglishPage::Mark::Untyped:
        break;
    }
    return QStringLiteral("#009600");
}

bool isEditingKey(const QKeyEvent *e)
{
    // only typing at the end and Backspace change a line: the judging reads its last character
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
}

// The largest pixel size, up to 22 pt, at which a line of 46 bold characters fits `width` and
// one line of text fits `height`.
int fittingPixelSize(int width, int height)
{
    for (int size = 29; size > 10; --size) {
        QFont f(kMono);
        f.setPixelSize(size);
        f.setBold(true);
        const QFontMetricsF fm(f);
        if (fm.horizontalAdvance(QString(EnglishPage::kLineChars, QLatin1Char('W'))) <= width && fm.height() <= height)
            return size;
    }
    return 10;
}

} // namespace

EnglishTestWindow::EnglishTestWindow(progress::HistoryRecorder *history, QWidget *parent)
    : MainFrame(kEnglishTest, Body::Panel, QStringLiteral("\\02.htm"), QStringLiteral("Picture3"), parent),
      page_(drills::englishPassage()), history_(progress::sessionSink(history))
{
    buildPanel();
    sound_ = createSoundPlayer();
    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    connect(clockTimer_, &QTimer::timeout, this, &EnglishTestWindow::timer1Tick);

    page_.open(QRandomGenerator::global()->generateDouble());
    renderPage();
    layoutList_ = buildLayoutList();
    selectEnglishLayout(layoutList_);
}

EnglishTestWindow::~EnglishTestWindow() = default;

void EnglishTestWindow::buildPanel()
{
    QWidget *p = panel();
    p->installEventFilter(this);
    buildClockAndSwitches(p);
    buildPageFrame(p);
    // the lines use a monospaced face so that each typed character sits under its model; the
    // designed 22 pt is the largest size tried, smaller when 46 characters would not fit the line
    const int linePx = fittingPixelSize(px(11100) - 6, px(480) + 1);
    for (int i = 0; i < EnglishPage::kLines; ++i) {
        models_[static_cast<size_t>(i)] = buildModelLine(p, i, linePx);
        inputs_[static_cast<size_t>(i)] = buildInputLine(p, i, linePx);
    }
}

void EnglishTestWindow::buildClockAndSwitches(QWidget *p)
{
    clock_ = new QLabel(EnglishPage::clockText(0, 0), p);
    clock_->setObjectName(QStringLiteral("Label1"));
    clock_->move(px(600), px(240));
    clock_->setAttribute(Qt::WA_TranslucentBackground);
    QFont clockFont(QStringLiteral("WenQuanYi Micro Hei"));
    clockFont.setPixelSize(14);
    clockFont.setBold(true);
    clock_->setFont(clockFont);
    clock_->setStyleSheet(QStringLiteral("color: rgb(11, 71, 68);"));
    clock_->adjustSize();

    soundBox_ = new QCheckBox(QStringLiteral("声音"), p);
    soundBox_->setObjectName(QStringLiteral("Check2"));
    soundBox_->setGeometry(pxRect(9240, 210, 855, 255));
    soundBox_->setChecked(true);
    readAloudBox_ = new QCheckBox(QStringLiteral("朗读当前字母"), p);
    readAloudBox_->setObjectName(QStringLiteral("Check1"));
    readAloudBox_->setGeometry(pxRect(10290, 210, 1455, 255));
    readAloudBox_->setChecked(false);
    for (QCheckBox *c : {readAloudBox_, soundBox_}) {
        c->setFocusPolicy(Qt::NoFocus);
        connect(c, &QCheckBox::clicked, this, [this] { focusLine(page_.currentLine()); });
    }
    connect(readAloudBox_, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) {
            readAloud();
        } else {
            voice_ = newVoice(); // a fresh voice that says nothing stops the reading
        }
    });
}

void EnglishTestWindow::buildPageFrame(QWidget *p)
{
    auto *frame = new QLabel(p);
    frame->setObjectName(QStringLiteral("Label3"));
    frame->setGeometry(pxRect(450, 480, 11325, 7575));
    // The white of the page is the frame's: the lines themselves are transparent, because each
    // line's box overlaps the next one and an opaque box would cut the tails of g, y, p.
    frame->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(128, 128, 128); background: white; }"));
    auto *rule = new QLabel(p);
    rule->setObjectName(QStringLiteral("Label2"));
    rule->setGeometry(pxRect(600, 480, 11055, 60));
    rule->setAutoFillBackground(true);
    rule->setStyleSheet(QStringLiteral("QLabel { background: rgb(64, 64, 64); }"));
}

QLabel *EnglishTestWindow::buildModelLine(QWidget *p, int i, int linePx)
{
    QFont modelFont(kMono);
    modelFont.setPixelSize(linePx);
    modelFont.setBold(true);
    auto *model = new QLabel(p);
    model->setObjectName(QStringLiteral("RichTextBox1_%1").arg(i));
    // taller than designed, so that the text's own margins leave the descenders inside it
    model->setGeometry(pxRect(585, 510 + 900 * i, 11100, 600));
    model->setFont(modelFont);
    model->setTextFormat(Qt::RichText);
    // the input lines start their text 2 px in; the model does the same
    model->setContentsMargins(2, 0, 0, 0);
    model->setIndent(0);
    model->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model->setAttribute(Qt::WA_TransparentForMouseEvents);
    model->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    return model;
}

QLineEdit *EnglishTestWindow::buildInputLine(QWidget *p, int i, int linePx)
{
    QFont inputFont(kMono);
    inputFont.setPixelSize(linePx);
    inputFont.setBold(true);
    inputFont.setUnderline(true);
    auto *input = new QLineEdit(p);
    input->setObjectName(QStringLiteral("Text1_%1").arg(i));
    input->setGeometry(pxRect(585, 930 + 900 * i, 11100, i == 7 ? 585 : 600));
    input->setFont(inputFont);
    input->setFrame(false);
    input->setTextMargins(0, 0, 0, 0);
    input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: rgb(0, 0, 255); padding: 0px; border: none; }"));
    input->setMaxLength(EnglishPage::kLineChars);
    input->setContextMenuPolicy(Qt::NoContextMenu);
    input->setDragEnabled(false);
    input->setAcceptDrops(false);
    input->installEventFilter(this);
    // the caret stays at the end: characters are judged by their place in the line
    connect(input, &QLineEdit::cursorPositionChanged, this, [input](int, int) {
        if (input->cursorPosition() != input->text().size())
            input->setCursorPosition(static_cast<int>(input->text().size()));
    });
    connect(input, &QLineEdit::selectionChanged, this, [input] {
        if (input->hasSelectedText())
            input->deselect();
    });
    connect(input, &QLineEdit::textChanged, this, [this, i](const QString &t) { lineChanged(i, t); });
    return input;
}

void EnglishTestWindow::renderLine(int i)
{
    const QString line = page_.modelLine(i);
    QString html;
    QString run;
    QString runColour;
    auto flush = [&] {
        if (!run.isEmpty())
            html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(runColour, run);
        run.clear();
    };
    for (int c = 0; c < line.size(); ++c) {
        const QString colour = colourOf(page_.mark(i, c));
        if (colour != runColour) {
            flush();
            runColour = colour;
        }
        const QChar ch = line.at(c);
        run += ch == QLatin1Char(' ') ? QStringLiteral("&nbsp;") : QString(ch).toHtmlEscaped();
    }
    flush();
    models_[static_cast<size_t>(i)]->setText(html);
}

void EnglishTestWindow::renderPage()
{
    for (int i = 0; i < EnglishPage::kLines; ++i)
        renderLine(i);
}

void EnglishTestWindow::emptyInputs()
{
    for (QLineEdit *in : inputs_) {
        const QSignalBlocker block(in);
        in->clear();
    }
}

void EnglishTestWindow::focusLine(int i)
{
    if (i < 0 || i >= EnglishPage::kLines)
        return;
    QLineEdit *in = inputs_[static_cast<size_t>(i)];
    in->setFocus(Qt::OtherFocusReason);
    in->setCursorPosition(static_cast<int>(in->text().size()));
}

bool EnglishTestWindow::clockRunning() const
{
    return clockTimer_->isActive();
}

void EnglishTestWindow::timer1Tick()
{
    page_.tick();
    clock_->setText(page_.clockText());
    clock_->adjustSize();
}

bool EnglishTestWindow::lineKeyDown(int i, QKeyEvent *e)
{
    QLineEdit *in = inputs_[static_cast<size_t>(i)];
    const EnglishPage::KeyResult r = page_.keyDown(i, e->key(), in->text());
    if (r.clockStarted)
        clockTimer_->start(1000);
    if (r.clockStopped)
        clockTimer_->stop();
    if (r.newPage) {
        renderPage();
        emptyInputs();
    }
    if (r.focusLine >= 0)
        focusLine(r.focusLine);
    if (e->key() == Qt::Key_Down || (e->key() == Qt::Key_Backspace && in->text().isEmpty()))
        return true;
    if (isEditingKey(e))
        return true;
    return false;
}

void EnglishTestWindow::lineChanged(int i, const QString &text)
{
    const EnglishPage::ChangeResult r = page_.change(i, text, soundBox_->isChecked(), readAloudBox_->isChecked());
    renderLine(i);
    if (!r.sound.isEmpty())
        sound_->playSound(programFile(r.sound));
    if (r.readOut)
        readAloud();
    if (r.clockStopped)
        clockTimer_->stop();
    if (r.focusLine >= 0)
        focusLine(r.focusLine);
    if (r.pageDone) {
        recordPage();
        // the finished page stays in view behind the summary; the next one follows its closing
        TestSummaryDialog::showSummary(r.summary, this);
        clockTimer_->stop();
        page_.finishPage();
        renderPage();
        emptyInputs();
        focusLine(0);
    }
}

void EnglishTestWindow::readAloud()
{
    voice_ = newVoice();
    if (voice_)
        voice_->speak(page_.readOutChar());
}

bool EnglishTestWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        for (int i = 0; i < EnglishPage::kLines; ++i)
            if (obj == inputs_[static_cast<size_t>(i)])
                return lineKeyDown(i, static_cast<QKeyEvent *>(e));
    }
    if (obj == panel() && e->type() == QEvent::MouseButtonPress) {
        // a click on the panel or a model line sends the focus back to the line being typed
        focusLine(page_.currentLine());
        return false;
    }
    return MainFrame::eventFilter(obj, e);
}

void EnglishTestWindow::showEvent(QShowEvent *e)
{
    MainFrame::showEvent(e);
    focusLine(0);
}

void EnglishTestWindow::unloadWindow()
{
    clockTimer_->stop();
    voice_.reset();
}

} // namespace kl

namespace kl {

void EnglishTestWindow::recordPage()
{
    QList<QPair<QChar, bool>> typed;
    for (int line = 0; line < drills::EnglishPage::kLines; ++line) {
        const QString model = page_.modelLine(line);
        for (int col = 0; col < model.size(); ++col) {
            const auto m = page_.mark(line, col);
            if (m != drills::EnglishPage::Mark::Untyped)
                typed.append({model.at(col), m == drills::EnglishPage::Mark::Right});
        }
    }
    progress::recordKeyPage(history_, QStringLiteral("英文打字"), QStringLiteral("英文短文"), typed,
                            page_.correctCount(), drills::EnglishPage::kPageChars, (page_.minutes() * 60 + page_.seconds()) * 1000LL);
}

} // namespace kl
