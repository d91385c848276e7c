// The GPRS relay transport.
#include "comm/transports/GprsProcessor.h"

#include "comm/transports/GprsHelper2.h"
#include "comm/transports/GprsReceiveRule.h"
#include "comm/transports/GprsRelayMessage.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TGprsParameterInfo.h"

#include <QThread>

#include <exception>

const char* const GprsProcessor::kClassName = "GprsProcessor";

namespace {
// The relay connection and login are given at least this long, whatever the reply wait.
constexpr int kMinConnectMs = 1000;
} // namespace

GprsProcessor::GprsProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs)
    : ProcessorBase(parameterInfo, timeoutMs)
{
    const auto* gprs = dynamic_cast<const TGprsParameterInfo*>(parameterInfo);
    if (!gprs)
        throw Exception(QStringLiteral("The GPRS transport needs GPRS link settings."));
    // An id that does not fit the message, or that the replies could never be matched
    // against, would only ever time out: refuse it before connecting.
    const QString problem = GprsRelayMessage::DeviceIdProblem(gprs->ModemId());
    if (!problem.isEmpty())
        throw Exception(problem);
    mModemId = gprs->ModemId();

    const QString server = QStringLiteral("%1:%2").arg(gprs->Ip()).arg(gprs->Port());
    const int connectMs = std::max(timeoutMs, kMinConnectMs);
    TLogHandler::Log(QStringLiteral("dcc_init: %1...").arg(server));
    mHandle = GprsHelper2::Init(gprs->Ip(), gprs->Port(), connectMs);
    if (mHandle <= 0) {
        mHandle = 0;
        TLogHandler::Log(QStringLiteral("dcc_init: %1 Fail.").arg(server));
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.GprsConnectError"),
                                                   QStringLiteral(u"无法连接GPRS服务器！")),
            server);
    }
    TLogHandler::Log(QStringLiteral("dcc_init: %1 OK.").arg(server));
    if (gprs->EnableAuth() &&
        GprsHelper2::Authenticate(mHandle, gprs->Account(), gprs->Password(), connectMs) != 0) {
        GprsHelper2::Close(mHandle);
        mHandle = 0;
        throw Exception(TLanguageHandler::Current().GetMessage(
                            QStringLiteral("Comm.GprsValidateError"),
                            QStringLiteral(u"GPRS验证的账号密码不正确！")),
                        server);
    }
}

GprsProcessor::~GprsProcessor()
{
    // A transport whose Open failed, or that never ran an exchange, still holds its
    // connection.
    Close();
}

bool GprsProcessor::Open()
{
    if (mHandle <= 0)
        return false;
    if (mReceiveThread)
        return true;
    mStopRequested.store(false);
    mReceiveThread.reset(QThread::create([this] { ReceiveLoop(); }));
    mReceiveThread->setObjectName(QStringLiteral("GPRS receive"));
    mReceiveThread->start();
    return mReceiveThread->isRunning() || mReceiveThread->isFinished();
}

void GprsProcessor::Close()
{
    // The receive side stops and is joined before its connection goes away under it.
    StopReceiving();
    if (mHandle > 0) {
        GprsHelper2::Close(mHandle);
        mHandle = 0;
    }
}

void GprsProcessor::StopReceiving()
{
    if (!mReceiveThread)
        return;
    {
        QMutexLocker lock(&mArmLock);
        mStopRequested.store(true);
        mArmChanged.wakeAll();
    }
    // Each receive waits one slice at most, so the thread ends within about a slice.
    mReceiveThread->wait();
    mReceiveThread.reset();
}

void GprsProcessor::Arm()
{
    QMutexLocker lock(&mArmLock);
    if (mArmed)
        return;
    // The receive thread takes nothing before it is armed, so this thread alone reads here.
    QByteArray message;
    int dropped = 0;
    while (GprsHelper2::ReceiveMessage(mHandle, message, 0) > 0)
        ++dropped;
    if (dropped > 0)
        TLogHandler::Log(
            QStringLiteral("%1 relay message(s) that came before the frame was sent dropped.")
                .arg(dropped));
    mArmed = true;
    mArmChanged.wakeAll();
}

bool GprsProcessor::WaitUntilArmed()
{
    QMutexLocker lock(&mArmLock);
    while (!mArmed && !mStopRequested.load())
        mArmChanged.wait(&mArmLock);
    return mArmed && !mStopRequested.load();
}

void GprsProcessor::Send(const QByteArray& frame)
{
    ProcessorBase::Send(frame);
    if (!MayTransmit() || mHandle <= 0)
        return;
    if (frame.size() > GprsRelayMessage::kPayloadSize)
        throw Exception(QStringLiteral("A frame of %1 bytes does not fit a relay message (%2).")
                            .arg(frame.size())
                            .arg(GprsRelayMessage::kPayloadSize));
    const QByteArray message = GprsRelayMessage::PackData(mModemId, frame);
    Arm();
    TLogHandler::Log(QStringLiteral("dcc_msg_send..."));
    const int answer = GprsHelper2::SendMessage(mHandle, message);
    if (answer == 0)
        TLogHandler::Log(QStringLiteral("发送不能立刻完成，需再尝试。"));
    else if (answer < 0)
        TLogHandler::Log(
            QStringLiteral("连接出错，需要把此连接dcc_close()然后再重新用dcc_init建立连接。"));
}

void GprsProcessor::ReceiveLoop()
{
    using Action = GprsReceiveStep::Action;
    const int handle = mHandle;
    bool idleLogged = false;
    if (!WaitUntilArmed())
        return;
    while (!mStopRequested.load()) {
        try {
            QByteArray message;
            // A wait on the connection, not a spin: the slice only bounds how late a stop
            // is noticed.
            const int answer = GprsHelper2::ReceiveMessage(handle, message, kReceiveSliceMs);
            if (answer < 0) {
                TLogHandler::Log(QStringLiteral("UdpDataReceived-连接出错，需重新建立连接。"));
                ReplyEvent().Set();
                return;
            }
            if (answer == 0) {
                if (!idleLogged)
                    TLogHandler::Log(QStringLiteral("UdpDataReceived-没有数据，需再尝试。"));
                idleLogged = true;
                continue;
            }
            idleLogged = false;
            const GprsReceiveStep step = ClassifyRelayMessage(message, mModemId);
            if (!step.logText.isEmpty())
                TLogHandler::Log(step.logText);
            switch (step.action) {
            case Action::Ignore:
                break;
            case Action::Deliver:
                if (DataReceived(step.payload) == 0)
                    return; // the reply event is signalled
                break;
            case Action::NotExists:
                ReportReceiveFailure(ResultCodeType::ColonyNotExists, step.logText);
                return;
            case Action::Offline:
                ReportReceiveFailure(ResultCodeType::ColonyOffline, step.logText);
                return;
            case Action::Busy:
                ReportReceiveFailure(ResultCodeType::ColonyBusy, step.logText);
                return;
            }
        } catch (const std::exception& e) {
            ReportReceiveFailure(ResultCodeType::Fail, QString::fromUtf8(e.what()));
            return;
        }
    }
}
