/*
 * Holds the frame rules that need no widgets: the caption and designed name for each menu-bar
 * index, the menu-bar picture state of one window, and the resize arithmetic. FrameTabs keeps its
 * own six pictures, but it records the hovered entry in a MenuBarHover that it only points to, so
 * windows that share one see each other's hover. The geometry functions are pure: they take the
 * outer size in twips and return twips, which callers convert with px().
 */
#include "FrameLogic.h"

#include <algorithm>

namespace kl {

// The caption array follows WindowIndex order; any index outside 0..kWindowCount-1 gives an empty
// string.
QString tabCaption(int index)
{
    static const char16_t *const captions[] = {u"鼠标练习", u"指法教学", u"英文测试", u"五笔练习", u"五笔测试", u"Varlo下载"};
    if (index < 0 || index >= kWindowCount)
        return {};
    return QString::fromUtf16(captions[index]);
}

QString designedWindowName(int index)
{
    static const char *const names[] = {"Form7", "Form6", "Form5", "Wblx", "Form2", "DownVarlo"};
    if (index < 0 || index >= kWindowCount)
        return {};
    return QString::fromLatin1(names[index]);
}

// Every entry starts Normal and only the own entry becomes Own; an own index out of range marks
// none.
FrameTabs::FrameTabs(int ownIndex, MenuBarHover &hover) : own_(ownIndex), hover_(&hover)
{
    pics_.fill(TabPicture::Normal);
    if (own_ >= 0 && own_ < kWindowCount)
        pics_[static_cast<size_t>(own_)] = TabPicture::Own;
}

// First resets every entry that is neither the own one nor the shared hovered one. Example: own 0,
// shared tab 2, highlightTab(4) resets 1, 3, 4 and 5, marks 4 Hovered and records 4 as shared.
// Entry 2 keeps its picture until a later call resets it.
void FrameTabs::highlightTab(int i)
{
    for (int k = 0; k < kWindowCount; ++k)
        if (k != own_ && k != hover_->tab)
            pics_[static_cast<size_t>(k)] = TabPicture::Normal;
    // Moving over the recorded entry, the own entry or an index off the bar stops after the reset
    // and leaves the shared record unchanged.
    if (i == hover_->tab || i == own_ || i < 0 || i >= kWindowCount)
        return;
    pics_[static_cast<size_t>(i)] = TabPicture::Hovered;
    hover_->tab = i;
}

void FrameTabs::clearFrameHighlights()
{
    // Resetting the shared record lets the next highlightTab in any sharing window light its entry
    // again.
    hover_->tab = kNoTab;
    for (int k = 0; k < kWindowCount; ++k)
        if (k != own_)
            pics_[static_cast<size_t>(k)] = TabPicture::Normal;
}

// All edges are measured back from the right and bottom. Example: W=12180, H=8490 give
// rightStripLeft 11955, bottomRuleTop 7890, linkHoverLeft 10180, linkLeft 10300, topCornerLeft
// 11850 and bottomCornerLeft 11805.
FrameGeometry frameGeometry(int W, int H)
{
    FrameGeometry g{};
    g.rightStripLeft = W - 225;
    g.bottomRuleTop = H - 600;
    g.linkHoverLeft = W - 2000;
    g.linkLeft = g.linkHoverLeft + 120;
    g.topCornerLeft = g.rightStripLeft - 105;
    g.bottomCornerLeft = g.rightStripLeft - 150;
    g.bottomCornerTop = g.bottomRuleTop;
    return g;
}

int panelLeft(int W, int panelWidth)
{
    // Centres the panel in the width minus 150 twips; for example, W=12180 and a 9000-twip panel
    // give (12180-9000-150)/2 = 1515.
    return (W - panelWidth - 150) / 2;
}

int panelTop(int H)
{
    // Stays at 510 up to H=9400, then moves down a quarter of the extra height; for example,
    // H=10600 gives 810.
    return 510 + std::max(H - 9400, 0) / 4;
}

QRect backdropRect(int W, int H)
{
    return QRect(120, 705, W - 300, H - 1285);
}

MousePageGeometry mousePageGeometry(int W, int H)
{
    MousePageGeometry g;
    g.picture = QRect(120, 705, W - 360, H - 1300);
    const int viewWidth = g.picture.width() + 630;
    int viewHeight;
    int viewTop;
    // height / width below 2/3, compared without rounding
    if (g.picture.height() * 3 < g.picture.width() * 2) {
        // Example: W=12180, H=8490 give a picture of 11820×7190 and a viewWidth of 12450. Because
        // 21570 < 23640, viewHeight = 8715 and viewTop = 7190+300-8715 = -1225, so the view
        // overhangs the picture's top.
        viewHeight = viewWidth * 21 / 30;
        viewTop = g.picture.height() + 300 - viewHeight;
    } else {
        viewHeight = viewWidth * 22 / 30;
        viewTop = g.picture.height() + 360 - viewHeight;
    }
    // A picture taller than the view would show an empty white band above the bottom-aligned
    // view; the view then starts at the picture's top and reaches just as far down (the page
    // keeps its proportions inside it and fills the rest with its own background).
    if (viewTop > 0) {
        // Example: a 6000-wide, 7000-tall picture gives viewWidth 6630, viewHeight 4862 and
        // viewTop 2498. The view then becomes 7360 tall, starting at 0.
        viewHeight += viewTop;
        viewTop = 0;
    }
    g.view = QRect(-180, viewTop, viewWidth, viewHeight);
    return g;
}

QRect downloadViewRect(int W, int H)
{
    return QRect(120, 640, W - 315, H - 1255);
}

} // namespace kl
