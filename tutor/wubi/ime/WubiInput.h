#pragma once
// The tutor's own Wubi input method, attached to the text boxes that take hanzi. While one of the
// layouts "五笔型输入法86版" / "五笔型输入法98版" is active (KeyboardLayouts), key presses in an
// attached box go through the input method of that edition and a committed word arrives as one
// change of the box; while the English layout is active, keys pass straight through.
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace kl {

// Attaches the input method to a QLineEdit, QTextEdit or QPlainTextEdit. Safe to call once per box.
void attachWubiInput(QWidget *textBox);

// Key presses the input method takes never reach the box's keyPressEvent (as with a system input
// method through Qt). A window that counts keystrokes can hear of them here; one listener per box.
void setWubiKeyListener(QWidget *textBox, std::function<void(QKeyEvent *)> listener);

// The table file of an edition (86 or 98) in the program folder, and whether it is there. A
// built-in layout whose table is missing is left out of the layout lists.
QString wubiTablePath(int edition);
bool wubiTableAvailable(int edition);

// Chinese (中) or English (英) input while a Wubi layout is active; Shift in a box and the status
// mark toggle it. Toggling while the English layout is active brings back the Wubi layout last
// used (86 when none was).
bool wubiChineseMode();
void toggleWubiChineseMode();

// Tells the status marks that the input state changed (中/英; layout changes come from
// KeyboardLayouts).
class WubiInputState : public QObject {
    Q_OBJECT
public:
    static WubiInputState &instance();
signals:
    void changed();
};

} // namespace kl
