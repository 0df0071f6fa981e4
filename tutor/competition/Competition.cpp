#include "Competition.h"

#include "MenuHost.h"
#include "ArticleWindow.h"
#include "CompetitionSettingsWindow.h"
#include "RecordsWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace kl
{

void installCompetitionMenu()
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
    QObject::connect(settingsEntry, &QAction::triggered, [] { CompetitionSettingsWindow::open(); });
}

void installCompetition()
{
    // The end of each competition test in the article window shows the records modally.
    ArticleWindow::setCompetitionRecordsHandler(
        [](QWidget *parent, const std::array<QString, 7> &figures, const QString &summary) {
            showCompetitionResult(parent, CompetitionResult{figures, summary});
        });
    // The menu host is made by startTutor(); its menus are filled once the event loop runs,
    // before the user can open them.
    QTimer::singleShot(0, [] { installCompetitionMenu(); });
}

} // namespace kl
