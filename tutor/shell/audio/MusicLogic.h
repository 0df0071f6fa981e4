#pragma once
// The background music behind the "背景音乐" menu: the song list, the random pick, the automatic
// start, the completion chain and the states of the menu entries. No widgets here.
#include "Audio.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace kl {

class SettingsStore;

struct MusicMenuState {
    bool playEnabled = true;   // "◎播　放"
    bool closeEnabled = false; // "Ｘ关　闭"
    int volumeLevel = 8;       // the ticked level of "№音　量"
    bool autoStartTicked = false; // "启动播放"
    bool selectTicked = false;    // "自选文件…"
    QString selectCaption = QStringLiteral("自选文件…");
};

class MusicController : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutoStartMs = 2000;

    MusicController(SettingsStore &store, std::unique_ptr<MusicPlayer> player, QObject *parent = nullptr);
    ~MusicController() override;

    // Load of the menu host: entry states from the "song" setting, volume level 8, the song list
    // of songFolder, and the automatic start 2 s later when "song" is "1".
    void startUp(const QString &songFolder);
    // The automatic start (the 2-second timer fired): opens a random piece; its completion report
    // starts the playing.
    void autoStartFired();
    bool autoStartPending() const { return timer_.isActive(); }

    // "◎播　放": the last piece from its beginning, or a random piece when none was opened yet.
    void playClicked();
    void closeClicked();
    void volumeChosen(int level);
    void autoPlayToggled();
    // "自选文件…" after its dialog; an empty path (nothing chosen) does nothing.
    void fileChosen(const QString &path);

    // Other windows silence the music while they speak, and bring it back afterwards.
    void closeMusic();
    void restartMusic();
    // Unload of the menu host.
    void shutdown();

    // A random file of the song list (the folder joined with its name); empty when the list is.
    QString pickSong();
    QStringList songFiles() const { return songs_; }
    QString songFolder() const { return folder_; }

    const MusicMenuState &state() const { return state_; }
    MusicPlayer &player() { return *player_; }

    // Tests: a fixed random source (values in [0, 1)) and a volume sink instead of the mixer.
    void setRandomSource(std::function<double()> random) { random_ = std::move(random); }
    void setVolumeSink(std::function<void(uint32_t)> sink) { volumeSink_ = std::move(sink); }

signals:
    void stateChanged();

private:
    void onCompleted();
    void replay();
    void setPlaying(bool playing);

    SettingsStore &store_;
    std::unique_ptr<MusicPlayer> player_;
    MusicMenuState state_;
    QString folder_;
    QStringList songs_;
    QTimer timer_;
    std::function<double()> random_;
    std::function<void(uint32_t)> volumeSink_;
};

} // namespace kl
