/*
 * Keeps a label showing the input state in step with the keyboard layout and the Chinese/English
 * mode, and toggles the mode on a left click. The layout-change and state-change signals both
 * rerun update(), which rebuilds the text from stateText() and resizes the label to fit it.
 */
#include "WubiStatusMark.h"

#include "KeyboardLayouts.h"
#include "WubiInput.h"

#include <QMouseEvent>

namespace kl {

WubiStatusMark::WubiStatusMark(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("WubiStatusMark"));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("输入状态：点击或按 Shift 切换中文/英文"));
    setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: #a03000; border: 1px solid #c8a060;"
                                 " border-radius: 3px; padding: 0 3px; }"));
    connect(&KeyboardLayouts::instance(), &KeyboardLayouts::activeLayoutChanged, this, [this] { update(); });
    connect(&WubiInputState::instance(), &WubiInputState::changed, this, [this] { update(); });
    update();
}

QString WubiStatusMark::stateText()
{
    const KeyboardLayouts &k = KeyboardLayouts::instance();
    if (!k.wubiActive())
        return QStringLiteral("英");
    // Any Wubi layout other than the 98 one counts as 86.
    const QString edition = k.activeLayout() == kWubi98Layout ? QStringLiteral("98") : QStringLiteral("86");
    return (wubiChineseMode() ? QStringLiteral("中") : QStringLiteral("英")) + edition;
}

void WubiStatusMark::update()
{
    setText(stateText());
    adjustSize();
}

void WubiStatusMark::mousePressEvent(QMouseEvent *e)
{
    // Other buttons keep the label's default handling.
    if (e->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(e);
    toggleWubiChineseMode();
    e->accept();
}

} // namespace kl
