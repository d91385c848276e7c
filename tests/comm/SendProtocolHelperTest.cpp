// The card command thread: every command number against a manager that records its calls,
// exactly one result in every case, copies for the worker with the replies handed back on the
// UI thread, and cancels from the UI thread, also racing the thread's end.
#include "comm/protocol/SendProtocolHelper.h"

#include "comm/protocol/ProtocolManager.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/buffers/BufferFactory.h"
#include "core/helpers/ModelThread.h"
#include "core/settings/TGprsParameterInfo.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/EventWait.h"

#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// What the fake manager was asked to do.
struct Call
{
    // The name of the manager method that ran, taken from the string each override passes to
    // Record, and compared against the case table's expected operation.
    QString operation;
    // Only compared by address, to show the manager got a different screen object than the
    // fixture's mScreen; the checks never dereference it.
    const TMonitorInfo* screen = nullptr;
    // Read during the call, together with openScreen, so the checks can see the worker copy's
    // values without touching the pointer afterwards.
    QString screenName;
    bool openScreen = false;
    // Stays -1 for every operation except GetControlCardInfo, which stores the link type it was
    // given.
    int linkType = -1;
    const ProtocolParameterInfo* link = nullptr;
    // Holds the IP of a network link, or the modem id for QueryGprsStatus. It stays empty when
    // GetControlCardInfo gets a non-network info.
    QString linkText;
    // Holds the buffer's written bytes for SendBinaryFile, or the posted data for PostColonyData.
    QByteArray bytes;
    quint16 fileType = 0;
    QString name;
    QString colony;
    // The thread the manager ran on, later matched against the thread that ran OnResult.
    QThread* thread = nullptr;
};

// Stands in for the card: each overridden operation appends one Call to a list the test owns and
// returns a Success result, or throws after recording when built with raise set.
class RecordingManager : public ProtocolManager
{
public:
    // The calls list belongs to the test and must outlive the manager, which the helper takes
    // ownership of through SetManager.
    explicit RecordingManager(QList<Call>* calls, bool raise = false) : mCalls(calls), mRaise(raise)
    {}

// Generates the overrides that take only the screen. #op turns the method name into the recorded
// operation string, so the two cannot drift apart.
#define SCREEN_OPERATION(op)                                                                       \
    std::unique_ptr<TProtocolResult> op(TMonitorInfo& screen) override                             \
    {                                                                                              \
        return Record(QStringLiteral(#op), &screen);                                               \
    }
    SCREEN_OPERATION(SetScreenSwitch)
    SCREEN_OPERATION(SetTimingOnOff)
    SCREEN_OPERATION(SetDateTime)
    SCREEN_OPERATION(QueryDisplayParams)
    SCREEN_OPERATION(SetBrightnessAndSave)
    SCREEN_OPERATION(SetBrightness)
    SCREEN_OPERATION(ReadControlCardInfo)
#undef SCREEN_OPERATION

    std::unique_ptr<TProtocolResult> GetControlCardInfo(std::uint8_t linkType,
                                                        ProtocolParameterInfo* info) override
    {
        // The dynamic_cast fills linkText only for network parameters. Any other info type still
        // gets recorded, with empty text.
        Call c;
        c.linkType = linkType;
        c.link = info;
        if (const auto* net = dynamic_cast<const TNetWorkParameterInfo*>(info))
            c.linkText = net->Ip();
        auto result = Record(QStringLiteral("GetControlCardInfo"), nullptr, c);
        // Record was given no screen, so this list replaces nothing. The test expects slot 1 to
        // come back as the fixture's own mLink, not the worker's copy the manager saw.
        result->SetObjects({int(linkType), info});
        return result;
    }
    std::unique_ptr<TProtocolResult> QueryGprsStatus(TGprsParameterInfo* info) override
    {
        Call c;
        c.link = info;
        // info is dereferenced without a check; every caller in these tests passes the fixture's
        // mGprs or a copy of it.
        c.linkText = info->ModemId();
        auto result = Record(QStringLiteral("QueryGprsStatus"), nullptr, c);
        // Only the second object is checked: after the hand-back it must be the fixture's mGprs.
        result->SetObjects({3, info});
        return result;
    }
    std::unique_ptr<TProtocolResult> RequestFile(TMonitorInfo& screen, quint16 fileType,
                                                 const QString& name) override
    {
        Call c;
        c.fileType = fileType;
        c.name = name;
        return Record(QStringLiteral("RequestFile"), &screen, c);
    }
    std::unique_ptr<TProtocolResult> SendBinaryFile(TMonitorInfo& screen, quint16 fileType,
                                                    const IBuffer& buffer,
                                                    const QString& name) override
    {
        Call c;
        c.fileType = fileType;
        c.name = name;
        // Copies bytes 0 up to the write position, so only what was put into the buffer is
        // recorded. With the SetUp data that is the 14 bytes of "SCF file bytes", not the 64
        // allocated.
        c.bytes = buffer.BytesAt(0, buffer.Position());
        return Record(QStringLiteral("SendBinaryFile"), &screen, c);
    }
    std::unique_ptr<TProtocolResult> ColonyLogin(const ColonyClientInfo& client) override
    {
        Call c;
        c.colony = client.Ip + u' ' + client.Password;
        return Record(QStringLiteral("ColonyLogin"), nullptr, c);
    }
    std::unique_ptr<TProtocolResult> GetColonyCards(const ColonyClientInfo& client) override
    {
        Call c;
        c.colony = client.Ip + u' ' + client.Password;
        return Record(QStringLiteral("GetColonyCards"), nullptr, c);
    }
    std::unique_ptr<TProtocolResult> PostColonyData(const ColonyClientInfo& client,
                                                    const QByteArray& bytes,
                                                    quint16 fileType) override
    {
        Call c;
        c.colony = client.Ip + u' ' + client.Password;
        c.bytes = bytes;
        c.fileType = fileType;
        return Record(QStringLiteral("PostColonyData"), nullptr, c);
    }

private:
    // Every override ends here. The call is appended before any throw, so a raising manager still
    // leaves its record. A screen operation's result carries that screen as its only object.
    std::unique_ptr<TProtocolResult> Record(const QString& operation, TMonitorInfo* screen,
                                            Call call = Call())
    {
        call.operation = operation;
        call.screen = screen;
        // Records the calling thread; the test expects it to be the worker's, not the test's.
        call.thread = QThread::currentThread();
        if (screen) {
            call.screenName = screen->Name();
            call.openScreen = screen->DisplayInfo().OpenScreen();
        }
        mCalls->append(call);
        // The exception text is what the failure test expects to see as the result's ErrorText.
        if (mRaise)
            throw Exception(QStringLiteral("reply fields unreadable"));
        auto result = std::make_unique<TProtocolResult>(ResultCodeType::Success);
        if (screen)
            result->SetObjects({screen});
        return result;
    }

    QList<Call>* mCalls;
    bool mRaise;
};

// Results delivered to OnResult, and whether the thread object went away.
struct Outcome
{
    // OnResult runs on the worker, so the handler writes under this lock. The test reads the
    // fields only after WaitForEnd has seen the helper destroyed.
    QMutex lock;
    int calls = 0;
    // Overwritten by the first delivery.
    quint8 command = 255;
    std::unique_ptr<TProtocolResult> result;
    QThread* thread = nullptr;
    // Atomic because the destroyed signal may fire on the worker while the test thread polls it.
    std::atomic<bool> destroyed{false};

    // The returned handler captures this, so the Outcome must outlive the helper. Each test keeps
    // it on the stack until WaitForEnd returns. calls counts deliveries, so the tests can demand
    // exactly one.
    SendProtocolHelper::ResultHandler Handler()
    {
        return [this](SendProtocolHelper*, quint8 number, std::unique_ptr<TProtocolResult> r) {
            QMutexLocker hold(&lock);
            ++calls;
            command = number;
            result = std::move(r);
            thread = QThread::currentThread();
        };
    }
    void Watch(SendProtocolHelper* helper)
    {
        // No context object is given, so the lambda runs on whichever thread emits destroyed.
        QObject::connect(helper, &QObject::destroyed, [this] { destroyed = true; });
    }
    // The thread ended and freed itself (the UI thread's events run meanwhile).
    bool WaitForEnd(int timeoutMs = kEventWaitMs)
    {
        // qWaitFor keeps processing the test thread's events while it polls, so queued hand-backs
        // to that thread can run before the helper is deleted.
        return QTest::qWaitFor([this] { return destroyed.load(); }, timeoutMs);
    }
};

class SendProtocolHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScreen.SetName(QStringLiteral("Screen A"));
        mLink.SetIp(QStringLiteral("127.0.0.9"));
        mGprs.SetModemId(QStringLiteral("13900001111"));
        mClient.Ip = QStringLiteral("127.0.0.8");
        mClient.Password = QStringLiteral("colony");
        // After PutBytes of 14 bytes, BytesAt(0, Position()) in SendBinaryFile is expected to
        // yield exactly "SCF file bytes".
        mFile = BufferFactory::Allocate(64);
        mFile->PutBytes(QByteArray("SCF file bytes"));
    }

    // Gives the parameter shape each command accepts, and monostate for commands that take none.
    // The mismatch test also uses it as the shape ParamsFit must accept.
    SendProtocolParams ParamsFor(int command)
    {
        switch (command) {
        case 2:
            // Link type 1 and mLink's IP are what the command 2 checks look for.
            return TLinkQueryParams{1, &mLink};
        case 10:
            return TBinaryFileParams{mFile.get()};
        case 11:
        case 12:
            return TColonyClientParams{mClient};
        case 13:
            // "posted" and file type 7 are what the command 13 checks look for.
            return TColonyPostParams{mClient, QByteArray("posted"), 7};
        case 14:
            return TGprsStatusParams{&mGprs};
        default:
            return std::monostate();
        }
    }

    TMonitorInfo mScreen;
    TNetWorkParameterInfo mLink;
    TGprsParameterInfo mGprs;
    ColonyClientInfo mClient;
    std::unique_ptr<IBuffer> mFile;
};

TEST_F(SendProtocolHelperTest, EveryCommandRunsItsOperationWithItsParameters)
{
    struct Case
    {
        int command;
        const char* operation;
        bool usesScreen;
    };
    // Maps each valid command number, 0 to 14, to the manager method it must call. Both 0 and 1
    // call SetScreenSwitch; the screen's OpenScreen value, not the number, decides which way.
    const Case cases[] = {
        {0, "SetScreenSwitch", true},      {1, "SetScreenSwitch", true},
        {2, "GetControlCardInfo", false},  {3, "QueryDisplayParams", true},
        {4, "SetTimingOnOff", true},       {5, "SetDateTime", true},
        {6, "ReadControlCardInfo", true},  {7, "SetBrightness", true},
        {8, "SetBrightnessAndSave", true}, {9, "RequestFile", true},
        {10, "SendBinaryFile", true},      {11, "ColonyLogin", false},
        {12, "GetColonyCards", false},     {13, "PostColonyData", false},
        {14, "QueryGprsStatus", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Command 1 with OpenScreen 1 switches on: the number does not choose.
        mScreen.DisplayInfo().SetOpenScreen(c.command == 1);
        QList<Call> calls;
        Outcome outcome;
        // The screen is passed only to commands that use one. The helper is never deleted by the
        // test: Watch and WaitForEnd observe it freeing itself.
        SendProtocolHelper* helper = SendProtocolHelper::CreateWithParams(
            ParamsFor(c.command), quint8(c.command), c.usesScreen ? &mScreen : nullptr);
        // The manager is installed before Resume so the worker uses this recorder instead of a
        // real transport.
        helper->SetManager(std::make_unique<RecordingManager>(&calls));
        helper->OnResult = outcome.Handler();
        outcome.Watch(helper);
        helper->Resume();
        // An ASSERT here stops the whole test, since a helper that never ends would leave the next
        // round waiting on a live thread.
        ASSERT_TRUE(outcome.WaitForEnd());

        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.command, c.command);
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->State(), ResultCodeType::Success);
        EXPECT_NE(outcome.thread, QThread::currentThread()); // the handler runs on the worker
        ASSERT_EQ(calls.size(), 1);
        const Call& call = calls.first();
        EXPECT_EQ(call.operation, QLatin1String(c.operation));
        // The manager and OnResult ran on the same worker thread.
        EXPECT_EQ(call.thread, outcome.thread);
        if (c.usesScreen) {
            // The worker's own copy of the screen, its values carried over.
            EXPECT_NE(call.screen, &mScreen);
            EXPECT_EQ(call.screenName, QStringLiteral("Screen A"));
            EXPECT_EQ(call.openScreen, c.command == 1);
            ASSERT_EQ(outcome.result->Objects().size(), 1u);
            // The manager received a copy, yet the handler gets the caller's own screen back as
            // object 0.
            EXPECT_EQ(std::any_cast<TMonitorInfo*>(outcome.result->Objects()[0]), &mScreen);
        }
        switch (c.command) {
        case 2:
            EXPECT_EQ(call.linkType, 1);
            EXPECT_NE(call.link, &mLink);
            EXPECT_EQ(call.linkText, QStringLiteral("127.0.0.9"));
            ASSERT_EQ(outcome.result->Objects().size(), 2u);
            EXPECT_EQ(std::any_cast<ProtocolParameterInfo*>(outcome.result->Objects()[1]), &mLink);
            break;
        case 9:
            // Command 9 was given no parameters, so this file type and name come from the helper
            // itself.
            EXPECT_EQ(call.fileType, 1);
            EXPECT_EQ(call.name, QStringLiteral("ALL_R.SCF"));
            break;
        case 10:
            // Likewise the name ALL.SCF and file type 0 come from the helper; only the buffer came
            // from ParamsFor.
            EXPECT_EQ(call.fileType, 0);
            EXPECT_EQ(call.name, QStringLiteral("ALL.SCF"));
            EXPECT_EQ(call.bytes, QByteArray("SCF file bytes"));
            break;
        case 11:
        case 12:
            EXPECT_EQ(call.colony, QStringLiteral("127.0.0.8 colony"));
            break;
        case 13:
            EXPECT_EQ(call.colony, QStringLiteral("127.0.0.8 colony"));
            EXPECT_EQ(call.bytes, QByteArray("posted"));
            EXPECT_EQ(call.fileType, 7);
            break;
        case 14:
            EXPECT_NE(call.link, &mGprs);
            EXPECT_EQ(call.linkText, QStringLiteral("13900001111"));
            ASSERT_EQ(outcome.result->Objects().size(), 2u);
            EXPECT_EQ(std::any_cast<TGprsParameterInfo*>(outcome.result->Objects()[1]), &mGprs);
            break;
        default:
            break;
        }
    }
}

TEST_F(SendProtocolHelperTest, EveryFailureStillEndsWithExactlyOneResult)
{
    struct Case
    {
        const char* what;
        int command;
        bool managerRaises;
        bool handlerRaises;
        bool withScreen;
        QString errorText;
    };
    // Numbers above 14 are refused with the helper's invalid-command text. The manager error keeps
    // the exception's text. The other rows only require some non-empty error text.
    const Case cases[] = {
        {"number 15", 15, false, false, true, QStringLiteral("无效的命令号。")},
        {"number 255", 255, false, false, true, QStringLiteral("无效的命令号。")},
        {"a parse that raises", 6, true, false, true, QStringLiteral("reply fields unreadable")},
        {"a handler that raises", 3, false, true, true, QString()},
        {"a screen command without a screen", 4, false, false, false, QString()},
        {"a colony command without its client", 11, false, false, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Call> calls;
        Outcome outcome;
        SendProtocolHelper* helper =
            SendProtocolHelper::Create(quint8(c.command), c.withScreen ? &mScreen : nullptr);
        helper->SetManager(std::make_unique<RecordingManager>(&calls, c.managerRaises));
        const auto record = outcome.Handler();
        helper->OnResult = [&, record](SendProtocolHelper* sender, quint8 number,
                                       std::unique_ptr<TProtocolResult> result) {
            record(sender, number, std::move(result));
            // Throws after the result was recorded. The helper must still end and must not deliver
            // a second result.
            if (c.handlerRaises)
                throw Exception(QStringLiteral("dialog gone"));
        };
        outcome.Watch(helper);
        helper->Resume();
        ASSERT_TRUE(outcome.WaitForEnd());
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.command, quint8(c.command));
        ASSERT_TRUE(outcome.result);
        // A raising handler had already received the manager's Success, so there is no failure to
        // check.
        if (c.handlerRaises) {
            EXPECT_EQ(outcome.result->State(), ResultCodeType::Success);
            continue;
        }
        EXPECT_EQ(outcome.result->State(), ResultCodeType::Fail);
        EXPECT_FALSE(outcome.result->ErrorText().isEmpty());
        if (!c.errorText.isEmpty()) {
            EXPECT_EQ(outcome.result->ErrorText(), c.errorText);
        }
        // Only the invalid numbers are promised to stop before the manager.
        if (c.command > 14) {
            EXPECT_TRUE(calls.isEmpty());
        }
    }
}

// A command given the parameters of another command ends with one Fail result that says so,
// and nothing reaches the manager (command 2 with a GPRS terminal's parameters once read the
// link query's parameters through a null pointer on the worker).
TEST_F(SendProtocolHelperTest, ParametersOfAnotherCommandEndInAClearFailure)
{
    struct Case
    {
        int command;
        SendProtocolParams params;
        bool withScreen;
    };
    // Each row gives a command the parameter shape of another command. Command 10 gets no
    // parameters, and command 5 gets link parameters it has no use for.
    const Case cases[] = {
        {2, TGprsStatusParams{&mGprs}, false},
        {14, TLinkQueryParams{1, &mLink}, false},
        {13, TColonyClientParams{mClient}, false},
        {11, TColonyPostParams{mClient, QByteArray("x"), 1}, false},
        {10, std::monostate(), true},
        {5, TLinkQueryParams{1, &mLink}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // ParamsFit is checked both ways: the wrong shape is refused, and ParamsFor's shape for
        // the same command is accepted.
        EXPECT_FALSE(SendProtocolHelper::ParamsFit(quint8(c.command), c.params));
        EXPECT_TRUE(SendProtocolHelper::ParamsFit(quint8(c.command), ParamsFor(c.command)));
        QList<Call> calls;
        Outcome outcome;
        SendProtocolHelper* helper = SendProtocolHelper::CreateWithParams(
            c.params, quint8(c.command), c.withScreen ? &mScreen : nullptr);
        helper->SetManager(std::make_unique<RecordingManager>(&calls));
        helper->OnResult = outcome.Handler();
        outcome.Watch(helper);
        helper->Resume();
        ASSERT_TRUE(outcome.WaitForEnd());
        ASSERT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->State(), ResultCodeType::Fail);
        EXPECT_EQ(outcome.result->ErrorText(),
                  QStringLiteral("命令 %1 的参数属于另一种命令。").arg(c.command));
        EXPECT_TRUE(calls.isEmpty());
    }
}

// OnResult is left unset, yet the operation must still run once and the helper must still delete
// itself.
TEST_F(SendProtocolHelperTest, WithoutAHandlerTheCommandRunsAndEverythingIsFreed)
{
    QList<Call> calls;
    Outcome outcome;
    SendProtocolHelper* helper = SendProtocolHelper::Create(5, &mScreen);
    helper->SetManager(std::make_unique<RecordingManager>(&calls));
    outcome.Watch(helper);
    helper->Resume();
    ASSERT_TRUE(outcome.WaitForEnd());
    EXPECT_EQ(calls.size(), 1); // the leak checker sees whether the result was freed
}

// --- Against the simulated card --------------------------------------------------------------

class SendProtocolHelperCardTest : public SendProtocolHelperTest
{
protected:
    // RegisterTransports lets the helper build a real transport to the simulated card.
    void SetUp() override
    {
        SendProtocolHelperTest::SetUp();
        RegisterTransports();
        // With a 50 ms unit, SetDelay(3) below gives each wait 150 ms; the cancel test's 1200
        // gives 60000 ms.
        LinkTiming::SetDelayUnitMs(50);
        // The card must be started before its Port() is copied into the screen's link.
        ASSERT_TRUE(mCard.Start());
        TCommunicationParameter& link = mScreen.CommunicationParameter();
        link.SetProtocolType(TCommunicationParameter::kNetWork);
        link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
        link.NetWork().SetPort(mCard.Port());
        link.SetDelay(3);
    }
    // Sets the unit back to 0 so the 50 ms scale does not carry into later tests.
    void TearDown() override { LinkTiming::SetDelayUnitMs(0); }

    simcard::SimulatedUdpCard mCard;
};

TEST_F(SendProtocolHelperCardTest, RepliesReachTheDialogsScreenOnItsOwnThread)
{
    mCard.Card().SetCardInfoText("PMA3,V9,D2048,d1,w2,b3,T4,I5,i6,S123456789012345,W64,H32,c3,g5,");
    QList<QThread*> changeThreads;
    // Records the thread of every change notification on the dialog's screen. Each must be the
    // test's thread, meaning the replies are applied there and not on the worker.
    mScreen.ControlCardInfo().SetOnChange(
        [&](const void*) { changeThreads << QThread::currentThread(); });
    mScreen.DisplayInfo().SetOnChange(
        [&](const void*) { changeThreads << QThread::currentThread(); });
    // The count must not grow while the two commands run; the test checks it again at the end.
    const int violationsBefore = ModelThread::Violations();

    // Command 6 reads the control-card info and command 3 queries the display parameters. The
    // expectations after the loop come from the card's answers to these.
    for (quint8 command : {quint8(6), quint8(3)}) {
        SCOPED_TRACE(int(command));
        Outcome outcome;
        SendProtocolHelper* helper = SendProtocolHelper::Create(command, &mScreen);
        helper->OnResult = outcome.Handler();
        outcome.Watch(helper);
        helper->Resume();
        ASSERT_TRUE(outcome.WaitForEnd());
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.result->State(), ResultCodeType::Success);
    }
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3"));
    EXPECT_EQ(mScreen.ControlCardInfo().Capacity(), 2048);
    EXPECT_EQ(mScreen.DisplayInfo().BrightValue(), 15);
    EXPECT_TRUE(mScreen.DisplayInfo().OpenScreen());
    ASSERT_FALSE(changeThreads.isEmpty());
    for (QThread* thread : changeThreads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(ModelThread::Violations(), violationsBefore);
}

TEST_F(SendProtocolHelperCardTest, ACancelDuringAnExchangeEndsItPromptlyWithOneResult)
{
    mCard.Card().SetSilent(true);
    mScreen.CommunicationParameter().SetDelay(1200); // a minute a wait: only the cancel ends it
    Outcome outcome;
    SendProtocolHelper* helper = SendProtocolHelper::Create(0, &mScreen);
    helper->OnResult = outcome.Handler();
    outcome.Watch(helper);
    // The token is taken before Resume, because the helper may free itself at any point afterwards
    // while the token stays usable.
    const TCancelTokenPtr token = helper->CancelToken();
    helper->Resume();
    // Waits until the card has the first request, so the cancel lands inside an exchange the
    // silent card will never answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mCard.Card().RequestCount() >= 1; }, kEventWaitMs));
    QElapsedTimer clock;
    clock.start();
    token->Cancel();
    ASSERT_TRUE(outcome.WaitForEnd());
    // 20 s is far below the 60 s a single wait would take, so only the cancel can have ended it.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result->State(), ResultCodeType::CancelSending);
    // A single request means the cancel also stopped every resend.
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
    // The token outlives the thread; a late cancel does nothing.
    token->Cancel();
    EXPECT_TRUE(token->IsCancelled());
}

TEST_F(SendProtocolHelperCardTest, CancelsRacingTheThreadsEndGiveOneResultEachTime)
{
    // Varies the timing across 60 rounds. Round 15 cancels before Resume, yields 4 times, then
    // cancels through the helper if it still exists, since 15 is odd. Round 22 cancels through the
    // token at once, since 22 % 11 is 0 and 22 is even.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Outcome outcome;
        SendProtocolHelper* helper = SendProtocolHelper::Create(0, &mScreen);
        helper->OnResult = outcome.Handler();
        outcome.Watch(helper);
        const TCancelTokenPtr token = helper->CancelToken();
        QPointer<SendProtocolHelper> alive(helper);
        if (round % 5 == 0)
            token->Cancel(); // before the run: it reaches the manager as the run starts
        helper->Resume();
        // A changing number of yields moves the second cancel to different points of the run.
        for (int spin = 0; spin < round % 11; ++spin)
            QThread::yieldCurrentThread();
        if (round % 2 && alive)
            alive->Cancel();
        else
            token->Cancel();
        ASSERT_TRUE(outcome.WaitForEnd());
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.result);
        const ResultCodeType state = outcome.result->State();
        // A cancel that arrives after the exchange finished leaves Success; either outcome counts,
        // as long as there is only one.
        EXPECT_TRUE(state == ResultCodeType::Success || state == ResultCodeType::CancelSending)
            << ResultCodeTypeName(state).toStdString();
        // The QPointer is cleared when the helper deletes itself.
        EXPECT_TRUE(alive.isNull());
    }
}

} // namespace
