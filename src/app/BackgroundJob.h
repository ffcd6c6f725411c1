#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

namespace mirel {

class BackgroundJob;

// What the work of a background job sees: whether it should stop, and ways to send
// progress and partial results to the window. Every call is safe from the worker thread.
class JobContext {
public:
    // True once the job was stopped or replaced: the work returns as soon as it can.
    bool stopRequested() const { return m_stop->load(std::memory_order_relaxed); }
    // Progress in any unit (bytes, files, lines). Sent at most every 50 ms, so it is cheap to
    // call often; the last report before the end always goes.
    void progress(qint64 done, qint64 total);
    // A batch of results; batches arrive in the order sent, before the job's end.
    void batch(const QVariant& items);

private:
    friend class BackgroundJob;
    JobContext(BackgroundJob* owner, quint64 generation, std::shared_ptr<std::atomic<bool>> stop);

    BackgroundJob* m_owner;
    quint64 m_generation;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QElapsedTimer m_sinceProgress;
};

// Runs long work off the window's thread. One job object stands for one kind of request
// (listing the current folder, loading the current file): starting it again stops the
// running work and drops whatever that work still sends, so only the newest request's
// progress, batches and result reach the window. Signals arrive on the job's own thread.
//
//     m_listing = new BackgroundJob(this);
//     connect(m_listing, &BackgroundJob::finished, this, &Pane::ShowListing);
//     m_listing->start([folder](JobContext& job) { return QVariant(ListFolder(folder, job)); });
//
// The work must not touch widgets; it takes copies of what it needs and returns a value.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    using Work = std::function<QVariant(JobContext&)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Stops the work and waits for it to return: nothing runs on after the job is gone.
    ~BackgroundJob() override;

    void start(Work work);
    // Asks the running work to stop; `stopped` is sent instead of `finished`.
    void stop();
    bool isRunning() const { return m_running; }
    // Blocks until every work this job started has returned (for tests and shutdown); the
    // signals are delivered by the event loop afterwards. False when the time ran out.
    bool waitForIdle(int milliseconds = -1);
    // For a caller that needs the result now: waits for the running work and delivers
    // everything it sent (progress, batches, its end) before returning. On the job's thread.
    void finishNow();

signals:
    void progress(qint64 done, qint64 total);
    void batch(const QVariant& items);
    void finished(const QVariant& result);
    void stopped();
    // The work threw (out of memory, for one); the reason as the exception gave it.
    void failed(const QString& reason);

private:
    friend class JobContext;
    // Runs `deliver` on the job's thread unless a newer start came first.
    void post(quint64 generation, std::function<void()> deliver);
    void workerDone();

    quint64 m_generation = 0;  // touched on the job's thread only
    bool m_running = false;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QMutex m_mutex;
    QWaitCondition m_idle;
    int m_workers = 0;  // guarded by m_mutex
};

}  // namespace mirel
