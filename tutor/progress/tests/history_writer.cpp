// Appends sessions to the history file named on the command line and prints the number written
// after each commit, until it is killed. With "--hang N" it writes N sessions, then leaves a
// session half written in an open transaction and waits to be killed.
#include "HistoryStore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

using namespace kl::progress;

static SessionRecord session(int n)
{
    SessionRecord s;
    s.ended = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(n * 60);
    s.window = QStringLiteral("五笔练习");
    s.lesson = QStringLiteral("单字");
    s.durationMs = 60000;
    s.chars = 10;
    s.right = 9;
    s.wrong = 1;
    s.speed = 9;
    s.speedUnit = speedUnitHanzi();
    for (const char *u : {"a", "b", "c", "d", "e"})
        s.units.append(UnitTally{UnitKind::Key, QString::fromLatin1(u), 1, 0, 100, 1});
    return s;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const bool hang = args.size() >= 4 && args.at(2) == QStringLiteral("--hang");
    const int before = hang ? args.at(3).toInt() : -1;
    HistoryStore store;
    if (!store.open(args.at(1)))
        return 1;
    for (int n = 1; before < 0 || n <= before; ++n) {
        if (!store.append(session(n)))
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(args.at(1));
    if (!db.open() || !db.transaction())
        return 1;
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO sessions (ended, window, lesson, duration_ms, chars, right, wrong, speed,"
                          " speed_unit) VALUES ('2026-01-02T00:00:00', 'x', 'x', 1, 1, 1, 0, 1, 'x')"));
    q.exec(QStringLiteral("UPDATE units SET tries = tries + 1000"));
    std::printf("pending\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
