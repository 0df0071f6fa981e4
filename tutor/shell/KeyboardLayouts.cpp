/*
 * Keeps the process-wide keyboard state and the helpers that pick a layout from a window's list.
 * The singleton holds the installed descriptions and the active one, and activate signals only a
 * real change. buildLayoutList copies the installed list and drops the built-in Wubi entries that
 * the registered check rejects. selectEnglishLayout and selectWubiLayout search such a list and
 * activate what they find.
 */
#include "KeyboardLayouts.h"

namespace kl {

KeyboardLayouts &KeyboardLayouts::instance()
{
    static KeyboardLayouts layouts;
    return layouts;
}

KeyboardLayouts::KeyboardLayouts()
    : installed_({kEnglishLayout, kWubi86Layout, kWubi98Layout}), active_(kEnglishLayout)
{
}

void KeyboardLayouts::setInstalledLayouts(const QStringList &descriptions)
{
    // Keeps at most the first 25 descriptions; a shorter list is taken whole.
    installed_ = descriptions.mid(0, 25);
}

void KeyboardLayouts::activate(const QString &description)
{
    // Reactivating the current description emits nothing, so listeners see only changes.
    if (active_ == description)
        return;
    active_ = description;
    emit activeLayoutChanged(active_);
}

namespace {
bool (*&builtInCheck())(const QString &)
{
    // A single function-local slot, returned by reference so setBuiltInLayoutCheck can write it;
    // it starts null, which means no check.
    static bool (*check)(const QString &) = nullptr;
    return check;
}
} // namespace

void setBuiltInLayoutCheck(bool (*available)(const QString &description))
{
    builtInCheck() = available;
}

QStringList buildLayoutList()
{
    QStringList list = KeyboardLayouts::instance().installedLayouts();
    // Only kWubi86Layout and kWubi98Layout can be removed, and only when a check is registered and
    // answers false for them.
    if (auto check = builtInCheck())
        list.removeIf([check](const QString &d) { return (d == kWubi86Layout || d == kWubi98Layout) && !check(d); });
    return list;
}

bool selectEnglishLayout(const QStringList &list, bool allowEmpty)
{
    for (const QString &d : list) {
        if (d.contains(QStringLiteral("english"), Qt::CaseSensitive) || (allowEmpty && d.isEmpty())) {
            // An empty description, accepted only with allowEmpty, activates kEnglishLayout rather
            // than an empty name.
            KeyboardLayouts::instance().activate(d.isEmpty() ? kEnglishLayout : d);
            return true;
        }
    }
    return false;
}

std::optional<int> findWubiLayout(const QStringList &list, const QString &wboption, QString *message)
{
    struct Rule {
        const char16_t *option;
        const char16_t *needle;
        const char16_t *without;
        const char16_t *message;
    };
    static const Rule rules[] = {
        {u"0", u"五笔", u"98版", u"您未安装五笔输入法"},
        {u"1", u"98版", nullptr, u"您未安装当前设置:五笔98版"},
        {u"2", u"二笔", nullptr, u"您未安装二笔输入法"},
        {u"3", u"双拼", nullptr, u"您未安装双拼输入法"},
        {u"4", u"大众形音", nullptr, u"您未安装大众形音输入法"},
    };
    if (message)
        message->clear();
    // Only the rule whose option equals wboption is used. The first entry containing its needle
    // and not its without text wins, so option "0" skips entries that also contain rule 1's
    // needle. An option with no rule returns nullopt and leaves the message cleared.
    for (const Rule &r : rules) {
        if (wboption != QString::fromUtf16(r.option))
            continue;
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].contains(QString::fromUtf16(r.needle)))
                continue;
            if (r.without && list[i].contains(QString::fromUtf16(r.without)))
                continue;
            return i;
        }
        if (message)
            *message = QString::fromUtf16(r.message);
        return std::nullopt;
    }
    return std::nullopt;
}

void selectWubiLayout(const QStringList &list, const QString &wboption,
                      const std::function<void(const QString &)> &showMessage)
{
    QString message;
    if (auto i = findWubiLayout(list, wboption, &message)) {
        KeyboardLayouts::instance().activate(list[*i]);
        return;
    }
    // An empty message, from an unknown option, shows nothing.
    if (!message.isEmpty() && showMessage)
        showMessage(message);
}

} // namespace kl
