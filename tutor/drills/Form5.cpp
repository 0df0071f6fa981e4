#include "Form5.h"

namespace kl {

Form5::Form5(QWidget *parent) : MainFrame(kForm5, Body::Panel, QStringLiteral("\\02.htm"), QStringLiteral("Picture3"), parent)
{
}

} // namespace kl
