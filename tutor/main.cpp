// keyloom: the Wubi typing tutor.
#include "Competition.h"
#include "DownVarlo.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "Form6.h"
#include "Form7.h"
#include "Messages.h"
#include "Paths.h"
#include "ProgramDataCheck.h"
#include "ProgressInstall.h"
#include "QtTranslations.h"
#include "TutorApp.h"
#include "Wblx.h"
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

    auto &windows = kl::WindowManager::instance();
    windows.registerWindow(kl::kForm7, [] { return new kl::Form7; });
    windows.registerWindow(kl::kForm6, [] { return new kl::Form6; });
    windows.registerWindow(kl::kForm5, [] { return new kl::Form5; });
    windows.registerWindow(kl::kWblx, [] { return new kl::Wblx; });
    windows.registerWindow(kl::kForm2, [] { return new kl::Form2; });
    windows.registerWindow(kl::kDownVarlo, [] { return new kl::DownVarlo; });

    kl::installCompetition();
    kl::installProgress();

    // A damaged data file only leaves windows empty: say once, over the first window, which one.
    QTimer::singleShot(0, [] {
        const QStringList damaged = kl::damagedProgramFiles();
        if (!damaged.isEmpty())
            kl::showMessage(QStringLiteral("Keyloom"), kl::damagedFilesMessage(damaged, kl::programFolder()),
                            kl::MessageIcon::Warning);
    });

    return kl::startTutor();
}
