// keyloom: the Wubi typing tutor.
#include "Competition.h"
#include "DownloadWindow.h"
#include "ArticleWindow.h"
#include "MenuHost.h"
#include "EnglishTestWindow.h"
#include "FingeringDrillWindow.h"
#include "MousePracticeWindow.h"
#include "Messages.h"
#include "Paths.h"
#include "ProgramDataCheck.h"
#include "ProgressInstall.h"
#include "QtTranslations.h"
#include "TutorApp.h"
#include "WubiPracticeWindow.h"
#include "WindowManager.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    kl::prepareApplication();
    QApplication app(argc, argv);
    kl::styleApplication(app);
    kl::installQtTranslations(app);
    kl::installStartupTrace(app);

    // The learner's history, handed to the windows whose sessions it keeps.
    kl::progress::HistoryRecorder *history = kl::installProgress();
    // Owns the competition run; an article window opened while a run is on belongs to it.
    kl::Competition competition;

    auto &windows = kl::WindowManager::instance();
    windows.registerWindow(kl::kMousePractice, [] { return new kl::MousePracticeWindow; });
    windows.registerWindow(kl::kFingeringDrill, [history] { return new kl::FingeringDrillWindow(history); });
    windows.registerWindow(kl::kEnglishTest, [history] { return new kl::EnglishTestWindow(history); });
    windows.registerWindow(kl::kWubiPractice, [history] { return new kl::WubiPracticeWindow(history); });
    windows.registerWindow(kl::kArticle, [&competition, history] {
        return new kl::ArticleWindow(competition.currentRun(), history);
    });
    windows.registerWindow(kl::kDownload, [] { return new kl::DownloadWindow; });

    competition.install();

    // A damaged data file only leaves windows empty: say once, over the first window, which one.
    QTimer::singleShot(0, [] {
        const QStringList damaged = kl::damagedProgramFiles();
        if (!damaged.isEmpty())
            kl::showMessage(QStringLiteral("Keyloom"), kl::damagedFilesMessage(damaged, kl::programFolder()),
                            kl::MessageIcon::Warning);
    });

    return kl::startTutor();
}
