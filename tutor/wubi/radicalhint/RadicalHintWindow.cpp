/*
 * Runs the radical hint window as a single shared instance. The constructor builds the code label,
 * the close button, the rule line with four icon slots, the separator, the drawn chart, and thirty
 * mark labels, each with a 500 ms timer. It then loads the edition's character table and both icon
 * sheets. Activation reads the hint from the source, explains it and shows the rule and icons.
 * Deactivation blanks every mark, stops the timers and has the source drop its marks. Timers are
 * started from outside, and each tick alternates between showing a key's marks and clearing them.
 */
#include "RadicalHintWindow.h"

#include "FrameLogic.h"
#include "Paths.h"
#include "RadicalChart.h"
#include "WubiLists.h"
#include "SettingsStore.h"
#include "WubiPictures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace kl {

namespace {

// Set by the constructor and cleared by the destructor, so at most one window is reachable through
// loaded() and instance().
RadicalHintWindow *g_loaded = nullptr;

// 黑体 where present, otherwise the sans-serif CJK font.
QString heiFamily()
{
    // Returns the first of the four families that is installed, in the listed order, and an empty
    // string when none is.
    const QStringList families = QFontDatabase::families();
    for (const QString &f : {QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Noto Sans CJK SC")})
        if (families.contains(f))
            return f;
    return QString();
}

// The keyboard radical chart under the separator line: drawn here at the window's size rather than
// shrunk from a picture, with a red edge on the keys that carry order marks.
class RadicalChartView : public QWidget {
public:
    // Mouse events pass through to the window beneath, so the chart never takes clicks meant for
    // it.
    explicit RadicalChartView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setEdition(std::optional<wubi::Edition> e)
    {
        // With no edition the view keeps no art, and draw() then leaves a transparent pixmap, so
        // the chart area stays blank.
        art_.reset(e ? new wubi::RadicalChartArt(*e) : nullptr);
        drawn_ = QPixmap();
        update();
    }
    void setMarked(int key, bool on)
    {
        // Only keys 0–24 carry radicals and can get a red edge: Z (25) is drawn plain and the
        // punctuation keys are not drawn. The early return on an unchanged state keeps each blink
        // tick from forcing a full redraw.
        if (key < 0 || key >= 25 || marked_[static_cast<size_t>(key)] == on)
            return;
        marked_[static_cast<size_t>(key)] = on;
        drawn_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The chart is cached in drawn_ and rebuilt only after setEdition or setMarked has emptied
        // it.
        if (drawn_.isNull())
            draw();
        QPainter(this).drawPixmap(0, 0, drawn_);
    }

private:
    void draw()
    {
        drawn_ = QPixmap(size());
        drawn_.fill(Qt::transparent);
        if (!art_ || art_->isNull())
            return;
        QPainter p(&drawn_);
        p.setRenderHint(QPainter::Antialiasing);
        // chartFaces() is in window coordinates, while this view sits at chartArea()'s corner, so
        // shifting by the view's own position puts face (4, 197) at the pixmap's origin.
        p.translate(-pos());
        const QList<QRectF> faces = radicalhint::chartFaces();
        const wubi::KeyFaceStyle style = radicalhint::chartStyle();
        const wubi::Edition e = art_->edition();
        for (int key = 0; key < 25; ++key) {
            const wubi::KeyFace f = wubi::layoutKeyFace(faces[key], wubi::keyRadicalRange(e, key).size(),
                                                        wubi::keyMnemonic(e, key), style);
            art_->paintKey(p, key, f, style, marked_[static_cast<size_t>(key)]);
        }
        wubi::RadicalChartArt::paintPlainKey(p, faces[25], QStringLiteral("Z"), style);
    }

    std::unique_ptr<wubi::RadicalChartArt> art_;
    std::array<bool, 25> marked_{};
    QPixmap drawn_;
};

// The designed outer size less the frame allowance, giving the 735 × 438 client area that
// chartArea() is laid out for.
constexpr int kClientW = (11145 - 120) / kTwipsPerPixel;
constexpr int kClientH = (7140 - 570) / kTwipsPerPixel;

} // namespace

RadicalHintWindow *RadicalHintWindow::loaded()
{
    return g_loaded;
}

RadicalHintWindow *RadicalHintWindow::instance(RadicalHintSource *source)
{
    // A later call with another source still returns the first window, which keeps its first
    // source.
    if (!g_loaded)
        new RadicalHintWindow(source);
    return g_loaded;
}

RadicalHintWindow::RadicalHintWindow(RadicalHintSource *source)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      source_(source)
{
    g_loaded = this;
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Keyloom（字根提示）："));
    setFixedSize(kClientW, kClientH);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    // The widgets must exist before loadTables() and placeChart(), because placeChart() uses
    // chart_ and the edition_ that loadTables() sets.
    const QString hei = heiFamily();
    buildCodeAndClose(hei);
    buildRuleLines();
    buildChart(hei);
    loadTables();
    placeChart();
}

// The looked-up code in large type and the close button.
void RadicalHintWindow::buildCodeAndClose(const QString &hei)
{
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont big(hei);
    big.setPointSizeF(42);
    big.setBold(true);
    label1_->setFont(big);
    label1_->move(px(1320), px(840) - 20);

    command1_ = new QPushButton(QStringLiteral("关　闭"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(pxRect(8520, 960, 1695, 1095));
    command1_->setFocusPolicy(Qt::NoFocus);
    QFont bf(QStringLiteral("WenQuanYi Micro Hei"));
    bf.setPointSizeF(10.5);
    command1_->setFont(bf);
    // Closing only hides the window, so the widgets, the tables and the timers survive until the
    // next showing.
    connect(command1_, &QPushButton::clicked, this, &QWidget::hide);
}

// "字根拆分：" with the four radical icons, and the rule line under them.
void RadicalHintWindow::buildRuleLines()
{
    QFont small(QStringLiteral("WenQuanYi Micro Hei"));
    small.setPointSizeF(10.5);
    label4_ = new QLabel(QStringLiteral("字根拆分："), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setFont(small);
    label4_->adjustSize();
    label4_->move(px(1080), px(2040) - 4);
    // Hidden until activated() shows the rule line for the first time.
    label4_->hide();
    for (int i = 0; i < 4; ++i) {
        auto *im = new QLabel(this);
        im->setObjectName(QStringLiteral("Image2_%1").arg(i));
        im->setGeometry(pxRect(2100 + 300 * i, 1980, 375, 375));
        im->setScaledContents(true);
        im->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(120, 160, 120);"));
        // Each icon slot stays hidden until activated() gives it a picture, and deactivated()
        // hides it again.
        im->hide();
        image2_[static_cast<size_t>(i)] = im;
    }
    label2_ = new QLabel(QStringLiteral("编码规则：三级简码＝第一字根＋第二字根＋第三字根"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setFont(small);
    label2_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    label2_->adjustSize();
    label2_->move(px(1080), px(2400) + 2);
    label2_->hide();
}

// The separator line, the keyboard radical chart and a mark with its blink timer on each key.
void RadicalHintWindow::buildChart(const QString &hei)
{
    auto *line6 = new QFrame(this);
    line6->setObjectName(QStringLiteral("Line6"));
    line6->setFrameShape(QFrame::HLine);
    line6->setGeometry(px(840), px(2910) - 1, px(10320 - 840), 2);
    line6->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    chart_ = new RadicalChartView(this);
    chart_->setObjectName(QStringLiteral("Image1"));
    chart_->setGeometry(radicalhint::chartArea().toAlignedRect());

    QFont markFont(hei);
    markFont.setPointSizeF(18);
    markFont.setBold(true);
    for (int i = 0; i < radicalhint::kMarks; ++i) {
        auto *m = new QLabel(this);
        m->setObjectName(QStringLiteral("Label3_%1").arg(i));
        m->setFont(markFont);
        m->setAlignment(Qt::AlignCenter);
        m->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
        m->setAttribute(Qt::WA_TransparentForMouseEvents);
        m->setGeometry(radicalhint::markRect(i));
        label3_[static_cast<size_t>(i)] = m;
        auto *t = new QTimer(this);
        t->setObjectName(QStringLiteral("Timer1_%1").arg(i));
        t->setInterval(500);
        // The timers are not started here: only enableMarkTimer() starts them, for the keys the
        // source has marked.
        connect(t, &QTimer::timeout, this, [this, i] { markTick(i); });
        timers_[static_cast<size_t>(i)] = t;
    }
}

// The character table and the chart of the edition, the two icon sheets.
void RadicalHintWindow::loadTables()
{
    // Any value other than "0" or "1" leaves edition_ empty, so charTable_ stays empty, explain()
    // gives no icons and the chart stays blank.
    edition_ = radicalhint::editionOf(editionSetting());
    if (edition_)
        charTable_ = wubi::loadCharCodeTable(*edition_);
    // Both sheets are loaded whatever the edition. A file that fails to load leaves a null pixmap,
    // which activated() skips.
    for (int e = 0; e < 2; ++e)
        sheets_[e].load(programFile(wubi::radicalIconFileName(e == 0 ? wubi::Edition::Wubi86 : wubi::Edition::Wubi98)));
}

RadicalHintWindow::~RadicalHintWindow()
{
    if (g_loaded == this)
        g_loaded = nullptr;
}

void RadicalHintWindow::placeChart()
{
    // chart_ is always the RadicalChartView made in buildChart(), so this cast holds.
    static_cast<RadicalChartView *>(chart_)->setEdition(edition_);
}

void RadicalHintWindow::showMark(int i, const QString &text)
{
    QLabel *mark = label3_[static_cast<size_t>(i)];
    // As large as the key's header allows: several marks on one key share it.
    QFont f = mark->font();
    const int n = std::max(1, static_cast<int>(text.size()));
    // For example, a 57 × 57 mark holding "①②" gets min(57, 57 / 2 = 28) = 28 px. Empty text
    // counts as one character, and the size never drops below 8 px.
    f.setPixelSize(std::max(8, std::min(mark->height(), mark->width() / n)));
    mark->setFont(f);
    mark->setText(text);
    static_cast<RadicalChartView *>(chart_)->setMarked(i, !text.isEmpty());
}

void RadicalHintWindow::enableMarkTimer(int i)
{
    // Indices out of range are ignored here, although markTimer() itself does no check.
    if (i >= 0 && i < radicalhint::kMarks)
        timers_[static_cast<size_t>(i)]->start();
}

void RadicalHintWindow::showAndActivate()
{
    show();
    raise();
    // Activating the window raises WindowActivate, which event() turns into activated().
    activateWindow();
    setFocus();
}

void RadicalHintWindow::activated()
{
    label2_->show();
    label4_->show();
    const QString T = source_ ? source_->radicalHintText() : QString();
    label1_->setText(T);
    label1_->adjustSize();
    const radicalhint::Explanation x = radicalhint::explain(T, charTable_, edition_);
    // A hand-over with no hanzi gives no rule, so the rule line keeps its previous text.
    if (x.rule) {
        label2_->setText(*x.rule);
        label2_->adjustSize();
    }
    // Wubi98 uses the second sheet; Wubi86 and a missing edition use the first, and with no
    // edition explain() gives no icons anyway.
    const QPixmap &sheet = sheets_[edition_ == wubi::Edition::Wubi98 ? 1 : 0];
    for (const wubi::PictureSlot &p : x.icons) {
        if (p.cell < 0 || sheet.isNull())
            continue; // no picture for that key; the slot stays as it was
        QLabel *im = image2_[static_cast<size_t>(p.slot)];
        im->setPixmap(sheet.copy(wubi::radicalIconRect(p.cell)));
        im->show();
    }
    // The marks show at once rather than half a second after the window opens.
    for (int i = 0; i < radicalhint::kMarks; ++i)
        if (timers_[static_cast<size_t>(i)]->isActive())
            markTick(i);
}

void RadicalHintWindow::deactivated()
{
    for (int i = 0; i < radicalhint::kMarks; ++i) {
        showMark(i, QString());
        timers_[static_cast<size_t>(i)]->stop();
        // Resetting the toggle makes the first tick after the next start show the marks instead of
        // clearing them.
        toggles_[static_cast<size_t>(i)] = 0;
    }
    if (source_)
        source_->clearRadicalHintMarks();
    for (QLabel *im : image2_)
        im->hide();
}

void RadicalHintWindow::markTick(int i)
{
    if (i < 0 || i >= radicalhint::kMarks)
        return;
    QLabel *mark = label3_[static_cast<size_t>(i)];
    int &toggle = toggles_[static_cast<size_t>(i)];
    // A nonzero toggle means the marks are lit, so this tick blanks them. The next tick then asks
    // the source again.
    if (toggle != 0) {
        showMark(i, QString());
        toggle = 0;
        return;
    }
    showMark(i, source_ ? source_->radicalHintMarks(i) : QString());
    mark->raise();
    // With the default "0" the toggle stays 0, so every tick re-reads and relights the marks. With
    // a nonzero value, lit and blank alternate every 500 ms.
    toggle = radicalhint::toggleValue(settings().read(setting::kMarkBlink, QStringLiteral("0")));
}

bool RadicalHintWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    else if (e->type() == QEvent::WindowDeactivate)
        deactivated();
    return QWidget::event(e);
}

void RadicalHintWindow::keyReleaseEvent(QKeyEvent *e)
{
    // Any key released, apart from auto-repeats, closes the window, so holding a key down does not
    // close it early.
    if (!e->isAutoRepeat())
        hide();
    QWidget::keyReleaseEvent(e);
}

void RadicalHintWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The window is recentred on every showing, after the base class has handled the event.
    placeWindow();
}

void RadicalHintWindow::placeWindow()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->geometry();
    // Before the window manager has framed the window, the frame height equals the client height,
    // so the designed frame allowance of 570 twips is added instead.
    const int outerH = frameGeometry().height() > height() ? frameGeometry().height() : height() + px(570);
    // The window is centred vertically and then lifted 1000 twips. If that would put its top above
    // the screen's first pixel, it sits 120 twips from the top instead.
    int top = (avail.height() - outerH) / 2 - px(1000);
    if (top < 1)
        top = px(120);
    move(avail.x() + (avail.width() - frameGeometry().width()) / 2, avail.y() + top);
}

} // namespace kl
