#include "FingeringDrillWindow.h"

#include "Audio.h"
#include "DrillArt.h"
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

FingeringDrillWindow::FingeringDrillWindow(QWidget *parent)
    : MainFrame(kFingeringDrill, Body::Panel, QStringLiteral("\\01.htm"), QStringLiteral("Picture3"), parent),
      drill_([] { return QRandomGenerator::global()->generateDouble(); })
{
    // the window previews every key: the keys come here, not to the controls
    setFocusPolicy(Qt::StrongFocus);
    buildPanel();
    sound_ = createSoundPlayer();

    timer1_ = new QTimer(this);
    timer2_ = new QTimer(this);
    timer3_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &FingeringDrillWindow::timer1Tick);
    connect(timer2_, &QTimer::timeout, this, &FingeringDrillWindow::timer2Tick);
    connect(timer3_, &QTimer::timeout, this, &FingeringDrillWindow::timer3Tick);

    drill_.open();
    showMark();
    hands_->gotoFrame(0);
    cycle_.open();
    syncTimers();
    combo1_ = buildLayoutList();
    selectEnglishLayout(combo1_);
    if (check1_->isChecked())
        startReading();
}

FingeringDrillWindow::~FingeringDrillWindow() = default;

void FingeringDrillWindow::buildPanel()
{
    QWidget *p = panel();

    check1_ = new QCheckBox(QStringLiteral("朗读当前字母"), p);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(pxRect(810, 480, 1515, 255));
    check1_->setChecked(true);
    check1_->setFocusPolicy(Qt::NoFocus);
    check1_->setAutoFillBackground(true);
    check1_->setStyleSheet(QStringLiteral("QCheckBox { background: white; color: rgb(0, 192, 0); }"));
    connect(check1_, &QCheckBox::clicked, this, &FingeringDrillWindow::check1Clicked);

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
    const int expected = drill_.currentLetter();
    const bool right = drill_.keyDown(keyCode);
    if (keyCode >= 'A' && keyCode <= 'Z')
        history_.answer(QStringLiteral("字母键位"), QString(), expected, right);
    if (right) {
        showMark();
        sound_->playSound(programFile(QStringLiteral("\\zflxright.WAV")));
    }
}

void FingeringDrillWindow::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    // letter keys report their capital code whatever Shift and Caps Lock say
    windowKeyDown(key >= 0 && key <= 0xFFFF ? key : 0);
    e->accept();
}

void FingeringDrillWindow::syncTimers()
{
    if (cycle_.timer1Active()) {
        if (!timer1_->isActive() || timer1_->interval() != cycle_.timer1Interval())
            timer1_->start(cycle_.timer1Interval());
    } else {
        timer1_->stop();
    }
    if (cycle_.timer2Active()) {
        if (!timer2_->isActive() || timer2_->interval() != cycle_.timer2Interval())
            timer2_->start(cycle_.timer2Interval());
    } else {
        timer2_->stop();
    }
}

void FingeringDrillWindow::timer1Tick()
{
    const int frame = cycle_.tick1(drill_.currentLetter());
    hands_->gotoFrame(frame);
    if (isVisible())
        syncTimers();
}

void FingeringDrillWindow::timer2Tick()
{
    cycle_.tick2();
    if (isVisible())
        syncTimers();
}

void FingeringDrillWindow::replaceVoice()
{
    voice_ = newVoice();
    if (voice_)
        connect(voice_.get(), &Voice::endStream, this, [this] {
            if (check1_->isChecked())
                timer3_->start();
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
    timer3_->stop();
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
        timer3_->stop();
        replaceVoice();
        if (menuHost())
            menuHost()->music().restartMusic();
    }
}

void FingeringDrillWindow::leftBySwitch()
{
    timer3_->stop();
    if (voice_)
        voice_->pause();
}

void FingeringDrillWindow::unloadWindow()
{
    timer3_->stop();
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
    timer1_->stop();
    timer2_->stop();
    MainFrame::hideEvent(e);
}

} // namespace kl
