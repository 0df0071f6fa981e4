#pragma once
// The hidden menu host: owns the popup menus every main window opens (options and help,
// background music, the fifty-article list) and the music player. Never shown.
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QAction;

namespace kl {

class MusicMenu;

// Designed name "Form3", kept as its objectName.
class MenuHost : public QWidget {
    Q_OBJECT
public:
    MenuHost();
    ~MenuHost() override;

    // The load steps: resume an unfinished download, open the start window, tick the edition,
    // start the music menu. A failing step is skipped.
    void load();

    QMenu *optionsMenu() const { return options_; }
    QMenu *articleMenu() const { return articles_; }
    MusicMenu &music() const { return *music_; }
    void popupOptions(const QPoint &globalPos);
    void popupMusic(const QPoint &globalPos);
    void popupArticles(const QPoint &globalPos);

    // The records window behind the hidden entry "※ 打字成绩" (installed by the competition part).
    void setRecordsHandler(std::function<void()> handler) { recordsHandler_ = std::move(handler); }
    QAction *recordsEntry() const { return records_; }

    // Keyboard radical chart of an edition (0 = 86, 1 = 98), loaded on first use.
    QPixmap keyboardChart(int edition);

    // Chooses the Wubi edition: stores it, tells the user and ends the program.
    void chooseEdition(int edition);
    // The window index opened at start for a stored "wbBackup" value.
    static int startWindowFor(const QString &wbBackup);

private:
    QMenu *options_;
    QMenu *articles_;
    std::unique_ptr<MusicMenu> music_;
    QAction *wb86_ = nullptr, *wb98_ = nullptr, *records_ = nullptr;
    std::function<void()> recordsHandler_;
    QPixmap charts_[2];
};

// The menu host of the running program (nullptr before start-up).
MenuHost *menuHost();
void setMenuHost(MenuHost *host);

// Program entry of the tutor: single instance, shared state, the menu host. Returns the exit code.
int startTutor();

} // namespace kl
