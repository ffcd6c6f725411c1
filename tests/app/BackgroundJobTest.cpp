/*
 * Exercises BackgroundJob through its signals. Progress and batches must reach the event loop in
 * order before the result, and a second start stops the first work and drops whatever it still
 * sends. Stop yields stopped instead of finished, and a thrown exception becomes failed without
 * ending the job. Destroying the job must wait for its work to return.
 */
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "app/BackgroundJob.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// Counts a job's signals of one kind, keeping what they carried.
struct Count {
    template <class Signal>
    Count(BackgroundJob& job, Signal signal) {
        // The generic lambda accepts whatever arguments the signal carries, and the fold appends
        // each one to carried as a QVariant.
        QObject::connect(&job, signal, [this](auto... values) {
            ++count;
            (carried << ... << QVariant::fromValue(values));
        });
    }
    int count = 0;
    QVariantList carried;
};

// Runs the event loop until the job has delivered everything it sent.
void Settle(BackgroundJob& job) {
    // A failing ASSERT returns from Settle alone, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(job.waitForIdle(10000));
    // Handles the events still pending, so that signals queued for the test's thread reach the
    // connections before the checks.
    QCoreApplication::processEvents();
}

TEST(BackgroundJobTest, ProgressAndBatchesArriveInOrderBeforeTheResult) {
    BackgroundJob job;
    QStringList seen;
    QObject::connect(&job, &BackgroundJob::progress, [&](qint64 done, qint64 total) {
        seen << QStringLiteral("progress %1/%2").arg(done).arg(total);
    });
    QObject::connect(&job, &BackgroundJob::batch, [&](const QVariant& items) { seen << items.toStringList().join(','); });
    QObject::connect(&job, &BackgroundJob::finished, [&](const QVariant& result) { seen << result.toString(); });
    job.start([](JobContext& context) {
        context.batch(QStringList{"a", "b"});
        context.batch(QStringList{"c"});
        context.progress(3, 3);
        return QVariant(QStringLiteral("done"));
    });
    // start does not wait for the work: the job already counts as running.
    EXPECT_TRUE(job.isRunning());
    Settle(job);
    EXPECT_EQ(seen, (QStringList{"a,b", "c", "progress 3/3", "done"}));
    EXPECT_FALSE(job.isRunning());
}

TEST(BackgroundJobTest, ANewerStartStopsTheOlderWorkAndDropsWhatItSends) {
    BackgroundJob job;
    QVariantList results;
    Count stopped(job, &BackgroundJob::stopped);
    QObject::connect(&job, &BackgroundJob::finished, [&](const QVariant& result) { results << result; });
    QObject::connect(&job, &BackgroundJob::batch, [&](const QVariant& items) { results << items; });
    std::atomic<bool> olderSawStop = false;
    job.start([&](JobContext& context) {
        while (!context.stopRequested())
            QThread::msleep(1);
        olderSawStop = true;
        // Sent after the stop was seen; the expected results show that neither this batch nor
        // "older" arrives.
        context.batch(QStringLiteral("late batch"));
        return QVariant(QStringLiteral("older"));
    });
    job.start([](JobContext&) { return QVariant(QStringLiteral("newer")); });
    Settle(job);
    EXPECT_TRUE(olderSawStop);
    EXPECT_EQ(results, QVariantList{QStringLiteral("newer")});
    // Replacing the work with a newer start does not emit stopped.
    EXPECT_EQ(stopped.count, 0);
}

TEST(BackgroundJobTest, StopEndsTheWorkWithStoppedInsteadOfAResult) {
    BackgroundJob job;
    Count finished(job, &BackgroundJob::finished);
    Count stopped(job, &BackgroundJob::stopped);
    job.start([](JobContext& context) {
        while (!context.stopRequested())
            QThread::msleep(1);
        // This value is discarded once stop has been requested.
        return QVariant(1);
    });
    job.stop();
    Settle(job);
    EXPECT_EQ(finished.count, 0);
    EXPECT_EQ(stopped.count, 1);
    EXPECT_FALSE(job.isRunning());
}

TEST(BackgroundJobTest, AFailingWorkIsReportedAndTheJobGoesOn) {
    BackgroundJob job;
    Count failed(job, &BackgroundJob::failed);
    Count finished(job, &BackgroundJob::finished);
    job.start([](JobContext&) -> QVariant { throw std::runtime_error("no room"); });
    Settle(job);
    ASSERT_EQ(failed.count, 1);
    // The exception's message is the first value that failed carries.
    EXPECT_EQ(failed.carried.value(0).toString(), "no room");
    job.start([](JobContext&) { return QVariant(2); });
    Settle(job);
    EXPECT_EQ(finished.count, 1);
}

TEST(BackgroundJobTest, TheJobWaitsForItsWorkWhenItGoes) {
    std::atomic<bool> returned = false;
    {
        BackgroundJob job;
        job.start([&](JobContext& context) {
            while (!context.stopRequested())
                QThread::msleep(1);
            // Because of this delay after seeing stop, returned is still false unless the job's
            // destruction waits for the work.
            QThread::msleep(20);
            returned = true;
            return QVariant();
        });
    }
    EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace mirel::test
