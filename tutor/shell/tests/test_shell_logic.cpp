#include "Captions.h"
#include "FrameLogic.h"
#include "KeyboardLayouts.h"

#include <gtest/gtest.h>

using namespace kl;

TEST(FrameTabs, HoverMovesFromEntryToEntryAsTheMouseDoes)
{
    MenuBarHover hover;
    FrameTabs tabs(kArticle, hover);
    EXPECT_EQ(tabs.picture(kArticle), TabPicture::Own);

    tabs.highlightTab(1);
    EXPECT_EQ(tabs.picture(1), TabPicture::Hovered);
    EXPECT_EQ(hover.tab, 1);

    // straight onto entry 2: both show hovered until the next move over entry 2
    tabs.highlightTab(2);
    EXPECT_EQ(tabs.picture(1), TabPicture::Hovered);
    EXPECT_EQ(tabs.picture(2), TabPicture::Hovered);
    EXPECT_EQ(hover.tab, 2);
    tabs.highlightTab(2);
    EXPECT_EQ(tabs.picture(1), TabPicture::Normal);
    EXPECT_EQ(tabs.picture(2), TabPicture::Hovered);

    // the own entry never takes the hover picture, and hovering it keeps the hovered entry
    tabs.highlightTab(kArticle);
    EXPECT_EQ(tabs.picture(kArticle), TabPicture::Own);
    EXPECT_EQ(hover.tab, 2);

    tabs.clearFrameHighlights();
    EXPECT_EQ(hover.tab, kNoTab);
    for (int i = 0; i < kWindowCount; ++i)
        EXPECT_EQ(tabs.picture(i), i == kArticle ? TabPicture::Own : TabPicture::Normal) << i;
}

TEST(FrameTabs, HoveredEntryIsSharedBetweenWindowsOfOneMenuBar)
{
    MenuBarHover hover;
    FrameTabs a(kMousePractice, hover), b(kEnglishTest, hover);
    a.highlightTab(3);
    // the other window sees entry 3 as the hovered one and leaves it alone
    b.highlightTab(3);
    EXPECT_EQ(b.picture(3), TabPicture::Normal);
    EXPECT_EQ(hover.tab, 3);
}

TEST(FrameLayout, PanelPlacement)
{
    struct Case {
        int H;
        int top;
    };
    for (const Case c : {Case{8490, 510}, Case{9400, 510}, Case{9403, 510}, Case{9404, 511}, Case{10200, 710}, Case{15930, 2142}})
        EXPECT_EQ(panelTop(c.H), c.top) << c.H;
    EXPECT_EQ(panelLeft(19320, 12255), 3457);
    EXPECT_EQ(panelLeft(12180, 12255), -112); // the panel may overhang a small window
}

TEST(FrameLayout, ResizeRules)
{
    const FrameGeometry g = frameGeometry(19320, 15930);
    EXPECT_EQ(g.rightStripLeft, 19095);
    EXPECT_EQ(g.bottomRuleTop, 15330);
    EXPECT_EQ(g.linkHoverLeft, 17320);
    EXPECT_EQ(g.linkLeft, 17440);
    EXPECT_EQ(g.topCornerLeft, 18990);
    EXPECT_EQ(g.bottomCornerLeft, 18945);
    EXPECT_EQ(g.bottomCornerTop, 15330);
    const QRect bd = backdropRect(19320, 15930);
    EXPECT_EQ(bd.width(), 19020);
    EXPECT_EQ(bd.height(), 14645);
}

TEST(FrameLayout, MousePageKeepsItsProportions)
{
    // tall body: 30 : 22, bottom-aligned with the picture
    MousePageGeometry tall = mousePageGeometry(19320, 14500);
    EXPECT_EQ(tall.picture.size(), QSize(18960, 13200));
    EXPECT_EQ(tall.view.width(), 19590);
    EXPECT_EQ(tall.view.height(), 19590 * 22 / 30);
    EXPECT_EQ(tall.view.top(), 13200 + 360 - 19590 * 22 / 30);
    EXPECT_LE(tall.view.top(), 0);
    // a body taller still (1280 × 1024): no white band above the view, the same bottom edge
    MousePageGeometry taller = mousePageGeometry(19320, 15930);
    EXPECT_EQ(taller.picture.size(), QSize(18960, 14630));
    EXPECT_EQ(taller.view.top(), 0);
    EXPECT_EQ(taller.view.bottom(), 14630 + 360 - 1);
    // wide body: 30 : 21
    MousePageGeometry wide = mousePageGeometry(28920, 16770);
    EXPECT_LT(wide.picture.height() * 3, wide.picture.width() * 2);
    EXPECT_EQ(wide.view.height(), wide.view.width() * 21 / 30);
    EXPECT_EQ(wide.view.top(), wide.picture.height() + 300 - wide.view.height());
    EXPECT_EQ(wide.view.left(), -180);
}

TEST(Captions, ByEditionAndWindow)
{
    EXPECT_EQ(windowCaption(kMousePractice, "0"), "Keyloom V8.6（当前设置:五笔86版）　★★★★★五星级打字教学软件！");
    EXPECT_EQ(windowCaption(kWubiPractice, "1"), "Keyloom V8.6（当前设置:五笔98版）　★★★★★五星级打字教学软件！");
    EXPECT_EQ(windowCaption(kDownload, "3"), "Keyloom V8.6（当前设置:五笔98版）　★★★★★五星级打字教学软件！");
    EXPECT_EQ(windowCaption(kArticle, "0"), "Keyloom V8.6（当前设置:五笔86版）   F1编码  F2键盘  按PageUp前页，按PageDown后页");
    EXPECT_EQ(windowCaption(kArticle, "1"), "Keyloom V8.6（当前设置:五笔98版）   F1编码  F2键盘  按PageUp前页，按PageDown后页");
    EXPECT_EQ(windowCaption(kArticle, "2", "designed"), "designed");
}

TEST(KeyboardLayouts, WubiSelectionByEdition)
{
    struct Case {
        QStringList list;
        QString option;
        int chosen; // -1: none
        QString message;
    };
    const QStringList both = {"english(american)", "五笔型输入法98版", "五笔型输入法86版"};
    const Case cases[] = {
        {both, "0", 2, ""},
        {both, "1", 1, ""},
        {{"english(american)", "五笔型输入法98版"}, "0", -1, "您未安装五笔输入法"},
        {{"english(american)"}, "1", -1, "您未安装当前设置:五笔98版"},
        {{"english(american)", "万能五笔"}, "1", -1, "您未安装当前设置:五笔98版"},
        {{"english(american)", "二笔输入法"}, "2", 1, ""},
        {{"english(american)"}, "2", -1, "您未安装二笔输入法"},
        {{"english(american)"}, "3", -1, "您未安装双拼输入法"},
        {{"智能双拼"}, "3", 0, ""},
        {{"english(american)"}, "4", -1, "您未安装大众形音输入法"},
        {both, "5", -1, ""},
        {both, "", -1, ""},
    };
    for (const Case &c : cases) {
        QString message = "unchanged";
        auto found = findWubiLayout(c.list, c.option, &message);
        EXPECT_EQ(found.value_or(-1), c.chosen) << c.option.toStdString();
        EXPECT_EQ(message, c.message) << c.option.toStdString();
    }
}

TEST(KeyboardLayouts, SelectingActivatesOrReportsOnce)
{
    auto &layouts = KeyboardLayouts::instance();
    layouts.activate(kEnglishLayout);
    QStringList shown;
    auto show = [&](const QString &m) { shown << m; };
    selectWubiLayout(buildLayoutList(), "1", show);
    EXPECT_EQ(layouts.activeLayout(), kWubi98Layout);
    EXPECT_TRUE(layouts.wubiActive());
    EXPECT_TRUE(shown.isEmpty());

    selectWubiLayout({"english(american)"}, "0", show);
    EXPECT_EQ(shown, QStringList{"您未安装五笔输入法"});
    EXPECT_EQ(layouts.activeLayout(), kWubi98Layout); // the keyboard stays as it was

    // "english" compares with letter case as written; only the article window takes an empty one
    EXPECT_FALSE(selectEnglishLayout({"五笔型输入法86版", "English(US)"}));
    EXPECT_EQ(layouts.activeLayout(), kWubi98Layout);
    EXPECT_FALSE(selectEnglishLayout({"五笔型输入法86版", ""}));
    EXPECT_TRUE(selectEnglishLayout({"五笔型输入法86版", ""}, true));
    EXPECT_EQ(layouts.activeLayout(), kEnglishLayout);
    layouts.activate(kWubi86Layout);
    EXPECT_TRUE(selectEnglishLayout(buildLayoutList()));
    EXPECT_EQ(layouts.activeLayout(), kEnglishLayout);
}

TEST(KeyboardLayouts, ListHoldsAtMost25Layouts)
{
    auto &layouts = KeyboardLayouts::instance();
    const QStringList saved = layouts.installedLayouts();
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("layout %1").arg(i);
    layouts.setInstalledLayouts(many);
    EXPECT_EQ(buildLayoutList().size(), 25);
    layouts.setInstalledLayouts(saved);
    EXPECT_EQ(buildLayoutList(), (QStringList{kEnglishLayout, kWubi86Layout, kWubi98Layout}));
}
