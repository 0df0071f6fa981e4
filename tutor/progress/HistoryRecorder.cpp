#include "HistoryRecorder.h"

#include "ProgressStats.h"

#include <QAtomicInt>
#include <QMetaObject>
#include <QPointer>

namespace kl::progress {

class HistoryRecorder::Worker : public QObject {
public:
    Worker(QString path, CodeLookup codeOf) : path_(std::move(path)), codeOf_(std::move(codeOf)) {}

    // Opened on the worker thread at its first job.
    HistoryStore *store(HistoryRecorder *owner)
    {
        if (!store_) {
            store_ = std::make_unique<HistoryStore>();
            store_->open(path_);
            if (!store_->damagedCopy().isEmpty())
                emit owner->historyReplaced(store_->damagedCopy());
        }
        return store_.get();
    }

    void write(HistoryRecorder *owner, SessionRecord s)
    {
        if (codeOf_)
            addCodeUnits(s, codeOf_);
        HistoryStore *st = store(owner);
        if (st->isOpen() && st->append(s))
            written_.fetchAndAddRelaxed(1);
        else
            failed_.fetchAndAddRelaxed(1);
    }

    void closeStore() { store_.reset(); }

    QAtomicInt written_;
    QAtomicInt failed_;

private:
    QString path_;
    CodeLookup codeOf_;
    std::unique_ptr<HistoryStore> store_;
};

HistoryRecorder::HistoryRecorder(const QString &path, CodeLookup codeOf, QObject *parent)
    : QObject(parent), path_(path), worker_(new Worker(path, std::move(codeOf)))
{
    thread_.setObjectName(QStringLiteral("history"));
    worker_->moveToThread(&thread_);
    thread_.start(QThread::LowPriority);
}

void HistoryRecorder::open()
{
    QMetaObject::invokeMethod(worker_, [this] { worker_->store(this); }, Qt::QueuedConnection);
}

HistoryRecorder::~HistoryRecorder()
{
    // Everything queued is written before the thread ends.
    QMetaObject::invokeMethod(worker_, [this] { worker_->closeStore(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void HistoryRecorder::record(SessionRecord session)
{
    QMetaObject::invokeMethod(
        worker_, [this, s = std::move(session)]() mutable { worker_->write(this, std::move(s)); },
        Qt::QueuedConnection);
}

void HistoryRecorder::flush()
{
    QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
}

int HistoryRecorder::written() const
{
    return worker_->written_.loadRelaxed();
}

int HistoryRecorder::failed() const
{
    return worker_->failed_.loadRelaxed();
}

} // namespace kl::progress

namespace kl::progress {
SessionSink sessionSink(HistoryRecorder *recorder)
{
    if (!recorder)
        return {};
    return [r = QPointer<HistoryRecorder>(recorder)](SessionRecord s) {
        if (r)
            r->record(std::move(s));
    };
}
} // namespace kl::progress
