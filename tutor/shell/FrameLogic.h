#pragma once
// Rules of the frame shared by the six main windows that need no widgets: which picture each
// menu-bar entry shows, and where the resize rules put things.
#include <QRect>
#include <QString>
#include <array>

namespace kl {

// Menu-bar indices, the same as the start-window setting "wbBackup".
enum WindowIndex { kMousePractice = 0, kFingeringDrill = 1, kEnglishTest = 2, kWubiPractice = 3, kArticle = 4, kDownload = 5, kWindowCount = 6 };

// Caption of each menu-bar entry.
QString tabCaption(int index);
// The designed name of each main window, kept as its objectName ("Form2").
QString designedWindowName(int index);

constexpr int kNoTab = 99;

// The entry last shown hovered on the menu bar. The main windows of one menu bar share it (the
// window manager owns it): an entry one window lit stays the hovered one for the others.
struct MenuBarHover {
    int tab = kNoTab;
};

enum class TabPicture { Normal, Hovered, Own };

// One window's menu-bar pictures.
class FrameTabs {
public:
    FrameTabs(int ownIndex, MenuBarHover &hover);
    int ownIndex() const { return own_; }
    // From now on the window shares the hovered entry of these windows.
    void shareHover(MenuBarHover &hover) { hover_ = &hover; }
    TabPicture picture(int i) const { return pics_[static_cast<size_t>(i)]; }

    // Mouse over entry i.
    void highlightTab(int i);
    // Mouse over the window body: every entry but the own one back to normal.
    void clearFrameHighlights();

private:
    int own_;
    MenuBarHover *hover_;
    std::array<TabPicture, kWindowCount> pics_{};
};

// Launcher backgrounds.
enum class LauncherPicture { Normal, Hovered, Pressed };

// Resize rules. W and H are the window's outer width and height in twips.
struct FrameGeometry {
    int rightStripLeft;      // PImage1(5)
    int bottomRuleTop;       // PImage2
    int linkHoverLeft;       // PImage6(0)
    int linkLeft;            // PImage6(1)
    int topCornerLeft;       // PImage1(9)
    int bottomCornerLeft;    // PImage1(10)
    int bottomCornerTop;
};
FrameGeometry frameGeometry(int W, int H);

// Practice panel of ArticleWindow, EnglishTestWindow, FingeringDrillWindow and WubiPracticeWindow.
int panelLeft(int W, int panelWidth);
int panelTop(int H);

// Backdrop of the windows with a practice panel: VPicture1's size.
QRect backdropRect(int W, int H);

// MousePracticeWindow: VPicture1 and the page view inside it (view rect relative to VPicture1).
struct MousePageGeometry {
    QRect picture;
    QRect view;
};
MousePageGeometry mousePageGeometry(int W, int H);

// The download page's view.
QRect downloadViewRect(int W, int H);

// Twips and pixels: 15 twips to the pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
inline int px(int twips) { return twips >= 0 ? (twips + 7) / kTwipsPerPixel : -((-twips + 7) / kTwipsPerPixel); }
inline QRect pxRect(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }
inline QRect pxRect(const QRect &twips) { return pxRect(twips.x(), twips.y(), twips.width(), twips.height()); }

// Outer window size in twips for a client area in pixels: the designed windows counted their
// borders and caption (120 twips across, 570 down) in their width and height.
inline int outerWidthTwips(int clientPx) { return clientPx * kTwipsPerPixel + 120; }
inline int outerHeightTwips(int clientPx) { return clientPx * kTwipsPerPixel + 570; }

} // namespace kl
