#include "MusicLogic.h"

#include "SettingsStore.h"

#include <QDir>
#include <chrono>
#include <random>

namespace kl {

MusicController::MusicController(SettingsStore &store, std::unique_ptr<MusicPlayer> player, QObject *parent)
    : QObject(parent), store_(store), player_(std::move(player))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kAutoStartMs);
    connect(&timer_, &QTimer::timeout, this, &MusicController::autoStartFired);
    connect(player_.get(), &MusicPlayer::completed, this, &MusicController::onCompleted);
    // Reseeded from the clock before each pick, as the music has always been chosen.
    random_ = [] {
        std::mt19937 gen(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
    };
    volumeSink_ = &setMusicVolumeWord;
}

MusicController::~MusicController() = default;

void MusicController::startUp(const QString &songFolder)
{
    const bool autoStart = store_.read(setting::kMusicAutoStart, QStringLiteral("0"))
                           == QLatin1String("1");
    state_.playEnabled = !autoStart;
    state_.closeEnabled = autoStart;
    state_.autoStartTicked = autoStart;
    volumeChosen(8);
    folder_ = songFolder;
    songs_.clear();
    QDir dir(songFolder);
    if (dir.exists())
        songs_ = dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    if (autoStart)
        timer_.start();
    emit stateChanged();
}

QString MusicController::pickSong()
{
    if (songs_.isEmpty())
        return {};
    double r = random_();
    r = std::clamp(r, 0.0, 1.0);
    const qsizetype i = std::min<qsizetype>(qsizetype(r * double(songs_.size())), songs_.size() - 1);
    return QDir(folder_).filePath(songs_.at(i));
}

void MusicController::autoStartFired()
{
    timer_.stop();
    const QString song = pickSong();
    if (song.isEmpty())
        return;
    player_->setFileName(song);
    player_->open();
}

void MusicController::onCompleted()
{
    if (player_->mode() != MusicPlayer::ModeStopped)
        return;
    player_->close();
    const QString song = pickSong();
    if (song.isEmpty())
        return;
    player_->setFileName(song);
    player_->open();
    player_->play();
}

void MusicController::setPlaying(bool playing)
{
    state_.closeEnabled = playing;
    state_.playEnabled = !playing;
    emit stateChanged();
}

void MusicController::playClicked()
{
    // With nothing opened yet in this run the entry would play nothing while the menu says the
    // music plays: start a random piece of the song folder, as the automatic start does.
    if (player_->fileName().isEmpty()) {
        const QString song = pickSong();
        if (song.isEmpty())
            return; // no piece at all: the menu stays as it is
        player_->setFileName(song);
    }
    replay();
}

void MusicController::replay()
{
    player_->open();
    player_->rewind();
    player_->play();
    setPlaying(true);
}

void MusicController::closeClicked()
{
    player_->close();
    setPlaying(false);
}

void MusicController::volumeChosen(int level)
{
    if (level < 0 || level > 15)
        return;
    state_.volumeLevel = level;
    if (volumeSink_)
        volumeSink_(volumeWord(level));
    emit stateChanged();
}

void MusicController::autoPlayToggled()
{
    // Only the next start changes: the music playing now goes on (or stays off).
    if (store_.read(setting::kMusicAutoStart, QStringLiteral("0")) == QLatin1String("0")) {
        state_.autoStartTicked = true;
        store_.write(setting::kMusicAutoStart, QStringLiteral("1"));
    } else {
        state_.autoStartTicked = false;
        store_.write(setting::kMusicAutoStart, QStringLiteral("0"));
    }
    emit stateChanged();
}

void MusicController::fileChosen(const QString &path)
{
    if (path.isEmpty())
        return;
    player_->close();
    player_->setFileName(path);
    player_->open();
    player_->play();
    state_.selectTicked = true;
    state_.selectCaption = QStringLiteral("自选（") + path + QStringLiteral("）");
    setPlaying(true);
}

void MusicController::closeMusic()
{
    closeClicked();
}

void MusicController::restartMusic()
{
    // brings back what was playing; it never starts music the user did not ask for
    replay();
}

void MusicController::shutdown()
{
    timer_.stop();
    player_->close();
}

} // namespace kl
