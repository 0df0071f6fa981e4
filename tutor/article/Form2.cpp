#include "Form2.h"

namespace kl {

Form2::Form2(QWidget *parent) : MainFrame(kForm2, Body::Panel, QStringLiteral("\\04.htm"), QStringLiteral("Picture5"), parent)
{
}

} // namespace kl
