#include "Wblx.h"

namespace kl {

Wblx::Wblx(QWidget *parent) : MainFrame(kWblx, Body::Panel, QStringLiteral("\\03.htm"), QStringLiteral("Picture12"), parent)
{
}

} // namespace kl
