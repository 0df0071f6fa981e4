#include "Messages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kl {

namespace {
MessageHooks g_hooks;
}

void setMessageHooks(const MessageHooks &hooks)
{
    g_hooks = hooks;
}

void showMessage(const QString &title, const QString &text, MessageIcon icon, QWidget *parent)
{
    if (g_hooks.message) {
        g_hooks.message(title, text, icon);
        return;
    }
    QMessageBox::Icon i = QMessageBox::Information;
    switch (icon) {
    case MessageIcon::Information: i = QMessageBox::Information; break;
    case MessageIcon::Warning: i = QMessageBox::Warning; break;
    case MessageIcon::Critical: i = QMessageBox::Critical; break;
    case MessageIcon::Question: i = QMessageBox::Question; break;
    }
    QMessageBox box(i, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

void endProgram()
{
    if (g_hooks.end) {
        g_hooks.end();
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace kl
