#pragma once
// The background-music menu ("背景音乐") of the menu host and the music player behind it.
#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class QAction;

namespace kl {

class SettingsStore;
class MusicController;

class MusicMenu : public QObject {
    Q_OBJECT
public:
    MusicMenu(SettingsStore &store, QWidget *menuParent);
    ~MusicMenu() override;

    QMenu *menu() const { return menu_; }
    MusicController &controller() const { return *controller_; }

    // Start-up steps of the menu host: volume level 8, the song list (programFolder()/song), the
    // automatic start 2 s later when "启动播放" is on.
    void startUp();
    // Other windows stop the music while they speak and start it again afterwards.
    void closeMusic();
    void restartMusic();
    // Unload of the menu host.
    void shutdown();

    // The file dialog of "自选文件…": (parent, start folder, filter) -> chosen path or empty.
    // Tests replace it; the default is a QFileDialog.
    using FileChooser = std::function<QString(QWidget *, const QString &, const QString &)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    static QString fileFilter();

private:
    void chooseFile();
    void refresh();

    SettingsStore &store_;
    QMenu *menu_ = nullptr;
    MusicController *controller_ = nullptr;
    QAction *play_ = nullptr;
    QAction *close_ = nullptr;
    QAction *levels_[16] = {};
    QAction *autoPlay_ = nullptr;
    QAction *select_ = nullptr;
    FileChooser chooser_;
};

} // namespace kl
