#pragma once
// The learner's practice history: one row per finished practice run or test, and running counts
// of tries, errors and time per key, hanzi and Wubi radical. Kept in an SQLite file in the user
// folder (history.sqlite), written in WAL mode with one transaction per session, so a program
// killed mid-write leaves the file as it was before that session or with the session complete.
//
// A store object owns one database connection and must be used on the thread that opened it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace kl::progress {

enum class UnitKind { Key = 0, Hanzi = 1, Radical = 2 };

// Counts of one unit within one session (or, read back, over the whole history).
struct UnitTally {
    UnitKind kind = UnitKind::Key;
    QString unit;          // a letter "a"–"z", a hanzi, or a radical as letter + digit ("w1")
    int tries = 0;
    int errors = 0;
    qint64 ms = 0;         // time spent on the unit
    // Right answers in a row at the end (of the session; read back: over the whole history).
    int rightRun = 0;
    friend bool operator==(const UnitTally &, const UnitTally &) = default;
};

struct SessionRecord {
    // Local wall-clock time of the end. Stored as text without zone; read back as a UTC
    // value holding the same date and time (compare date() and time(), not instants).
    QDateTime ended;
    QString window;        // 文章 / 五笔练习 / 英文打字 / 指法练习
    QString lesson;
    qint64 durationMs = 0;
    int chars = 0;         // characters (or keys) typed
    int right = 0;
    int wrong = 0;
    double speed = 0;      // in speedUnit
    QString speedUnit;     // 字/分 or 键/分
    double codeLength = 0; // 码长: keystrokes per character, 0 when unknown
    double keysPerSecond = 0; // 击键
    int corrections = 0;   // 回改
    QList<UnitTally> units;

    double accuracy() const { return right + wrong > 0 ? 100.0 * right / (right + wrong) : 0.0; }
};

// Takes a finished session (the learner's history, or a test's list).
using SessionSink = std::function<void(SessionRecord)>;

QString speedUnitHanzi();  // 字/分
QString speedUnitKeys();   // 键/分

class HistoryStore {
public:
    static constexpr int kSchemaVersion = 2;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // Default file: <user folder>/history.sqlite.
    static QString defaultPath();

    // Opens (creating or upgrading) the file. A file that is not a sound database of ours is
    // renamed to "<path>.damaged-<yyyyMMdd-HHmmss>" and a new one started; damagedCopy() then
    // names the renamed file. False only when no usable file could be made at all.
    // Readers beside the recorder pass keepDamaged: they never move the recorder's file, they
    // just fail on a damaged one.
    bool open(const QString &path, bool keepDamaged = false);
    bool isOpen() const;
    QString path() const { return path_; }
    QString damagedCopy() const { return damagedCopy_; }
    QString lastError() const { return error_; }

    // Appends a session and merges its units into the running counts, all in one transaction.
    bool append(const SessionRecord &session);

    // Every session, oldest first (units left empty).
    QList<SessionRecord> sessions() const;
    int sessionCount() const;
    // The running counts of one kind of unit.
    QList<UnitTally> units(UnitKind kind) const;

    int schemaVersion() const;

private:
    bool openFile(const QString &path);
    bool healthy(bool fullCheck);
    bool createOrUpgrade();
    void close();

    QString connection_;
    QString path_;
    QString damagedCopy_;
    mutable QString error_;
};

} // namespace kl::progress
