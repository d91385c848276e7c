// What the card dialog tests share: a stand-in for the main window that records the posted
// status codes, and a screen linked to the simulated card on 127.0.0.1 with short waits.
#pragma once

#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/StatusPoster.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/support/card/SimulatedUdpCard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The dialog's control of that object name.
template <typename T> T* Find(const QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Receives the status codes the dialogs post, as the main window will.
class StatusRecorder : public QObject
{
public:
    StatusRecorder()
    {
        StatusPoster::Connect(this, [this](int code) { mCodes << code; });
    }

    // The codes posted so far (the posted events are delivered first).
    QList<int> Codes()
    {
        QCoreApplication::sendPostedEvents(this);
        return mCodes;
    }
    void Clear()
    {
        QCoreApplication::sendPostedEvents(this);
        mCodes.clear();
    }

private:
    QList<int> mCodes;
};

// A screen whose network link points at the simulated card; a Delay second lasts 100 ms.
class CardDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTransports();
        LinkTiming::SetDelayUnitMs(kUnitMs);
        ASSERT_TRUE(mCard.Start());
        TCommunicationParameter& link = mScreen.CommunicationParameter();
        link.SetProtocolType(TCommunicationParameter::kNetWork);
        link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
        link.NetWork().SetPort(mCard.Port());
        link.SetDelay(10); // 1 s a wait
    }
    void TearDown() override
    {
        mCard.Stop();
        LinkTiming::SetDelayUnitMs(0);
    }

    simcard::SimulatedCard& Card() { return mCard.Card(); }
    // The card answers the next request of `code` only after `delayMs` (a command that is still
    // running while a test tries to close its dialog).
    void DelayNextRequest(int code, int delayMs)
    {
        simcard::Fault slow;
        slow.kind = simcard::FaultKind::Delay;
        slow.delayMs = delayMs;
        Card().QueueFaultFor(code, slow);
    }

    // Waits (running the events) until the condition holds.
    template <typename Condition> static bool WaitFor(Condition condition, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    static constexpr int kUnitMs = 100;
    StatusRecorder mStatus;
    simcard::SimulatedUdpCard mCard;
    TMonitorInfo mScreen;
};
