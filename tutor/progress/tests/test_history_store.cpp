// The history store: what it keeps, a kill while writing, a damaged file, an older file.
#include "HistoryStore.h"
#include "HistoryRecorder.h"
#include "PracticeRecorder.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

using namespace kl::progress;

namespace {

QString freshPath(const QString &name)
{
    QDir dir(kltest::runFolder());
    dir.mkpath(QStringLiteral("history"));
    const QString p = dir.filePath(QStringLiteral("history/") + name);
    for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(p + s);
    return p;
}

SessionRecord session(int minute, QList<UnitTally> units = {})
{
    SessionRecord s;
    s.ended = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(minute * 60);
    s.window = QStringLiteral("文章");
    s.lesson = QStringLiteral("第1篇, \"春\"");
    s.durationMs = 120000;
    s.chars = 100;
    s.right = 95;
    s.wrong = 5;
    s.speed = 47.5;
    s.speedUnit = speedUnitHanzi();
    s.codeLength = 2.41;
    s.keysPerSecond = 3.2;
    s.corrections = 7;
    s.units = std::move(units);
    return s;
}

} // namespace

TEST(HistoryStore, KeepsSessionsAndMergesUnitCounts)
{
    const QString path = freshPath(QStringLiteral("keep.sqlite"));
    {
        HistoryStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.schemaVersion(), HistoryStore::kSchemaVersion);
        ASSERT_TRUE(store.append(session(0, {{UnitKind::Hanzi, QStringLiteral("春"), 3, 1, 900, 2},
                                               {UnitKind::Key, QStringLiteral("d"), 4, 0, 400, 4}})));
        // An error-free session lengthens a run; a session with an error restarts it.
        ASSERT_TRUE(store.append(session(5, {{UnitKind::Hanzi, QStringLiteral("春"), 2, 0, 500, 2},
                                               {UnitKind::Key, QStringLiteral("d"), 2, 1, 300, 0}})));
    }
    HistoryStore store;
    ASSERT_TRUE(store.open(path));
    const QList<SessionRecord> all = store.sessions();
    ASSERT_EQ(all.size(), 2);
    const SessionRecord &s = all.first();
    EXPECT_EQ(s.ended.date(), session(0).ended.date());
    EXPECT_EQ(s.ended.time(), session(0).ended.time());
    EXPECT_EQ(s.lesson, session(0).lesson);
    EXPECT_EQ(s.right, 95);
    EXPECT_DOUBLE_EQ(s.speed, 47.5);
    EXPECT_DOUBLE_EQ(s.codeLength, 2.41);
    EXPECT_EQ(s.corrections, 7);
    EXPECT_EQ(store.units(UnitKind::Hanzi),
              (QList<UnitTally>{{UnitKind::Hanzi, QStringLiteral("春"), 5, 1, 1400, 4}}));
    EXPECT_EQ(store.units(UnitKind::Key), (QList<UnitTally>{{UnitKind::Key, QStringLiteral("d"), 6, 1, 700, 0}}));
    EXPECT_TRUE(store.units(UnitKind::Radical).isEmpty());
}

// A writer killed at any moment leaves whole sessions: the units of every stored session are
// there, and nothing of a session whose transaction was still open.
TEST(HistoryStore, WriterKilledMidWriteLosesNothingCommitted)
{
    struct Case {
        const char *name;
        QStringList extra;
        int expected; // -1: at least what the writer reported
    };
    const Case cases[] = {
        {"while appending", {}, -1},
        {"with an open transaction", {QStringLiteral("--hang"), QStringLiteral("3")}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshPath(QStringLiteral("killed.sqlite"));
        QProcess writer;
        writer.start(QStringLiteral(KL_HISTORY_WRITER), QStringList{path} + c.extra);
        ASSERT_TRUE(writer.waitForStarted());
        int reported = 0;
        bool pending = false;
        QByteArray buffer;
        while (!pending && (c.expected >= 0 || reported < 40)) {
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().constData();
            buffer += writer.readAllStandardOutput();
            qsizetype nl;
            while ((nl = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(nl);
                buffer.remove(0, nl + 1);
                if (line == "pending")
                    pending = true;
                else
                    reported = line.toInt();
            }
        }
        writer.kill(); // SIGKILL: no clean-up of any kind
        writer.waitForFinished();

        HistoryStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(store.damagedCopy().isEmpty());
        const int n = store.sessionCount();
        if (c.expected >= 0)
            EXPECT_EQ(n, c.expected);
        else
            EXPECT_GE(n, reported);
        const QList<UnitTally> keys = store.units(UnitKind::Key);
        ASSERT_EQ(keys.size(), 5);
        for (const UnitTally &k : keys)
            EXPECT_EQ(k.tries, n) << k.unit.toStdString();
        EXPECT_TRUE(store.append(session(100)));
    }
}

TEST(HistoryStore, DamagedFileIsKeptAsideAndANewOneStarted)
{
    // A real file cut short, as a crash of the disk or a bad copy leaves it.
    const QString good = freshPath(QStringLiteral("good.sqlite"));
    {
        HistoryStore store;
        ASSERT_TRUE(store.open(good));
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(store.append(session(i, {{UnitKind::Hanzi, QString(QChar(0x4e00 + i)), 1, 1, 10, 0}})));
    }
    {
        // Checkpoint the log into the main file, so that cutting the file cuts real pages.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checkpoint"));
        db.setDatabaseName(good);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("checkpoint"));
    const QByteArray real = kltest::readFile(good);
    ASSERT_GT(real.size(), 8192);
    QByteArray scrambled = real;
    for (qsizetype i = 4096; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"text", QByteArray("this is not a history file\n").repeated(50)},
        {"header only", real.left(100)},
        {"pages scrambled", scrambled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshPath(QStringLiteral("damaged.sqlite"));
        ASSERT_TRUE(kltest::writeFile(path, c.bytes));
        {
            // A reader beside the recorder leaves the file where it is, as it is.
            HistoryStore reader;
            reader.open(path, true);
            EXPECT_TRUE(reader.damagedCopy().isEmpty());
            EXPECT_EQ(kltest::readFile(path), c.bytes);
        }
        HistoryStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_FALSE(store.damagedCopy().isEmpty());
        EXPECT_TRUE(store.damagedCopy().startsWith(path + QStringLiteral(".damaged-")));
        EXPECT_EQ(kltest::readFile(store.damagedCopy()), c.bytes);
        EXPECT_EQ(store.sessionCount(), 0);
        EXPECT_TRUE(store.append(session(1)));
        QFile::remove(store.damagedCopy());
    }

    // An empty file (a crash before the first write) is simply a new history.
    const QString empty = freshPath(QStringLiteral("empty.sqlite"));
    ASSERT_TRUE(kltest::writeFile(empty, QByteArray()));
    HistoryStore store;
    ASSERT_TRUE(store.open(empty));
    EXPECT_TRUE(store.damagedCopy().isEmpty());
    EXPECT_TRUE(store.append(session(1)));
}

TEST(HistoryStore, UpgradesAFileOfTheFirstSchema)
{
    const QString path = freshPath(QStringLiteral("old.sqlite"));
    {
        // The first schema: no Wubi figures, no runs of right answers.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *sql : {
                 "CREATE TABLE sessions (id INTEGER PRIMARY KEY, ended TEXT NOT NULL, window TEXT NOT NULL,"
                 " lesson TEXT NOT NULL, duration_ms INTEGER NOT NULL, chars INTEGER NOT NULL, right INTEGER NOT NULL,"
                 " wrong INTEGER NOT NULL, speed REAL NOT NULL, speed_unit TEXT NOT NULL)",
                 "CREATE TABLE units (kind INTEGER NOT NULL, unit TEXT NOT NULL, tries INTEGER NOT NULL,"
                 " errors INTEGER NOT NULL, ms INTEGER NOT NULL, PRIMARY KEY (kind, unit))",
                 "INSERT INTO sessions VALUES (1, '2025-12-01T10:00:00', '英文打字', '第2篇', 60000, 200, 190, 10, 190, '键/分')",
                 "INSERT INTO units VALUES (0, 'q', 20, 4, 3000)",
                 "PRAGMA user_version = 1"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    HistoryStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.damagedCopy().isEmpty());
    EXPECT_EQ(store.schemaVersion(), 2);
    ASSERT_TRUE(store.append(session(0, {{UnitKind::Key, QStringLiteral("q"), 5, 0, 500, 5}})));
    const QList<SessionRecord> all = store.sessions();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].window, QStringLiteral("英文打字"));
    EXPECT_EQ(all[0].right, 190);
    EXPECT_EQ(all[0].speedUnit, speedUnitKeys());
    EXPECT_DOUBLE_EQ(all[0].codeLength, 0.0);
    EXPECT_EQ(all[0].corrections, 0);
    EXPECT_EQ(all[1].corrections, 7);
    EXPECT_EQ(store.units(UnitKind::Key), (QList<UnitTally>{{UnitKind::Key, QStringLiteral("q"), 25, 4, 3500, 5}}));
}

// The recorder writes on its own thread; after flush() a reader sees every session, with the
// radical and key counts of its hanzi added from the code table.
TEST(HistoryRecorder, WritesQueuedSessionsWithCodeUnits)
{
    const QString path = freshPath(QStringLiteral("recorder.sqlite"));
    {
        // 信 wyg: radicals w1 and y0, identification letter g.
        HistoryRecorder recorder(path, [](QChar h) {
            return h == QChar(0x4fe1) ? QStringLiteral("w1y0g") : QString();
        });
        for (int i = 0; i < 3; ++i)
            recorder.record(session(i, {{UnitKind::Hanzi, QStringLiteral("信"), 2, i == 0 ? 1 : 0, 800, 1}}));
        recorder.flush();
        EXPECT_EQ(recorder.written(), 3);
        EXPECT_EQ(recorder.failed(), 0);
    }
    HistoryStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.sessionCount(), 3);
    EXPECT_EQ(store.units(UnitKind::Radical),
              (QList<UnitTally>{{UnitKind::Radical, QStringLiteral("w1"), 6, 1, 2400, 3},
                                {UnitKind::Radical, QStringLiteral("y0"), 6, 1, 2400, 3}}));
    const QList<UnitTally> keys = store.units(UnitKind::Key);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].unit, QStringLiteral("g"));
    EXPECT_EQ(keys[0].tries, 6);
}

TEST(HistoryRecorder, TellsOfAReplacedFile)
{
    const QString path = freshPath(QStringLiteral("told.sqlite"));
    ASSERT_TRUE(kltest::writeFile(path, QByteArray(5000, 'x')));
    HistoryRecorder recorder(path, {});
    QString told;
    QObject::connect(&recorder, &HistoryRecorder::historyReplaced, [&](const QString &copy) { told = copy; });
    recorder.open();
    recorder.flush();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.startsWith(path + QStringLiteral(".damaged-"))) << told.toStdString();
    QFile::remove(told);
}

// A window's sink queues with the recorder it was given, and drops sessions once that recorder
// is gone (windows outlive it at shutdown) or when it was given none.
TEST(HistoryRecorder, SinkRecordsWhileItsRecorderLives)
{
    const QString path = freshPath(QStringLiteral("sink.sqlite"));
    EXPECT_FALSE(sessionSink(nullptr));
    SessionSink sink;
    {
        HistoryRecorder recorder(path, {});
        sink = sessionSink(&recorder);
        ASSERT_TRUE(sink);
        sink(session(0, {}));
        PracticeRecorder lesson(QStringLiteral("指法练习"));
        lesson.setSink(sink);
        lesson.answer(QStringLiteral("字母键位"), QString(), 3, true);
        lesson.finish();
        recorder.flush();
        EXPECT_EQ(recorder.written(), 2);
    }
    sink(session(1, {})); // the recorder is gone: nothing happens
    HistoryStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.sessionCount(), 2);
}
