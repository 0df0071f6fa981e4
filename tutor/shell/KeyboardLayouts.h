#pragma once
// Keyboard layouts and input methods as the windows see them: a list of descriptions per window
// and one active layout for the whole program. On this platform the list is our own: an English
// layout and the tutor's built-in Wubi input methods of both editions. While a Wubi layout is
// active, the tutor's text boxes type through the built-in input method; a system input method
// (fcitx, ibus) still reaches them through Qt as usual.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kl {

inline const QString kEnglishLayout = QStringLiteral("english(american)");
inline const QString kWubi86Layout = QStringLiteral("五笔型输入法86版");
inline const QString kWubi98Layout = QStringLiteral("五笔型输入法98版");

class KeyboardLayouts : public QObject {
    Q_OBJECT
public:
    // A singleton because it stands for the desktop's keyboard, whose active layout is one per process.
    static KeyboardLayouts &instance();

    // The installed layouts, at most 25, as descriptions in layout order: "english(american)" for
    // a plain layout, the input-method description otherwise.
    QStringList installedLayouts() const { return installed_; }
    // Tests and the data check replace the installed list.
    void setInstalledLayouts(const QStringList &descriptions);

    QString activeLayout() const { return active_; }
    bool wubiActive() const { return active_ == kWubi86Layout || active_ == kWubi98Layout; }
    // Makes the layout with this description active.
    void activate(const QString &description);

signals:
    void activeLayoutChanged(const QString &description);

private:
    KeyboardLayouts();
    QStringList installed_;
    QString active_;
};

// The hidden list Combo1 a window builds when it loads.
QStringList buildLayoutList();

// The built-in input method registers which of its layouts it can serve (their tables exist);
// buildLayoutList() leaves out the built-in Wubi layouts it reports missing. No check: all listed.
void setBuiltInLayoutCheck(bool (*available)(const QString &description));

// Activates the first layout of `list` whose description contains "english" (exact comparison);
// in the article window (allowEmpty) an empty description qualifies too. Returns false, leaving
// the active layout alone, when none does.
bool selectEnglishLayout(const QStringList &list, bool allowEmpty = false);

// The layout of `list` for the edition setting "wboption" ("0" … "4"), or nullopt.
// `message` receives the text to show when nothing matches (empty for values outside "0"–"4").
std::optional<int> findWubiLayout(const QStringList &list, const QString &wboption, QString *message);

// Activates the Wubi layout of the edition; when there is none, shows the message (title
// "Keyloom", information icon) through `showMessage` and leaves the keyboard as it was.
void selectWubiLayout(const QStringList &list, const QString &wboption,
                      const std::function<void(const QString &)> &showMessage);

} // namespace kl
