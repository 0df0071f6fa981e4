#pragma once
// The frame every main window of the tutor carries: title strip with the six menu-bar entries,
// the options and music buttons, the companion launchers, the web link, border strips, the
// backdrop page and the centred practice panel with its drop shadow.
#include "FrameLogic.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>

namespace kl {

class PageView;

// A picture control: shows its pixmap stretched over its rectangle.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setPixmap(const QPixmap &pm);
    const QPixmap &pixmap() const { return pm_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap pm_;
};

class MainFrame : public QWidget {
    Q_OBJECT
public:
    enum class Body { Panel, MousePage, DownloadPage };

    // index: the window's menu-bar index; backdropPage: the designed page name ("\04.htm");
    // panelName: objectName of the practice panel (Body::Panel only).
    MainFrame(int index, Body body, const QString &backdropPage, const QString &panelName = QString(),
              QWidget *parent = nullptr);
    ~MainFrame() override;

    int windowIndex() const { return index_; }
    // The practice panel, 12255 × 8400 twips, centred by the layout rules (nullptr without one).
    QWidget *panel() const { return panel_; }
    PageView *pageView() const { return page_; }
    const FrameTabs &tabs() const { return tabs_; }
    // The window joins the menu bar of these windows (the window manager calls it once it made the
    // window; until then the window's hovered entry is its own).
    void shareMenuBarHover(MenuBarHover &hover) { tabs_.shareHover(hover); }
    LauncherPicture launcherPicture(int i) const { return launcherState_[static_cast<size_t>(i)]; }

    // Caption by the edition in force (the article window overrides it).
    virtual QString captionText() const;
    void refreshCaption();

    // Frame behaviour, public so that tests can drive it like the mouse does.
    void highlightTab(int i);
    void clearFrameHighlights();
    void bodyMouseMove();
    // Pops up the options (or music) menu of the menu host under the mouse.
    void popupFrameMenu(bool options);
    void switchTo(int i);
    void launchCompanion(int i);

    // The window was hidden because the user chose another one on the menu bar.
    virtual void leftBySwitch() {}
    // Steps of the window's unload before the program ends.
    virtual void unloadWindow() {}

    static constexpr QSize kPanelTwips{12255, 8400};

protected:
    // Called after the resize rules ran (ArticleWindow puts the focus into its input box).
    virtual void afterLayout() {}
    // The window's own extras for a mouse move over the body.
    virtual void bodyMoved() {}
    // Whether closing the window ends the program (the download page only hides).
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void buildFrame();
    void buildBody();
    void buildStrips();
    void buildTabs();
    void buildFrameButtons();
    void buildLaunchers();
    void buildLink();
    void applyLayout();
    void refreshTabPictures();
    void setLauncher(int i, LauncherPicture state);
    PictureBox *picture(const QString &name);
    QLabel *textLabel(const QString &name, const QString &text);

    int index_;
    Body body_;
    QString backdropPage_;
    MenuBarHover ownHover_;
    FrameTabs tabs_;
    std::array<LauncherPicture, 2> launcherState_{LauncherPicture::Normal, LauncherPicture::Normal};

    std::array<PictureBox *, 3> title_{};
    PictureBox *rule_ = nullptr, *bottomRule_ = nullptr, *leftStrip_ = nullptr, *rightStrip_ = nullptr;
    PictureBox *cornerTop_ = nullptr, *cornerBottom_ = nullptr;
    std::array<PictureBox *, 6> tabPics_{};
    std::array<QLabel *, 6> tabLabels_{};
    QLabel *optionsLabel_ = nullptr, *musicLabel_ = nullptr;
    PictureBox *optionsHover_ = nullptr, *musicHover_ = nullptr, *link_ = nullptr, *linkHover_ = nullptr;
    std::array<PictureBox *, 2> launcherBg_{};
    std::array<QLabel *, 2> launchers_{};
    QWidget *backdrop_ = nullptr;
    PageView *page_ = nullptr;
    QWidget *shadow_ = nullptr;
    QWidget *panel_ = nullptr;
    bool pageLoaded_ = false;
};

} // namespace kl
