#include "MousePracticeWindow.h"

namespace kl {

MousePracticeWindow::MousePracticeWindow(QWidget *parent) : MainFrame(kMousePractice, Body::MousePage, QStringLiteral("\\index.htm"), QStringLiteral(""), parent)
{
}

} // namespace kl
