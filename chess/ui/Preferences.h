#pragma once
// What the game remembers between runs (view choices, the last folder of its file dialogs,
// the window's place), in a small INI file of its own: $XDG_CONFIG_HOME/boardwise/boardwise.ini.
// The designed "Setting.set" and "Thinker.set" are separate and still only written.
#include <QByteArray>
#include <QString>

namespace bw {

struct Preferences {
    bool showMoveList = false;
    bool flipped = false;
    QString lastFolder;
    QByteArray windowGeometry;

    static QString path();
    static Preferences load();
    void save() const;
};

} // namespace bw
