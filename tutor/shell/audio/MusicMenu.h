#pragma once
// The background-music menu ("背景音乐") of the menu host and the music player behind it.
#include <QObject>

class QMenu;
class QWidget;

namespace kl {

class SettingsStore;

class MusicMenu : public QObject {
    Q_OBJECT
public:
    MusicMenu(SettingsStore &store, QWidget *menuParent);
    ~MusicMenu() override;

    QMenu *menu() const { return menu_; }

    // Start-up steps of the menu host: volume level 8, the song list, the automatic start.
    void startUp();
    // Other windows stop the music while they speak and start it again afterwards.
    void closeMusic();
    void restartMusic();
    // Unload of the menu host.
    void shutdown();

private:
    SettingsStore &store_;
    QMenu *menu_ = nullptr;
};

} // namespace kl
