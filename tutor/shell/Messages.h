#pragma once
// Message boxes and the end of the program, in one place so that tests can watch them.
#include <QString>
#include <functional>

class QWidget;

namespace kl {

enum class MessageIcon { Information, Warning, Critical, Question };

// Shows a modal message box with one OK button.
void showMessage(const QString &title, const QString &text, MessageIcon icon = MessageIcon::Information,
                 QWidget *parent = nullptr);
// Ends the program (after the current event).
void endProgram();

struct MessageHooks {
    std::function<void(const QString &title, const QString &text, MessageIcon icon)> message;
    std::function<void()> end;
};
// Tests replace the real boxes and the end of the program; an empty hook restores the real one.
void setMessageHooks(const MessageHooks &hooks);

} // namespace kl
