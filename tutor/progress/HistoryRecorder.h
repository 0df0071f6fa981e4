#pragma once
// Hands finished sessions to a worker thread that owns the history store, so that a window
// never waits for the disk: record() only queues the session. The worker adds the radical and
// key counts of the session's hanzi (from the Wubi code table of the session's edition) and
// appends it in one transaction.
#include "HistoryStore.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace kl::progress {

class HistoryRecorder : public QObject {
    Q_OBJECT
public:
    // codeOf: a hanzi's code text; called on the worker thread (it may load the table lazily).
    using CodeLookup = std::function<QString(QChar)>;
    HistoryRecorder(const QString &path, CodeLookup codeOf, QObject *parent = nullptr);
    ~HistoryRecorder() override;

    QString path() const { return path_; }
    // Opens (and, if need be, replaces) the file now rather than at the first session; connect
    // historyReplaced first.
    void open();
    // Queues a session; returns at once.
    void record(SessionRecord session);
    // Waits until every queued session is written (the progress window reads after this).
    void flush();
    // Sessions written and failed so far (worker side).
    int written() const;
    int failed() const;

signals:
    // The file was damaged and has been replaced; the old one was kept at copy.
    void historyReplaced(const QString &copy);

private:
    class Worker;
    QString path_;
    QThread thread_;
    Worker *worker_ = nullptr;
};

} // namespace kl::progress

namespace kl::progress {
// Where a window's sessions go: queued with recorder while it lives; nowhere without one (tests,
// tools) or once it is gone at shutdown.
SessionSink sessionSink(HistoryRecorder *recorder);
} // namespace kl::progress
