#include "FingeringDrillWindow.h"

#include "Audio.h"
#include "DrillArt.h"
#include "HistoryRecorder.h"
#include "MenuHost.h"
#include "KeyboardLayouts.h"
#include "MusicMenu.h"
#include "Paths.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

namespace kl {

using namespace drills;

// Shows one frame of the hands animation out of the strip of 27 frames in the program folder
// ("\qelmo.dll", a PNG strip made at build time); without that file the frames are drawn here.
class HandsView : public QWidget {
public:
    explicit HandsView(QWidget *parent) : QWidget(parent)
    {
        QImage strip(programFile(QStringLiteral("\\qelmo.dll")), "PNG");
        if (strip.isNull() || strip.width() != kHandsFrameSize.width() * kHandsFrames || strip.height() != kHandsFrameSize.height())
            strip = drawHandsStrip();
        strip_ = QPixmap::fromImage(strip);
    }
    void gotoFrame(int frame)
    {
        if (frame < 0 || frame >= kHandsFrames || frame == frame_)
            return;
        frame_ = frame;
        update();
    }
    int frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int w = kHandsFrameSize.width();
        p.drawPixmap(rect(), strip_, QRect(frame_ * w, 0, w, kHandsFrameSize.height()));
    }

private:
    QPixmap strip_;
    int frame_ = 0;
};

namespace {

QWidget *pictureBox(QWidget *parent, const QString &name, const QRect &geometry, const QImage &image = QImage())
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    if (!image.isNull()) {
        l->setPixmap(QPixmap::fromImage(image));
        l->setScaledContents(true);
    }
    return l;
}

} // namespace

FingeringDrillWindow::FingeringDrillWindow(progress::HistoryRecorder *history, QWidget *parent)
    : MainFrame(kFingeringDrill, Body::Panel, QStringLiteral("\\01.htm"), QStringLiteral("Picture3"), parent),
      drill_([] { return QRandomGenerator::global()->generateDouble(); })
{
    history_.setSink(progress::sessionSink(history));
    // the window previews every key: the keys come here, not to the controls
    setFocusPolicy(Qt::StrongFocus);
    buildPanel();
    sound_ = createSoundPlayer();

    flipTimer_ = new QTimer(this);
    restTimer_ = new QTimer(this);
    rereadTimer_ = new QTimer(this);
    flipTimer_->setObjectName(QStringLiteral("Timer1"));
    restTimer_->setObjectName(QStringLiteral("Timer2"));
    rereadTimer_->setObjectName(QStringLiteral("Timer3"));
    rereadTimer_->setInterval(1000);
    connect(flipTimer_, &QTimer::timeout, this, &FingeringDrillWindow::timer1Tick);
    connect(restTimer_, &QTimer::timeout, this, &FingeringDrillWindow::timer2Tick);
    connect(rereadTimer_, &QTimer::timeout, this, &FingeringDrillWindow::timer3Tick);

    drill_.open();
    showMark();
    hands_->gotoFrame(0);
    cycle_.open();
    syncTimers();
    layoutList_ = buildLayoutList();
    selectEnglishLayout(layoutList_);
    if (readAloudBox_->isChecked())
        startReading();
}

FingeringDrillWindow::~FingeringDrillWindow() = default;

void FingeringDrillWindow::buildPanel()
{
    QWidget *p = panel();

    readAloudBox_ = new QCheckBox(QStringLiteral("朗读当前字母"), p);
    readAloudBox_->setObjectName(QStringLiteral("Check1"));
    readAloudBox_->setGeometry(pxRect(810, 480, 1515, 255));
    readAloudBox_->setChecked(true);
    readAloudBox_->setFocusPolicy(Qt::NoFocus);
    readAloudBox_->setAutoFillBackground(true);
    readAloudBox_->setStyleSheet(QStringLiteral("QCheckBox { background: white; color: rgb(0, 192, 0); }"));
    connect(readAloudBox_, &QCheckBox::clicked, this, &FingeringDrillWindow::check1Clicked);

    // keyboard: the picture (taller than its panel, its top hidden) and the 26 letter marks
    auto *keyboard = new QWidget(p);
    keyboard->setObjectName(QStringLiteral("Picture2_1"));
    keyboard->setGeometry(pxRect(810, 720, 10635, 3180));
    const QRect imageRect = pxRect(0, -810, 10635, 3930);
    QImage kb(imageRect.size(), QImage::Format_ARGB32_Premultiplied);
    kb.fill(Qt::transparent);
    {
        QPainter painter(&kb);
        painter.drawImage(0, -imageRect.y(), drawKeyboard(keyboard->size()));
    }
    pictureBox(keyboard, QStringLiteral("Image1"), imageRect, kb);

    QFont markFont(QStringLiteral("WenQuanYi Micro Hei"));
    markFont.setPixelSize(24); // 18 pt
    markFont.setBold(true);
    for (int i = 0; i < 26; ++i) {
        auto *mark = new QLabel(QString(QChar(0xFF21 + i)), keyboard);
        mark->setObjectName(QStringLiteral("Label1_%1").arg(i));
        const QPoint pos = letterMarkTwips(i);
        mark->setGeometry(pxRect(pos.x(), pos.y(), kMarkWidthTwips, kMarkHeightTwips));
        mark->setAlignment(Qt::AlignCenter);
        mark->setFont(markFont);
        mark->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 0, 0); color: rgb(255, 255, 128); border: 1px solid rgb(120, 0, 0); }"));
        mark->setVisible(i == 0);
        marks_[static_cast<size_t>(i)] = mark;
    }

    // hands: the animation and the two small panels over its bottom corners
    auto *handsBox = new QWidget(p);
    handsBox->setObjectName(QStringLiteral("Picture2_2"));
    handsBox->setGeometry(pxRect(810, 4200, 10635, 3570));
    hands_ = new HandsView(handsBox);
    hands_->setObjectName(QStringLiteral("ShockwaveFlash1"));
    hands_->setGeometry(0, 0, handsBox->width(), handsBox->height());
    // the two small corner panels masked the edges of a movie; our frames have no such edges,
    // so they stay in place but hidden
    for (int i = 0; i < 2; ++i) {
        auto *cover = new QWidget(handsBox);
        cover->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        cover->setGeometry(pxRect(i == 0 ? -240 : 10440, 3165, 495, 975));
        cover->setAutoFillBackground(true);
        QPalette cp = cover->palette();
        cp.setColor(QPalette::Window, QColor(255, 224, 192));
        cover->setPalette(cp);
        cover->hide();
    }

    const QRect stripRect = pxRect(720, 7560, 11055, 375);
    pictureBox(p, QStringLiteral("Picture4"), stripRect, drawLegendStrip(stripRect.size()));
}

void FingeringDrillWindow::showMark()
{
    for (int i = 0; i < 26; ++i)
        marks_[static_cast<size_t>(i)]->setVisible(i == drill_.currentLetter());
}

int FingeringDrillWindow::shownFrame() const
{
    return hands_->frame();
}

void FingeringDrillWindow::windowKeyDown(int keyCode)
{
    // Letter keys report their capital's code (Qt::Key_A … Qt::Key_Z, the codes of the designed
    // window's key events) whatever Shift and Caps Lock say.
    const int letter = keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z ? keyCode - Qt::Key_A
                                                                      : drills::FingeringDrill::kNotALetter;
    const int expected = drill_.currentLetter();
    const bool right = drill_.press(letter);
    if (letter != drills::FingeringDrill::kNotALetter)
        history_.answer(QStringLiteral("字母键位"), QString(), expected, right);
    if (right) {
        showMark();
        sound_->playSound(programFile(QStringLiteral("\\zflxright.WAV")));
    }
}

void FingeringDrillWindow::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    windowKeyDown(key >= 0 && key <= 0xFFFF ? key : 0);
    e->accept();
}

void FingeringDrillWindow::syncTimers()
{
    if (cycle_.flipClockRunning()) {
        if (!flipTimer_->isActive() || flipTimer_->interval() != cycle_.flipClockMs())
            flipTimer_->start(cycle_.flipClockMs());
    } else {
        flipTimer_->stop();
    }
    if (cycle_.restClockRunning()) {
        if (!restTimer_->isActive() || restTimer_->interval() != cycle_.restClockMs())
            restTimer_->start(cycle_.restClockMs());
    } else {
        restTimer_->stop();
    }
}

void FingeringDrillWindow::timer1Tick()
{
    const int frame = cycle_.flipTick(drill_.currentLetter());
    hands_->gotoFrame(frame);
    if (isVisible())
        syncTimers();
}

void FingeringDrillWindow::timer2Tick()
{
    cycle_.restTick();
    if (isVisible())
        syncTimers();
}

void FingeringDrillWindow::replaceVoice()
{
    voice_ = newVoice();
    if (voice_)
        connect(voice_.get(), &Voice::endStream, this, [this] {
            if (readAloudBox_->isChecked())
                rereadTimer_->start();
        });
}

void FingeringDrillWindow::startReading()
{
    replaceVoice();
    if (voice_)
        voice_->speak(drill_.spokenLetter());
}

void FingeringDrillWindow::timer3Tick()
{
    rereadTimer_->stop();
    if (voice_)
        voice_->speak(drill_.spokenLetter());
}

void FingeringDrillWindow::check1Clicked(bool checked)
{
    if (checked) {
        if (menuHost())
            menuHost()->music().closeMusic();
        startReading();
    } else {
        // a fresh voice that says nothing stops the reading; a pending repeat must not start it again
        rereadTimer_->stop();
        replaceVoice();
        if (menuHost())
            menuHost()->music().restartMusic();
    }
}

void FingeringDrillWindow::leftBySwitch()
{
    rereadTimer_->stop();
    if (voice_)
        voice_->pause();
}

void FingeringDrillWindow::unloadWindow()
{
    rereadTimer_->stop();
    voice_.reset();
}

void FingeringDrillWindow::showEvent(QShowEvent *e)
{
    MainFrame::showEvent(e);
    syncTimers();
    setFocus();
}

void FingeringDrillWindow::hideEvent(QHideEvent *e)
{
    // a hidden window animates nothing
    history_.finish();
    flipTimer_->stop();
    restTimer_->stop();
    MainFrame::hideEvent(e);
}

} // namespace kl
