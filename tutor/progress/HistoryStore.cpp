#include "HistoryStore.h"

#include "Paths.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kl::progress {

QString speedUnitHanzi() { return QStringLiteral("字/分"); }
QString speedUnitKeys() { return QStringLiteral("键/分"); }

namespace {

QAtomicInt g_connections;

// The stored wall-clock time as a value without time zone: building ten thousand local times
// asks the time-zone rules ten thousand times, which made the progress window slow to open.
QDateTime wallClock(const QString &text)
{
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime t = QTime::fromString(text.mid(11, 8), Qt::ISODate);
    return d.isValid() ? QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC) : QDateTime();
}

// Each schema step, applied in order from the file's user_version.
const char *const kVersion1[] = {
    ("CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY, ended TEXT NOT NULL, window TEXT NOT NULL,"
     " lesson TEXT NOT NULL, duration_ms INTEGER NOT NULL, chars INTEGER NOT NULL, right INTEGER NOT NULL,"
     " wrong INTEGER NOT NULL, speed REAL NOT NULL, speed_unit TEXT NOT NULL)"),
    ("CREATE TABLE IF NOT EXISTS units (kind INTEGER NOT NULL, unit TEXT NOT NULL, tries INTEGER NOT NULL,"
     " errors INTEGER NOT NULL, ms INTEGER NOT NULL, PRIMARY KEY (kind, unit))"),
    "PRAGMA user_version = 1",
};
// Version 2: the Wubi figures of a session, and the run of right answers that ends a drill.
const char *const kVersion2[] = {
    "ALTER TABLE sessions ADD COLUMN code_length REAL NOT NULL DEFAULT 0",
    "ALTER TABLE sessions ADD COLUMN keys_per_second REAL NOT NULL DEFAULT 0",
    "ALTER TABLE sessions ADD COLUMN corrections INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE units ADD COLUMN right_run INTEGER NOT NULL DEFAULT 0",
    "PRAGMA user_version = 2",
};

template <size_t N>
bool runAll(QSqlDatabase &db, const char *const (&steps)[N], QString *error)
{
    QSqlQuery q(db);
    for (const char *sql : steps)
        if (!q.exec(QString::fromLatin1(sql))) {
            *error = q.lastError().text();
            return false;
        }
    return true;
}

} // namespace

HistoryStore::HistoryStore()
    : connection_(QStringLiteral("kl-history-%1").arg(g_connections.fetchAndAddRelaxed(1)))
{
}

HistoryStore::~HistoryStore()
{
    close();
}

QString HistoryStore::defaultPath()
{
    return QDir(userFolder()).filePath(QStringLiteral("history.sqlite"));
}

void HistoryStore::close()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool HistoryStore::isOpen() const
{
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

bool HistoryStore::openFile(const QString &path)
{
    close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        error_ = db.lastError().text();
        return false;
    }
    return true;
}

bool HistoryStore::healthy(bool fullCheck)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // A file that is not a database fails here ("file is not a database"). The full check reads
    // every page; readers beside the recorder (which checked at the start) only look at the header.
    if (!q.exec(fullCheck ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA schema_version")) || !q.next()
        || (fullCheck && q.value(0).toString() != QStringLiteral("ok"))) {
        error_ = q.lastError().text();
        return false;
    }
    q.finish();
    // WAL: a commit is one append to the log, so a killed program never leaves half a session.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return false;
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    return createOrUpgrade();
}

bool HistoryStore::createOrUpgrade()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const int version = schemaVersion();
    if (version < 0)
        return false;
    if (version > kSchemaVersion)
        return true; // a newer program's file: its extra columns are left alone
    if (!db.transaction()) {
        error_ = db.lastError().text();
        return false;
    }
    bool ok = true;
    if (version < 1)
        ok = runAll(db, kVersion1, &error_);
    if (ok && version < 2)
        ok = runAll(db, kVersion2, &error_);
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool HistoryStore::open(const QString &path, bool keepDamaged)
{
    path_ = path;
    damagedCopy_.clear();
    if (openFile(path) && healthy(!keepDamaged))
        return true;
    close();
    if (keepDamaged)
        return false;
    if (!QFileInfo::exists(path))
        return false; // nothing to keep aside: the folder itself is unusable
    // Kept aside with its log files, so that nothing the user typed is thrown away.
    const QString aside = path + QStringLiteral(".damaged-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            QFile::remove(path + suffix);
    damagedCopy_ = aside;
    return openFile(path) && healthy(true);
}

int HistoryStore::schemaVersion() const
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        error_ = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

bool HistoryStore::append(const SessionRecord &s)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen() || !db.transaction())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO sessions (ended, window, lesson, duration_ms, chars, right, wrong, speed, speed_unit,"
        " code_length, keys_per_second, corrections) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    q.addBindValue(s.ended.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    q.addBindValue(s.window);
    q.addBindValue(s.lesson);
    q.addBindValue(s.durationMs);
    q.addBindValue(s.chars);
    q.addBindValue(s.right);
    q.addBindValue(s.wrong);
    q.addBindValue(s.speed);
    q.addBindValue(s.speedUnit);
    q.addBindValue(s.codeLength);
    q.addBindValue(s.keysPerSecond);
    q.addBindValue(s.corrections);
    bool ok = q.exec();
    if (ok && !s.units.isEmpty()) {
        // A session without errors lengthens the unit's run; one with errors restarts it.
        QSqlQuery u(db);
        u.prepare(QStringLiteral(
            "INSERT INTO units (kind, unit, tries, errors, ms, right_run) VALUES (?,?,?,?,?,?)"
            " ON CONFLICT(kind, unit) DO UPDATE SET tries = tries + excluded.tries,"
            " errors = errors + excluded.errors, ms = ms + excluded.ms,"
            " right_run = CASE WHEN excluded.errors = 0 THEN right_run + excluded.right_run"
            " ELSE excluded.right_run END"));
        for (const UnitTally &t : s.units) {
            u.addBindValue(static_cast<int>(t.kind));
            u.addBindValue(t.unit);
            u.addBindValue(t.tries);
            u.addBindValue(t.errors);
            u.addBindValue(t.ms);
            u.addBindValue(t.rightRun);
            if (!u.exec()) {
                ok = false;
                break;
            }
        }
        if (!ok)
            error_ = u.lastError().text();
    } else if (!ok) {
        error_ = q.lastError().text();
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

QList<SessionRecord> HistoryStore::sessions() const
{
    QList<SessionRecord> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT ended, window, lesson, duration_ms, chars, right, wrong, speed, speed_unit,"
            " code_length, keys_per_second, corrections FROM sessions ORDER BY id")))
        return out;
    while (q.next()) {
        SessionRecord s;
        s.ended = wallClock(q.value(0).toString());
        s.window = q.value(1).toString();
        s.lesson = q.value(2).toString();
        s.durationMs = q.value(3).toLongLong();
        s.chars = q.value(4).toInt();
        s.right = q.value(5).toInt();
        s.wrong = q.value(6).toInt();
        s.speed = q.value(7).toDouble();
        s.speedUnit = q.value(8).toString();
        s.codeLength = q.value(9).toDouble();
        s.keysPerSecond = q.value(10).toDouble();
        s.corrections = q.value(11).toInt();
        out.append(s);
    }
    return out;
}

int HistoryStore::sessionCount() const
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sessions")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QList<UnitTally> HistoryStore::units(UnitKind kind) const
{
    QList<UnitTally> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT unit, tries, errors, ms, right_run FROM units WHERE kind = ? ORDER BY unit"));
    q.addBindValue(static_cast<int>(kind));
    if (!q.exec())
        return out;
    while (q.next()) {
        UnitTally t;
        t.kind = kind;
        t.unit = q.value(0).toString();
        t.tries = q.value(1).toInt();
        t.errors = q.value(2).toInt();
        t.ms = q.value(3).toLongLong();
        t.rightRun = q.value(4).toInt();
        out.append(t);
    }
    return out;
}

} // namespace kl::progress
