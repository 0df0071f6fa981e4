#include "Form7.h"

namespace kl {

Form7::Form7(QWidget *parent) : MainFrame(kForm7, Body::MousePage, QStringLiteral("\\index.htm"), QStringLiteral(""), parent)
{
}

} // namespace kl
