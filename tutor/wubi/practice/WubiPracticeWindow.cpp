#include "WubiPracticeWindow.h"

#include "Audio.h"
#include "FrameArt.h"
#include "HistoryRecorder.h"
#include "KeyboardLayouts.h"
#include "MistakeDrill.h"
#include "Messages.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "WubiInput.h"
#include "WubiStatusMark.h"
#include "HollowChecker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kl {

using namespace lessons;

namespace {

const QColor kTabYellow(255, 226, 80);
const QColor kTabRed(255, 72, 56);

// Tab lefts (twips in the tab bar).
constexpr std::array<int, 6> kTabLeft{765, 2480, 4210, 5940, 7670, 9385};
// Sub-option bars: left, width; markers: left.
constexpr std::array<int, 4> kBarLeft{2580, 4560, 5760, 8280};
constexpr std::array<int, 4> kBarWidth{4355, 3875, 4815, 2910};
constexpr std::array<int, 4> kMarkerLeft{4680, 6420, 8160, 9885};

// A picture box that paints a fixed pixmap.
class PixmapBox : public QWidget {
public:
    using QWidget::QWidget;
    void setPixmap(const QPixmap &pm)
    {
        pm_ = pm;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, pm_);
    }

private:
    QPixmap pm_;
};

QFont uiFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace

WubiPracticeWindow::WubiPracticeWindow(progress::HistoryRecorder *history, QWidget *parent)
    : MainFrame(kWubiPractice, Body::Panel, QStringLiteral("\\03.htm"), QStringLiteral("Picture12"), parent)
{
    player_ = createSoundPlayer();
    engine_ = std::make_unique<LessonEngine>(settings(), static_cast<LessonEnvironment &>(*this),
                                             clockRandom(SteadyClock::instance()));
    buildControls();
    buildHistoryControls(history);

    // Opening the window: pictures and layout list of the edition, then the saved group.
    combo1_ = buildLayoutList();
    const Edition e = wubi::editionFromSetting(editionSetting());
    radicalSheet_ = radicalStripSheet(e);
    iconSheet_ = radicalIconSheet(e);
    picture7_->setEdition(e);
    // Hollow mode paints the glyph images into the strip canvas and fills them letter by letter.
    engine_->setHollowMode(std::make_unique<HollowChecker>(
        e, QString(), [this]() -> QImage & { return strip_->canvasImage(); }, [this] { strip_->update(); }));
    engine_->load();
    sync();
}

WubiPracticeWindow::~WubiPracticeWindow() = default;

void WubiPracticeWindow::buildControls()
{
    QWidget *panel = this->panel();
    // Created in this order, as later controls lie over earlier ones.
    buildTabBar(panel);
    buildStripAndHintLine(panel);
    buildChoicesAndButtons();
    buildAnswerBox(panel);
    buildKeyboardAndPager(panel);
}

void WubiPracticeWindow::buildTabBar(QWidget *panel)
{
    // Tab bar with its ring, tabs, sub-option bars and markers.
    auto *bar = new PixmapBox(panel);
    picture1_ = bar;
    bar->setObjectName(QStringLiteral("Picture1"));
    bar->setGeometry(pxRect(465, 120, 11415, 1650));
    bar->setPixmap(tabBarBackground(bar->size()));
    bar->setMouseTracking(true);
    bar->installEventFilter(this);

    ring_ = new QLabel(bar);
    ring_->setObjectName(QStringLiteral("Image1"));
    ring_->setGeometry(pxRect(ringLeft(0), 225, 780, 780));
    ring_->setPixmap(tabRing(ring_->size()));
    ring_->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int i = 0; i < GroupCount; ++i) {
        auto *l = new QLabel(QStringLiteral("\n") + lessons::tabCaption(i), bar);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setGeometry(pxRect(kTabLeft[static_cast<size_t>(i)], 240, 990, 900));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(uiFont(16, true));
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        tabs_[static_cast<size_t>(i)] = l;
    }

    for (int b = 0; b < 4; ++b)
        buildOptionBar(bar, b);
}

// Sub-option bar b (groups 2 … 5) and its gold marker.
void WubiPracticeWindow::buildOptionBar(QWidget *bar, int b)
{
    auto *box = new QWidget(bar);
    box->setObjectName(QStringLiteral("Picture2_%1").arg(b));
    box->setGeometry(pxRect(kBarLeft[static_cast<size_t>(b)], 1260, kBarWidth[static_cast<size_t>(b)], 360));
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    box->setPalette(pal);
    auto *group = new QButtonGroup(box);
    const QStringList caps = optionCaptions(b);
    const int step = b == 3 ? 930 : kBarWidth[static_cast<size_t>(b)] / static_cast<int>(caps.size());
    for (int i = 0; i < caps.size(); ++i) {
        const int left = b == 3 && i == 3 ? 3120 : i * step;
        auto *o = new QRadioButton(caps[i], box);
        o->setObjectName(QStringLiteral("Option%1_%2").arg(b + 1).arg(i));
        o->setFont(uiFont(12));
        o->setCursor(Qt::PointingHandCursor);
        o->setStyleSheet(QStringLiteral("QRadioButton { color: #d00000; background: white; }"));
        // "多字词" lies past the end of its bar, as designed: never seen, never chosen.
        o->setGeometry(px(left) + 2, 2, px(step) - 2, px(360) - 4);
        group->addButton(o, i);
        options_[static_cast<size_t>(b)].append(o);
        connect(o, &QRadioButton::clicked, this, [this, b, i] {
            engine_->optionClicked(b, i);
            afterEvent();
        });
    }
    bars_[static_cast<size_t>(b)] = box;

    auto *m = new QLabel(bar);
    m->setObjectName(QStringLiteral("Label2_%1").arg(b));
    m->setGeometry(pxRect(kMarkerLeft[static_cast<size_t>(b)], 1170, 60, 210));
    m->setAutoFillBackground(true);
    QPalette mp = m->palette();
    mp.setColor(QPalette::Window, art::kGold);
    m->setPalette(mp);
    markers_[static_cast<size_t>(b)] = m;
}

// The method or rule line, the practice strip, and the hint line with its radical icons.
void WubiPracticeWindow::buildStripAndHintLine(QWidget *panel)
{
    label7_ = new QLabel(panel);
    label7_->setObjectName(QStringLiteral("Label7"));
    label7_->move(px(585), px(1920) - 4);
    label7_->setFont(uiFont(13));
    setTextColour(label7_, art::kJadeDark);

    strip_ = new StripView(panel);
    strip_->setObjectName(QStringLiteral("Picture20"));
    strip_->setGeometry(pxRect(360, 2160, 11520, 1650));
    strip_->setEngine(engine_.get());

    picture6_ = new QWidget(panel);
    picture6_->setObjectName(QStringLiteral("Picture6"));
    picture6_->setGeometry(pxRect(585, 4080, 11175, 300));

    label5_ = new QLabel(QStringLiteral("⊙练习方法："), picture6_);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->move(0, px(60) - 2);
    label5_->setFont(uiFont(13, true));
    setTextColour(label5_, QColor(150, 20, 20));

    label6_ = new QLabel(QStringLiteral("▲字根拆分："), picture6_);
    label6_->setObjectName(QStringLiteral("Label6"));
    label6_->move(px(2160), px(60) - 2);
    label6_->setFont(uiFont(13));
    setTextColour(label6_, art::kJadeDark);
    label6_->hide();

    for (int i = 0; i < 4; ++i) {
        auto *icon = new QLabel(picture6_);
        icon->setObjectName(QStringLiteral("Image7_%1").arg(i));
        // The icons stand side by side, each 20 pixels, so that the fourth ends before the answer box.
        icon->setGeometry(px(3360) + 21 * i, 0, 20, 20);
        icon->setScaledContents(true);
        icon->hide();
        icons_[static_cast<size_t>(i)] = icon;
    }
}

// The check boxes and buttons on the hint line.
void WubiPracticeWindow::buildChoicesAndButtons()
{
    auto makeCheck = [&](const char *name, const QString &text, int x, int w) {
        auto *c = new QCheckBox(text, picture6_);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(pxRect(x, 45, w, 255));
        c->setFont(uiFont(12));
        setTextColour(c, art::kJadeDark);
        return c;
    };
    check2_ = makeCheck("Check2", QStringLiteral("空心字模式"), 6840, 1335);
    check1_ = makeCheck("Check1", QStringLiteral("教学提示[F1]"), 8160, 1455);
    check3_ = makeCheck("Check3", QStringLiteral("随机"), 9600, 735);
    connect(check1_, &QCheckBox::clicked, this, [this](bool on) {
        engine_->setTeachingHints(on);
        afterEvent();
    });
    connect(check2_, &QCheckBox::clicked, this, [this](bool on) {
        engine_->setHollowChosen(on);
        afterEvent();
    });
    connect(check3_, &QCheckBox::clicked, this, [this](bool on) {
        engine_->setRandomOrder(on);
        afterEvent();
    });

    command2_ = new QPushButton(QStringLiteral("跳过"), picture6_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(pxRect(10440, 30, 660, 270));
    command2_->setFont(uiFont(12));
    command2_->setFocusPolicy(Qt::NoFocus);
    connect(command2_, &QPushButton::clicked, this, [this] {
        engine_->skipItem();
        afterEvent();
        focusAnswerBox();
    });

    command1_ = new QPushButton(QStringLiteral("答案提示(F1)"), picture6_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(pxRect(4440, 0, 375, 300));
    command1_->hide(); // reached through F1
    connect(command1_, &QPushButton::pressed, this, [this] { engine_->hintButtonPressed(); });
    connect(command1_, &QPushButton::clicked, this, [this] {
        engine_->showAnswerHint();
        afterEvent();
    });
}

void WubiPracticeWindow::buildAnswerBox(QWidget *panel)
{
    text1_ = new QLineEdit(panel);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(pxRect(5280, 3900, 1935, 495));
    QFont tf(QStringLiteral("AR PL UKai CN"));
    tf.setPixelSize(24); // 18 pt
    tf.setBold(true);
    text1_->setFont(tf);
    text1_->setAlignment(Qt::AlignCenter);
    text1_->setStyleSheet(QStringLiteral("QLineEdit { background: #c0ffff; border: 1px solid #6a9a96; }"));
    text1_->setContextMenuPolicy(Qt::NoContextMenu);
    attachWubiInput(text1_);
    text1_->installEventFilter(this); // after the input method, so that F1 and lesson keys come first
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString &t) {
        engine_->answerEdited(t);
        afterEvent();
    });
    text1_->raise();
    // Which input the answer box gets, just right of it.
    auto *mark = new WubiStatusMark(text1_->parentWidget());
    mark->move(text1_->geometry().right() + 4, text1_->geometry().top());
    mark->raise();
}

// The keyboard picture and the strip pager's timer.
void WubiPracticeWindow::buildKeyboardAndPager(QWidget *panel)
{
    picture7_ = new KeyboardPicture(panel);
    picture7_->setObjectName(QStringLiteral("Picture7"));
    picture7_->setGeometry(pxRect(555, 4440, 11160, 3690));
    picture7_->setEngine(engine_.get());
    picture7_->changed = [this] { afterEvent(); };

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(1);
    connect(timer1_, &QTimer::timeout, this, [this] {
        engine_->tickPager();
        sync();
    });
}

void WubiPracticeWindow::afterEvent()
{
    sync();
    // The pager only has work after the bracket moved, so one tick per event does what a
    // free-running 1 ms timer would, without keeping the processor busy.
    if (engine_->pagerEnabled() && !timer1_->isActive())
        timer1_->start();
}

void WubiPracticeWindow::sync()
{
    drillButton_->setChecked(engine_->mistakeDrill());
    const LessonEngine &e = *engine_;
    for (int i = 0; i < GroupCount; ++i)
        setTextColour(tabs_[static_cast<size_t>(i)], i == e.group() ? kTabRed : kTabYellow);
    ring_->move(px(e.ringLeftTwips()), ring_->y());
    for (int b = 0; b < 4; ++b) {
        const bool shown = e.visibleBar() == b;
        bars_[static_cast<size_t>(b)]->setVisible(shown);
        markers_[static_cast<size_t>(b)]->setVisible(shown);
        const int chosen = e.option(b);
        const auto &list = options_[static_cast<size_t>(b)];
        if (chosen >= 0 && chosen < list.size() && !list[chosen]->isChecked())
            list[chosen]->setChecked(true);
    }

    const HintView &h = e.hint();
    label7_->setText(h.ruleLine);
    label7_->adjustSize();
    label7_->setVisible(h.ruleLineVisible);
    label5_->setText(h.hintLine);
    label5_->adjustSize();
    label5_->setVisible(h.hintLineVisible);
    label6_->adjustSize();
    label6_->setVisible(h.splitCaptionVisible);
    for (int i = 0; i < 4; ++i) {
        QLabel *icon = icons_[static_cast<size_t>(i)];
        const int cell = h.icons[static_cast<size_t>(i)];
        if (cell != iconCells_[static_cast<size_t>(i)]) {
            iconCells_[static_cast<size_t>(i)] = cell;
            icon->setPixmap(cell >= 0 ? QPixmap::fromImage(iconSheet_.cell(cell)) : QPixmap());
        }
        icon->setVisible(cell >= 0);
    }

    for (auto [box, on] : {std::pair{check1_, e.teachingHints()}, std::pair{check2_, e.hollowChosen()}, std::pair{check3_, e.randomOrder()}})
        if (box->isChecked() != on)
            box->setChecked(on);
    check2_->setVisible(e.hollowChoiceVisible());

    if (text1_->text() != e.answerText()) {
        const QSignalBlocker block(text1_);
        text1_->setText(e.answerText());
    }
    strip_->update();
    picture7_->update();
}

bool WubiPracticeWindow::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == text1_ && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        bool used = false;
        if (k->key() == Qt::Key_F1) {
            engine_->showAnswerHint();
            used = true;
        } else if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            used = engine_->letterKeyDown(static_cast<char>('A' + (k->key() - Qt::Key_A)));
        }
        if (used)
            afterEvent();
        return used;
    }
    if (obj == picture1_ && ev->type() == QEvent::MouseMove) {
        engine_->tabBarHovered();
        afterEvent();
        return false;
    }
    for (int i = 0; i < GroupCount; ++i) {
        if (obj != tabs_[static_cast<size_t>(i)])
            continue;
        switch (ev->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            engine_->tabHovered(i);
            afterEvent();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(ev)->button() == Qt::LeftButton)
                engine_->tabPressed(i);
            break;
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(ev);
            if (m->button() == Qt::LeftButton && tabs_[static_cast<size_t>(i)]->rect().contains(m->position().toPoint())) {
                engine_->tabClicked(i);
                afterEvent();
            }
            break;
        }
        default: break;
        }
        return false;
    }
    return MainFrame::eventFilter(obj, ev);
}

void WubiPracticeWindow::unloadWindow()
{
    history_->finish();
    timer1_->stop();
    if (player_)
        player_->stop();
}

void WubiPracticeWindow::afterLayout()
{
    // The window opens with the focus in the answer box, where every lesson is answered.
    focusAnswerBox();
}

// --- LessonEnvironment -----------------------------------------------------------------------

void WubiPracticeWindow::playSound(const QString &file)
{
    if (player_)
        player_->playSound(programFile(file));
}

void WubiPracticeWindow::selectEnglishLayout()
{
    kl::selectEnglishLayout(combo1_);
}

void WubiPracticeWindow::selectWubiIme()
{
    QString message;
    const auto index = findWubiIme(combo1_, engine_->edition(), &message);
    if (index)
        KeyboardLayouts::instance().activate(combo1_[*index]);
    else
        showMessage(kImeMessageTitle, message, MessageIcon::Information, this);
}

void WubiPracticeWindow::clearCanvas()
{
    if (strip_)
        strip_->clearCanvas();
}

void WubiPracticeWindow::paintRadicalStrip(const QList<StripPicture> &pictures)
{
    if (strip_)
        strip_->paintPictures(pictures, radicalSheet_);
}

void WubiPracticeWindow::focusAnswerBox()
{
    if (text1_)
        text1_->setFocus(Qt::OtherFocusReason);
}

} // namespace kl

// --- learner's history and mistake drill ---------------------------------------------------

namespace kl {

void WubiPracticeWindow::buildHistoryControls(progress::HistoryRecorder *history)
{
    history_ = std::make_unique<progress::PracticeRecorder>(QStringLiteral("五笔练习"));
    history_->setSink(progress::sessionSink(history));
    engine_->setMistakeSource([recorder = QPointer<progress::HistoryRecorder>(history)](int count) {
        QString path = progress::HistoryStore::defaultPath();
        if (progress::HistoryRecorder *r = recorder.data()) {
            r->flush(); // the answers of the strip just typed count too
            path = r->path();
        }
        const Edition e = wubi::editionFromSetting(
            editionSetting());
        static const QString codes = wubi::loadCharCodeTable(e);
        auto random = clockRandom(SteadyClock::instance());
        return progress::mistakeDrillHanzi(path, codes, count, random);
    });
    drillButton_ = new QPushButton(QStringLiteral("练错字"), panel());
    drillButton_->setObjectName(QStringLiteral("mistakeDrill"));
    drillButton_->setToolTip(QStringLiteral("从你最常打错的汉字和字根中出题；连续打对%1次的字不再出现").arg(progress::kDropAfter));
    drillButton_->setGeometry(pxRect(10560, 1860, 1200, 285));
    drillButton_->setFont(uiFont(12, true));
    drillButton_->setFocusPolicy(Qt::NoFocus);
    drillButton_->setCheckable(true);
    drillButton_->setStyleSheet(QStringLiteral("QPushButton { color: #b00000; }"
                                               " QPushButton:checked { background: #ffe2a0; }"));
    connect(drillButton_, &QPushButton::clicked, this, [this] { startMistakeDrill(); });
}

void WubiPracticeWindow::startMistakeDrill()
{
    history_->finish();
    if (!engine_->startMistakeDrill())
        showMessage(QStringLiteral("练错字"),
                    QStringLiteral("还没有需要复习的错字。\n在单字、词组练习或文章中打错的字会记录下来，之后就能在这里专门练习。"));
    afterEvent();
    focusAnswerBox();
}

QString WubiPracticeWindow::lessonName() const
{
    const LessonEngine &e = *engine_;
    if (e.mistakeDrill())
        return QStringLiteral("练错字");
    QString name = lessons::tabCaption(e.group()).simplified().remove(QLatin1Char(' '));
    if (e.visibleBar() >= 0) {
        const QStringList caps = optionCaptions(e.visibleBar());
        const int o = e.option(e.visibleBar());
        if (o >= 0 && o < caps.size())
            name += QStringLiteral("·") + caps[o];
    }
    return name;
}

void WubiPracticeWindow::answerJudged(const QString &item, int expectedKey, bool right)
{
    history_->answer(lessonName(), item, expectedKey, right);
}

void WubiPracticeWindow::stripFinished()
{
    history_->finish();
}

void WubiPracticeWindow::hideEvent(QHideEvent *e)
{
    history_->finish();
    MainFrame::hideEvent(e);
}

} // namespace kl
