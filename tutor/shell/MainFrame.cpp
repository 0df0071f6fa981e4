/*
 * Builds and drives the frame common to the main windows. PictureBox stretches one drawn pixmap
 * over itself. MainFrame creates the body, the frame strips, six menu-bar entries, two menu
 * buttons, two launchers and the site link. MainFrame is the event filter of nearly every child,
 * so eventFilter is where mouse moves, presses and releases become hovers, menus, window switches
 * and launches. applyLayout recomputes every position from the outer size in twips on each resize
 * and redraws the pixmaps at their new sizes, while FrameTabs holds the menu-bar state that
 * refreshTabPictures renders.
 */
#include "MainFrame.h"

#include "Captions.h"
#include "FrameArt.h"
#include "MusicMenu.h"
#include "MenuHost.h"
#include "PageView.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "WindowManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kl {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Tracking delivers moves without a pressed button, which the hover logic in eventFilter
    // relies on; the translucent background lets the parent show through transparent parts of the
    // pixmap.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPixmap(const QPixmap &pm)
{
    pm_ = pm;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // A null pixmap draws nothing; otherwise the pixmap is scaled to the whole rect, so callers
    // draw it at the box's current size to keep it unstretched.
    if (pm_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), pm_);
}

// tabs_ records hovers in ownHover_ until shareHover points it at a record shared with other
// windows.
MainFrame::MainFrame(int index, Body body, const QString &backdropPage, const QString &panelName, QWidget *parent)
    : QWidget(parent), index_(index), body_(body), backdropPage_(backdropPage), tabs_(index, ownHover_)
{
    setObjectName(designedWindowName(index));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 240, 237));
    setPalette(pal);
    // designed size 12180 × 8490 twips; the windows open maximised
    resize(px(12180), px(8490) - 38);
    setMinimumSize(640, 480);
    buildFrame();
    // The panel keeps its fixed size from kPanelTwips; applyLayout only moves it. Because it is
    // created after buildFrame, it lies above the frame's children, and shadow_ is put just under
    // it.
    if (body_ == Body::Panel) {
        panel_ = new QWidget(this);
        panel_->setObjectName(panelName);
        panel_->setFixedSize(px(kPanelTwips.width()), px(kPanelTwips.height()));
        panel_->setMouseTracking(true);
        panel_->setAutoFillBackground(true);
        QPalette pp = panel_->palette();
        pp.setColor(QPalette::Window, art::kPaper);
        panel_->setPalette(pp);
        panel_->installEventFilter(this);
        shadow_->stackUnder(panel_);
    }
    // The pixmaps that depend on geometry are drawn by applyLayout on resize; here only the
    // caption and the tab pictures are set.
    refreshCaption();
    refreshTabPictures();
}

MainFrame::~MainFrame() = default;

// Installing this window as filter is how eventFilter learns of moves, presses and releases over
// each picture.
PictureBox *MainFrame::picture(const QString &name)
{
    auto *p = new PictureBox(this);
    p->setObjectName(name);
    p->installEventFilter(this);
    return p;
}

// Labels get the same filter and tracking as pictures, so a label and the picture under it react
// alike.
QLabel *MainFrame::textLabel(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    l->setMouseTracking(true);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->installEventFilter(this);
    return l;
}

void MainFrame::buildFrame()
{
    // in this order, which is the stacking order: the backdrop lies below everything else
    buildBody();
    buildStrips();
    buildTabs();
    buildFrameButtons();
    buildLaunchers();
    buildLink();
}

void MainFrame::buildBody()
{
    // The download view is a direct child; any other body places its view inside the white
    // backdrop, a browser view for the mouse page and a light view otherwise.
    if (body_ == Body::DownloadPage) {
        page_ = createBrowserPageView(this);
        page_->setObjectName(QStringLiteral("WebBrowser1"));
    } else {
        backdrop_ = new QWidget(this);
        backdrop_->setObjectName(QStringLiteral("VPicture1"));
        backdrop_->setMouseTracking(true);
        backdrop_->setAutoFillBackground(true);
        QPalette bp = backdrop_->palette();
        bp.setColor(QPalette::Window, Qt::white);
        backdrop_->setPalette(bp);
        backdrop_->installEventFilter(this);
        page_ = body_ == Body::MousePage ? createBrowserPageView(backdrop_) : createLightPageView(backdrop_);
        page_->setObjectName(QStringLiteral("VWebBrowser1"));
    }
    page_->setMouseTracking(true);
    // The filter goes on the view's mouseTarget() rather than the view itself; eventFilter
    // compares against the same object.
    page_->mouseTarget()->installEventFilter(this);

    shadow_ = new QWidget(this);
    shadow_->setObjectName(QStringLiteral("TPicture1"));
    shadow_->setAutoFillBackground(true);
    QPalette sp = shadow_->palette();
    sp.setColor(QPalette::Window, QColor(72, 72, 72));
    shadow_->setPalette(sp);
    // The grey shadow exists in every body but is shown only behind a practice panel.
    shadow_->setVisible(body_ == Body::Panel);
}

void MainFrame::buildStrips()
{
    title_[0] = picture(QStringLiteral("PImage1_0"));
    rule_ = picture(QStringLiteral("PImage5"));
    bottomRule_ = picture(QStringLiteral("PImage2"));
    leftStrip_ = picture(QStringLiteral("PImage1_4"));
    rightStrip_ = picture(QStringLiteral("PImage1_5"));
    cornerTop_ = picture(QStringLiteral("PImage1_9"));
    cornerBottom_ = picture(QStringLiteral("PImage1_10"));
}

void MainFrame::buildTabs()
{
    QFont tabFont = font();
    tabFont.setPixelSize(13);
    tabFont.setBold(true);
    for (int i = 0; i < kWindowCount; ++i) {
        tabPics_[i] = picture(QStringLiteral("PImage3_%1").arg(i));
        // Entries are spaced 960 twips apart, for example entry 5 at x=4920 twips, px 328; the
        // label sits 45 twips lower than its picture.
        tabPics_[i]->setGeometry(pxRect(120 + 960 * i, 60, 915, 525));
        tabPics_[i]->setCursor(Qt::PointingHandCursor);
        tabLabels_[i] = textLabel(QStringLiteral("PLabel3_%1").arg(i), tabCaption(i));
        tabLabels_[i]->setGeometry(pxRect(120 + 960 * i, 105, 915, 480));
        tabLabels_[i]->setFont(tabFont);
        tabLabels_[i]->setCursor(Qt::PointingHandCursor);
    }
}

void MainFrame::buildFrameButtons()
{
    QFont buttonFont = font();
    buttonFont.setPixelSize(13);
    buttonFont.setBold(true);
    optionsHover_ = picture(QStringLiteral("PImage6_2"));
    optionsHover_->setGeometry(pxRect(6040, 120, 1170, 405));
    optionsHover_->setPixmap(art::hoverHighlight(optionsHover_->size()));
    optionsHover_->hide();
    musicHover_ = picture(QStringLiteral("PImage6_3"));
    musicHover_->setGeometry(pxRect(7240, 120, 1170, 405));
    musicHover_->setPixmap(art::hoverHighlight(musicHover_->size()));
    musicHover_->hide();
    optionsLabel_ = textLabel(QStringLiteral("PLabel2"), QStringLiteral("设置/帮助"));
    optionsLabel_->setGeometry(pxRect(6100, 150, 1050, 345));
    musicLabel_ = textLabel(QStringLiteral("PLabel4"), QStringLiteral("背景音乐"));
    musicLabel_->setGeometry(pxRect(7300, 150, 1050, 345));
    // Both labels share the font, light text colour and hand cursor; their hover boxes stay hidden
    // until a move over them.
    for (QLabel *l : {optionsLabel_, musicLabel_}) {
        l->setFont(buttonFont);
        l->setStyleSheet(QStringLiteral("color: rgb(250, 236, 200);"));
        l->setCursor(Qt::PointingHandCursor);
    }
}

void MainFrame::buildLaunchers()
{
    QFont launcherFont = font();
    launcherFont.setPixelSize(19);
    launcherFont.setBold(true);
    const QString launcherNames[2] = {QStringLiteral("典"), QStringLiteral("棋")};
    const QString launcherTips[2] = {QStringLiteral("启动词典程序"), QStringLiteral("下一盘象棋，放松一下")};
    for (int i = 0; i < 2; ++i) {
        launcherBg_[i] = picture(QStringLiteral("PPImage1_%1").arg(i));
        // Each label takes its background's geometry, so either widget under the mouse routes to
        // the same launcher; for example, launcher 1 starts at 9210 twips.
        launcherBg_[i]->setGeometry(pxRect(8640 + 570 * i, 75, 480, 450));
        launchers_[i] = textLabel(QStringLiteral("PPLabel2_%1").arg(i), launcherNames[i]);
        launchers_[i]->setGeometry(launcherBg_[i]->geometry());
        launchers_[i]->setFont(launcherFont);
        launchers_[i]->setStyleSheet(QStringLiteral("color: rgb(139, 0, 0);"));
        launchers_[i]->setToolTip(launcherTips[i]);
        launchers_[i]->setCursor(Qt::PointingHandCursor);
        // Runs after setGeometry, so the first Normal picture is drawn at the final size.
        setLauncher(i, LauncherPicture::Normal);
    }
}

void MainFrame::buildLink()
{
    linkHover_ = picture(QStringLiteral("PImage6_0"));
    link_ = picture(QStringLiteral("PImage6_1"));
    // linkHover_ appears only while the mouse is over the link.
    linkHover_->hide();
    for (PictureBox *p : {link_, linkHover_}) {
        p->setToolTip(QStringLiteral("欢迎访问我们的主页，了解更多输入法学习资料"));
        p->setCursor(Qt::PointingHandCursor);
    }
}

// The stored state decides hover and reset in eventFilter and clearFrameHighlights; the picture is
// drawn at the box's current size.
void MainFrame::setLauncher(int i, LauncherPicture state)
{
    launcherState_[static_cast<size_t>(i)] = state;
    launcherBg_[static_cast<size_t>(i)]->setPixmap(art::launcher(state, launcherBg_[static_cast<size_t>(i)]->size()));
}

QString MainFrame::captionText() const
{
    return windowCaption(index_, editionSetting());
}

void MainFrame::refreshCaption()
{
    setWindowTitle(captionText());
}

void MainFrame::refreshTabPictures()
{
    // Each label's text colour follows its entry's state: dark for the own entry, white for the
    // hovered one, pale otherwise.
    for (int i = 0; i < kWindowCount; ++i) {
        const TabPicture state = tabs_.picture(i);
        tabPics_[i]->setPixmap(art::tab(state, tabPics_[i]->size()));
        tabLabels_[i]->setStyleSheet(state == TabPicture::Own ? QStringLiteral("color: rgb(11, 71, 68);")
                                     : state == TabPicture::Hovered ? QStringLiteral("color: white;")
                                                                   : QStringLiteral("color: rgb(220, 238, 234);"));
    }
}

// Every FrameTabs change is followed by a redraw, because the pictures are only read here.
void MainFrame::highlightTab(int i)
{
    tabs_.highlightTab(i);
    refreshTabPictures();
}

void MainFrame::clearFrameHighlights()
{
    // This resets the tabs and the launchers, but not the button or link hover boxes;
    // bodyMouseMove hides those.
    tabs_.clearFrameHighlights();
    refreshTabPictures();
    // on the download page a hovered launcher stays lit until the button is released over it
    if (body_ != Body::DownloadPage)
        for (int i = 0; i < 2; ++i)
            if (launcherState_[static_cast<size_t>(i)] != LauncherPicture::Normal)
                setLauncher(i, LauncherPicture::Normal);
}

void MainFrame::bodyMouseMove()
{
    // A move over the body undoes every frame hover, then bodyMoved runs with the frame already
    // reset.
    clearFrameHighlights();
    linkHover_->hide();
    optionsHover_->hide();
    musicHover_->hide();
    bodyMoved();
}

// The options or music menu comes from the menu host and pops up at the cursor.
void MainFrame::popupFrameMenu(bool options)
{
    MenuHost *host = menuHost();
    QMenu *menu = options ? host->optionsMenu() : host->music().menu();
    PictureBox *hover = options ? optionsHover_ : musicHover_;
    // The mouse that closes the menu may never move over the window again (a modal window
    // opened from the menu takes it): the entry's highlight goes with its menu.
    connect(menu, &QMenu::aboutToHide, hover, [hover] { hover->hide(); }, Qt::SingleShotConnection);
    options ? host->popupOptions(QCursor::pos()) : host->popupMusic(QCursor::pos());
}

void MainFrame::switchTo(int i)
{
    WindowManager::instance().switchTo(i, this);
}

void MainFrame::launchCompanion(int i)
{
    // Index 0 starts one companion and any other index starts the other, each through programPath
    // and the shell.
    shell().startProgram(programPath(i == 0 ? QStringLiteral("\\quillet.exe") : QStringLiteral("\\boardwise.exe")));
}

void MainFrame::applyLayout()
{
    // Works in the outer twip size, as the designed windows did. Example: a client area of 800×600
    // px gives W=12120 and H=9570, bottomRuleTop 8970, and side strips 8340 twips (556 px) tall.
    const int W = outerWidthTwips(width());
    const int H = outerHeightTwips(height());
    const FrameGeometry g = kl::frameGeometry(W, H);

    title_[0]->setGeometry(0, 0, width(), px(585));
    title_[0]->setPixmap(art::titleStrip(title_[0]->size()));
    // Lowered so the tabs, buttons and launchers created over the title strip stay visible.
    title_[0]->lower();
    rule_->setGeometry(pxRect(0, 585, W, 45));
    rule_->setPixmap(art::horizontalRule(rule_->size(), true));
    bottomRule_->setGeometry(pxRect(0, g.bottomRuleTop, W, 30));
    bottomRule_->setPixmap(art::horizontalRule(bottomRule_->size(), false));
    // max(0, …) keeps the strips from a negative height in a window too short to reach the bottom
    // rule.
    leftStrip_->setGeometry(pxRect(0, 630, 105, std::max(0, g.bottomRuleTop - 630)));
    leftStrip_->setPixmap(art::verticalStrip(leftStrip_->size()));
    rightStrip_->setGeometry(pxRect(g.rightStripLeft, 630, 105, std::max(0, g.bottomRuleTop - 630)));
    rightStrip_->setPixmap(art::verticalStrip(rightStrip_->size()));
    cornerTop_->setGeometry(pxRect(g.topCornerLeft, 585, 210, 150));
    cornerTop_->setPixmap(art::corner(cornerTop_->size(), true));
    cornerBottom_->setGeometry(pxRect(g.bottomCornerLeft, g.bottomCornerTop, 255, 30));
    cornerBottom_->setPixmap(art::corner(cornerBottom_->size(), false));
    linkHover_->setGeometry(pxRect(g.linkHoverLeft, 120, 1800, 390));
    linkHover_->setPixmap(art::link(true, linkHover_->size()));
    link_->setGeometry(pxRect(g.linkLeft, 120, 1680, 390));
    link_->setPixmap(art::link(false, link_->size()));

    switch (body_) {
    case Body::Panel: {
        const QRect bd = backdropRect(W, H);
        backdrop_->setGeometry(pxRect(bd));
        // The view reaches 30 twips past the backdrop's top, left and bottom and 270 past its
        // right; the backdrop clips that overhang.
        page_->setGeometry(pxRect(-30, -30, bd.width() + 300, bd.height() + 60));
        const int left = panelLeft(W, kPanelTwips.width());
        const int top = panelTop(H);
        panel_->move(px(left), px(top));
        // The shadow has the panel's size, offset 60 twips right and 75 down, so only its right
        // and bottom edges show.
        shadow_->setGeometry(px(left + 60), px(top + 75), panel_->width(), panel_->height());
        break;
    }
    case Body::MousePage: {
        const MousePageGeometry mg = mousePageGeometry(W, H);
        backdrop_->setGeometry(pxRect(mg.picture));
        page_->setGeometry(pxRect(mg.view));
        break;
    }
    case Body::DownloadPage:
        page_->setGeometry(pxRect(downloadViewRect(W, H)));
        break;
    }
    // the frame stays above the backdrop and the panel
    for (QWidget *w : {static_cast<QWidget *>(rule_), static_cast<QWidget *>(bottomRule_), static_cast<QWidget *>(leftStrip_),
                       static_cast<QWidget *>(rightStrip_), static_cast<QWidget *>(cornerTop_), static_cast<QWidget *>(cornerBottom_)})
        w->raise();
    // afterLayout runs once all frame widgets are placed and raised.
    afterLayout();
}

void MainFrame::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    applyLayout();
}

void MainFrame::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The page loads only on the first show, even though later shows happen again.
    if (!pageLoaded_) {
        pageLoaded_ = true;
        page_->navigate(QStringLiteral("about:blank"));
        page_->navigate(pageAddress(backdropPage_));
    }
}

void MainFrame::closeEvent(QCloseEvent *e)
{
    // Closing any main frame runs unloadWindow and then quits the application.
    unloadWindow();
    e->accept();
    QCoreApplication::quit();
}

void MainFrame::mouseMoveEvent(QMouseEvent *e)
{
    bodyMouseMove();
    QWidget::mouseMoveEvent(e);
}

bool MainFrame::eventFilter(QObject *obj, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(obj, e);
    auto *me = static_cast<QMouseEvent *>(e);
    auto *w = qobject_cast<QWidget *>(obj);
    // Qt sends a release to the widget that took the press, so the contains test counts only
    // left-button releases that end over that same widget.
    const bool released = t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint());

    for (int i = 0; i < kWindowCount; ++i) {
        if (obj == tabPics_[i] || obj == tabLabels_[i]) {
            if (t == QEvent::MouseMove)
                highlightTab(i);
            else if (released)
                switchTo(i);
            return true; // handled here, not passed on to the window body
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (obj == launchers_[i] || obj == launcherBg_[i]) {
            // A move lights only a Normal launcher, so one already pressed keeps its pressed
            // picture. The companion starts on the press, and the release restores Normal.
            if (t == QEvent::MouseMove && launcherState_[static_cast<size_t>(i)] == LauncherPicture::Normal)
                setLauncher(i, LauncherPicture::Hovered);
            else if (t == QEvent::MouseButtonPress) {
                setLauncher(i, LauncherPicture::Pressed);
                launchCompanion(i);
            } else if (t == QEvent::MouseButtonRelease)
                setLauncher(i, LauncherPicture::Normal);
            return true;
        }
    }
    // A label and its hover box act as one button: a move shows the box and keeps it under the
    // label text, and a release opens the menu.
    if (obj == optionsLabel_ || obj == optionsHover_ || obj == musicLabel_ || obj == musicHover_) {
        const bool options = obj == optionsLabel_ || obj == optionsHover_;
        if (t == QEvent::MouseMove)
            (options ? optionsHover_ : musicHover_)->show();
        else if (released && menuHost())
            popupFrameMenu(options);
        if (t == QEvent::MouseMove)
            (options ? optionsHover_ : musicHover_)->stackUnder(options ? optionsLabel_ : musicLabel_);
        return true;
    }
    if (obj == link_ || obj == linkHover_) {
        // Only a move over link_ shows linkHover_ and raises it above the link. After that the
        // hover box takes the moves, and body moves hide it again.
        if (t == QEvent::MouseMove && obj == link_) {
            linkHover_->show();
            linkHover_->raise();
        } else if (released) {
            shell().openAddress(kWebSite);
        }
        return true;
    }
    if (obj == rule_) {
        // The rule under the title resets tab and launcher highlights; the button and link hover
        // boxes stay as they are.
        if (t == QEvent::MouseMove)
            clearFrameHighlights();
        return true;
    }
    // Moves over the title, strips, backdrop, panel or page view all count as moves over the
    // window body.
    if (t == QEvent::MouseMove &&
        (obj == title_[0] || obj == leftStrip_ || obj == rightStrip_ || obj == bottomRule_ || obj == backdrop_ ||
         obj == panel_ || (page_ && obj == page_->mouseTarget()))) {
        bodyMouseMove();
        return obj != panel_; // the panel's own handlers still see their moves
    }
    return QWidget::eventFilter(obj, e);
}

} // namespace kl
