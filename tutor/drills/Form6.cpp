#include "Form6.h"

namespace kl {

Form6::Form6(QWidget *parent) : MainFrame(kForm6, Body::Panel, QStringLiteral("\\01.htm"), QStringLiteral("Picture3"), parent)
{
}

} // namespace kl
