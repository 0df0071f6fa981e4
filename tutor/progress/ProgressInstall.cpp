#include "ProgressInstall.h"

#include "MenuHost.h"
#include "HistoryRecorder.h"
#include "Messages.h"
#include "ProgressWindow.h"
#include "SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace kl {

namespace {

void installProgressMenu(const QPointer<progress::HistoryRecorder> &recorder)
{
    MenuHost *host = menuHost();
    if (!host)
        return;
    QMenu *menu = host->optionsMenu();
    if (menu->findChild<QAction *>(QStringLiteral("Musethelpprogress")))
        return;
    auto *entry = new QAction(QStringLiteral("◎ 学习进度"), menu);
    entry->setObjectName(QStringLiteral("Musethelpprogress"));
    // Beside the other extra windows, before the tutorial.
    QAction *before = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QStringLiteral("Musethelptext"))
            before = a;
    menu->insertAction(before, entry);
    QObject::connect(entry, &QAction::triggered, [recorder] { progress::ProgressWindow::open(recorder.data(), QApplication::activeWindow()); });
}

} // namespace

progress::HistoryRecorder *installProgress()
{
    using progress::HistoryRecorder;
    // The code table of the edition the tutor runs with (a change takes effect at the next
    // start), read on the recorder's thread at the first session.
    const auto edition = wubi::editionFromSetting(
        editionSetting());
    auto table = std::make_shared<QString>();
    auto loaded = std::make_shared<bool>(false);
    auto *recorder = new HistoryRecorder(progress::HistoryStore::defaultPath(), [=](QChar h) {
        if (!*loaded) {
            *table = wubi::loadCharCodeTable(edition);
            *loaded = true;
        }
        return wubi::lookupCharCode(*table, h);
    });
    QObject::connect(recorder, &HistoryRecorder::historyReplaced, qApp, [](const QString &copy) {
        showMessage(QStringLiteral("学习进度"),
                    QStringLiteral("练习记录文件已损坏，无法读取。\n原文件已保留为：\n%1\n从现在起将记录到新的文件中。")
                        .arg(QDir::toNativeSeparators(copy)),
                    MessageIcon::Warning);
    });
    // Everything queued is written before the program ends; whoever holds it sees it gone.
    const QPointer<HistoryRecorder> held(recorder);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [held] { delete held.data(); });
    recorder->open();
    QTimer::singleShot(0, [held] { installProgressMenu(held); });
    return recorder;
}

} // namespace kl
