#include "WubiLists.h"

namespace kl::wubi {

QString firstLevelChars() { return QStringLiteral("工了以在有地一上不是中国同民为这我的要和产发人经主"); }
QString keyNameChars() { return QStringLiteral("工子又大月土王目水日口田山已火之金白木禾立女人纟言"); }
QString strokeChars() { return QStringLiteral("一丨丿丶乙"); }
QString firstLevelQwerty() { return QStringLiteral("我人有的和主产不为这一地在要工上是中国同民了发以经"); }
QString firstLevelQwertyLetters() { return QStringLiteral("qwertyuiopgfdsahjklmnbvcx"); }
QString keyNamesMembership() { return QStringLiteral("金人月白禾言立水火之工木大土王目日口田山已子女又纟"); }
QString strokesMembership() { return QStringLiteral("丶丿丨乙"); }

QString radicals(Edition e)
{
    if (e == Edition::Wubi86)
        return QStringLiteral("钅勹夕儿亻八彡用乃豕手扌斤竹攵彳攵文方广讠亠冫疒辛丬六门氵小灬米冖宀辶廴匚戈弋廿艹七丁西厂犬古石三古十士雨寸二干戋五上止卜曰虫早刂川皿四囗甲车力由冂贝几己巳尸心忄羽耳了卩阝凵孑也刀九臼彐巛巴马厶幺弓匕");
    return QStringLiteral("钅勹夕儿亻八彡用乃毛气羊业甫戊未甘夫皮艮母豕手扌斤竹攵彳攵文方广讠亠冫疒辛丬六门氵小灬米冖宀辶廴匚戈弋廿艹七丁西厂犬古石三古十士雨寸二干戋五上止卜曰虫早刂川皿四囗甲车力由冂贝几己巳尸心忄羽耳了卩阝凵孑也刀九臼彐巛巴马厶幺弓匕");
}

QString keyMnemonic(Edition e, int key)
{
    static const char16_t *m86[25] = {
        u"工戈草头右框七", u"子耳了也框向上", u"又巴马，丢矢矣", u"大犬三羊古石厂", u"月衫乃用家衣底",
        u"土士二干十寸雨", u"王旁青头兼五一", u"目具上止卜虎皮", u"水旁兴头小倒立", u"日早两竖与虫依",
        u"口与川，字根稀", u"田甲方框四车力", u"山由贝，下框几", u"已半巳满不出己", u"火业头，四点米",
        u"之宝盖，摘示衣", u"金勹缺点无尾鱼", u"白手看头三二斤", u"木丁西，在一四", u"禾竹一丿双人立",
        u"立辛两点六门病", u"女刀九臼山朝西", u"人和八，三四里", u"慈母无心弓和匕", u"言文方广在四一"};
    static const char16_t *m98[25] = {
        u"工戈草头右框七", u"子耳了也乃框皮", u"又巴牛厶马失蹄", u"大犬戊其古石厂", u"月用力豸毛衣臼",
        u"土干十寸未甘雨", u"王旁青头五夫一", u"目上卜止虎头具", u"水族三点鳖头小", u"日早两竖与虫依",
        u"口中两川三个竖", u"田甲方框四车里", u"山由贝骨下框集", u"已类左框心尸羽", u"火业广鹿四点米",
        u"之字宝盖补示衣", u"金夕鸟儿犭边鱼", u"白斤气丘叉手提", u"木丁西甫一四里", u"禾竹反文双人立",
        u"立辛六羊病门里", u"女刀九艮山西倒", u"人八登头单人几", u"幺母贯头弓和匕", u"言文方点谁人去"};
    if (key < 0 || key > 24)
        return {};
    return QString::fromUtf16(e == Edition::Wubi86 ? m86[key] : m98[key]);
}

CellRange keyRadicalRange(Edition e, int key)
{
    static const CellRange r86[25] = {
        {1, 11}, {12, 20}, {178, 183}, {21, 32}, {33, 42}, {43, 51}, {61, 65}, {107, 115}, {52, 60},
        {66, 73}, {105, 106}, {184, 194}, {74, 80}, {81, 93}, {172, 177}, {116, 121}, {94, 104},
        {122, 129}, {169, 171}, {130, 137}, {138, 147}, {195, 201}, {148, 152}, {153, 158}, {159, 168}};
    static const CellRange r98[25] = {
        {1, 11}, {12, 21}, {179, 185}, {22, 32}, {33, 45}, {46, 56}, {57, 64}, {186, 194}, {65, 74},
        {75, 82}, {168, 170}, {201, 210}, {83, 88}, {89, 102}, {171, 178}, {103, 109}, {110, 119},
        {120, 129}, {219, 222}, {130, 136}, {137, 149}, {211, 218}, {195, 200}, {150, 158}, {159, 167}};
    if (key < 0 || key > 24)
        return {0, -1};
    return e == Edition::Wubi86 ? r86[key] : r98[key];
}

int radicalStripCellCount(Edition e)
{
    return e == Edition::Wubi86 ? 201 : 222;
}

int keyOfRadicalCell(Edition e, int cell)
{
    for (int k = 0; k < 25; ++k) {
        const CellRange r = keyRadicalRange(e, k);
        if (cell >= r.first && cell <= r.last)
            return k;
    }
    return -1;
}

} // namespace kl::wubi
