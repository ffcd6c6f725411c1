/*
 * Runs a work function on the global thread pool and turns everything it sends into queued calls
 * on the job's thread, each tagged with the generation of the start that launched it. A new start
 * raises the generation and gives the work a fresh stop flag, so post drops what any earlier work
 * still sends. A worker count under the mutex lets waitForIdle and the destructor block until
 * every started work has returned.
 */
#include "app/BackgroundJob.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThreadPool>
#include <exception>

namespace mirel {

namespace {
constexpr qint64 ProgressIntervalMs = 50;
}  // namespace

JobContext::JobContext(BackgroundJob* owner, quint64 generation, std::shared_ptr<std::atomic<bool>> stop)
    : m_owner(owner), m_generation(generation), m_stop(std::move(stop)) {}

void JobContext::progress(qint64 done, qint64 total) {
    // The first report always goes, since the timer starts invalid; after that, a report within 50
    // ms of the last is dropped unless done has reached total: 3 of 10 at 20 ms is skipped, 10 of
    // 10 is sent.
    if (m_sinceProgress.isValid() && m_sinceProgress.elapsed() < ProgressIntervalMs && done < total)
        return;
    m_sinceProgress.start();
    // The queued call takes the owner pointer, not the context, which is gone once the work
    // returns.
    BackgroundJob* owner = m_owner;
    m_owner->post(m_generation, [owner, done, total] { emit owner->progress(done, total); });
}

void JobContext::batch(const QVariant& items) {
    BackgroundJob* owner = m_owner;
    m_owner->post(m_generation, [owner, items] { emit owner->batch(items); });
}

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    stop();
    waitForIdle();
}

void BackgroundJob::start(Work work) {
    // The old work sees its own flag set; whatever it posts later carries the old generation and
    // is dropped.
    stop();
    const quint64 generation = ++m_generation;
    auto stopFlag = std::make_shared<std::atomic<bool>>(false);
    m_stop = stopFlag;
    m_running = true;
    {
        QMutexLocker lock(&m_mutex);
        // Counted before the task is queued, so a waitForIdle right after start already waits for
        // it.
        ++m_workers;
    }
    QThreadPool::globalInstance()->start([this, generation, stopFlag, work = std::move(work)] {
        JobContext context(this, generation, stopFlag);
        QVariant result;
        QString failure;
        try {
            result = work(context);
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown failure");
        }
        const bool wasStopped = stopFlag->load();
        post(generation, [this, result, failure, wasStopped] {
            m_running = false;
            if (!failure.isEmpty())
                emit failed(failure);
            else if (wasStopped)
                emit stopped();
            else
                emit finished(result);
        });
        // Comes after the end is posted, so once waitForIdle returns, that end is already queued.
        workerDone();
    });
}

void BackgroundJob::stop() {
    if (m_stop)
        m_stop->store(true);
}

bool BackgroundJob::waitForIdle(int milliseconds) {
    QMutexLocker lock(&m_mutex);
    QDeadlineTimer deadline(milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(milliseconds));
    while (m_workers > 0)
        if (!m_idle.wait(&m_mutex, deadline))
            return false;
    return true;
}

void BackgroundJob::finishNow() {
    if (!m_running)
        return;
    waitForIdle();
    // Delivers the queued calls on this object, the work's end among them.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void BackgroundJob::post(quint64 generation, std::function<void()> deliver) {
    // The job outlives every work it started (the destructor waits), so `this` is valid here;
    // events still queued when it goes are dropped by Qt.
    QMetaObject::invokeMethod(
        this,
        [this, generation, deliver = std::move(deliver)] {
            if (generation == m_generation)
                deliver();
        },
        Qt::QueuedConnection);
}

void BackgroundJob::workerDone() {
    QMutexLocker lock(&m_mutex);
    if (--m_workers == 0)
        m_idle.wakeAll();
}

}  // namespace mirel
