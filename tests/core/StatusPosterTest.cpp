// Status codes posted from any thread reach their listener queued, on the listener's thread.
#include "core/helpers/StatusPoster.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects the status codes posted to it.
class StatusSink : public QObject
{
public:
    StatusSink()
    {
        StatusPoster::Connect(this, [this](int code) {
            codes << code;
            threads << QThread::currentThreadId();
        });
    }

    QList<int> codes;
    QList<Qt::HANDLE> threads;
};

} // namespace

TEST(StatusPosterTest, StatusFromAWorkerArrivesOnTheReceiversThreadInOrder)
{
    StatusSink sink;
    std::unique_ptr<QThread> worker(QThread::create([] {
        StatusPoster::Post(1);
        StatusPoster::Post(4);
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(sink.codes.isEmpty()); // posted, not delivered while the worker ran
    QCoreApplication::sendPostedEvents(&sink);
    EXPECT_EQ(sink.codes, (QList<int>{1, 4}));
    for (Qt::HANDLE thread : sink.threads)
        EXPECT_EQ(thread, QThread::currentThreadId());
}

TEST(StatusPosterTest, StatusWithoutOrAfterItsReceiverIsDropped)
{
    StatusPoster::Post(7); // nobody listens
    {
        auto sink = std::make_unique<StatusSink>();
        StatusPoster::Post(6);
    } // the receiver goes away with a code still queued
    StatusPoster::Post(8);
    QCoreApplication::sendPostedEvents();

    StatusSink next;
    StatusPoster::Post(16);
    QCoreApplication::sendPostedEvents(&next);
    EXPECT_EQ(next.codes, (QList<int>{16}));
}
