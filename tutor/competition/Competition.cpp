#include "Competition.h"

#include "CompetitionSettings.h"
#include "CompetitionSettingsWindow.h"
#include "MenuHost.h"
#include "RecordsWindow.h"
#include "SettingsStore.h"
#include "TestClock.h"
#include "WindowManager.h"
#include "RadicalHintWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QTimer>

namespace kl
{

using namespace competition;

namespace
{
// The code of a run whose stored code cannot be read.
constexpr qint64 kFallbackTextCode = 8888;
} // namespace

CompetitionRules CompetitionRun::rules() const
{
    const SettingsStore &store = settings();
    const CompetitionChoices choices = readCompetitionChoices(store);
    CompetitionRules r;
    r.keypadDigits = choices.keypad;
    // The settings window stores its choice when it opens; without one the run is timed.
    r.timed = store.read(setting::kCompetitionKind, QStringLiteral("0")) == QStringLiteral("0");
    r.target = r.timed ? choices.minutes : choices.characters;
    // The start command stores a usable code; a hand-edited settings file may not have one.
    if (!TestClock::wholeNumber(store.read(setting::kCompetitionCode, QString::number(kFallbackTextCode)), &r.textCode))
        r.textCode = kFallbackTextCode;
    return r;
}

void CompetitionRun::testEnded(QWidget *window, const TestFigures &figures, const QString &summary)
{
    showCompetitionResult(window, CompetitionResult{figures, summary});
}

qint64 CompetitionRun::nextTextCode()
{
    // The keypad text is always the same text; the code picks the page, which stays inside its
    // first half (the designed 5–204 ran past its end). A library code is kept for the next run.
    const qint64 code = textCodeFor(QRandomGenerator::global()->generateDouble());
    if (!readCompetitionChoices(settings()).keypad)
        settings().write(setting::kCompetitionCode, QString::number(code));
    return code;
}

void Competition::startRun()
{
    // No window may be left open while the practice windows are swapped; the program must not
    // end on the way.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);

    auto &wm = WindowManager::instance();
    wm.discardWindow(kArticle);   // a run on before ends with its window
    if (CompetitionSettingsWindow *w = CompetitionSettingsWindow::current()) {
        w->hide();
        w->deleteLater();
    }
    closeRecordsWindow();
    for (int i : {kMousePractice, kWubiPractice, kFingeringDrill, kEnglishTest})
        wm.discardWindow(i);
    // The radical hint window is only hidden.
    if (RadicalHintWindow *hint = RadicalHintWindow::loaded())
        hint->hide();

    run_.start();
    wm.showWindow(kArticle);
    settings().write(setting::kStartWindow, QStringLiteral("4"));

    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
}

void Competition::installMenu()
{
    MenuHost *host = menuHost();
    if (!host)
        return;
    QMenu *menu = host->optionsMenu();
    if (menu->findChild<QAction *>(QStringLiteral("Musethelpcompete")))
        return;
    host->setRecordsHandler([] { showRecords(QApplication::activeWindow()); });
    QAction *records = host->recordsEntry();
    records->setVisible(true);
    auto *settingsEntry = new QAction(QStringLiteral("※ 竞赛设置"), menu);
    settingsEntry->setObjectName(QStringLiteral("Musethelpcompete"));
    menu->insertAction(records, settingsEntry);
    QObject::connect(settingsEntry, &QAction::triggered, [this] { CompetitionSettingsWindow::open(*this); });
}

void Competition::install()
{
    // The menu host is made by startTutor(); its menus are filled once the event loop runs,
    // before the user can open them.
    QTimer::singleShot(0, [this] { installMenu(); });
}

} // namespace kl
