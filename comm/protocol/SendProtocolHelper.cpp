// The card command thread.
#include "comm/protocol/SendProtocolHelper.h"

#include "comm/frames/ProtocolHelper.h"
#include "comm/protocol/ProtocolManager.h"
#include "core/Exception.h"
#include "core/cardfiles/CardFileKinds.h"
#include "core/buffers/BufferFactory.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TGprsParameterInfo.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"

#include <exception>

namespace {

// A copy of a link's settings of whichever kind they are.
std::unique_ptr<ProtocolParameterInfo> CopyLink(const ProtocolParameterInfo* info)
{
    // A link's settings are copied as their concrete kind, tried as network, then serial, then
    // GPRS, so the worker's copy keeps its real type for the dynamic_cast in command 14; a null
    // pointer fails every cast.
    if (const auto* net = dynamic_cast<const TNetWorkParameterInfo*>(info))
        return std::make_unique<TNetWorkParameterInfo>(*net);
    if (const auto* serial = dynamic_cast<const TSerialPortParameterInfo*>(info))
        return std::make_unique<TSerialPortParameterInfo>(*serial);
    if (const auto* gprs = dynamic_cast<const TGprsParameterInfo*>(info))
        return std::make_unique<TGprsParameterInfo>(*gprs);
    // Any other kind, or no link at all, gives no copy, and Perform's link() then throws for
    // commands 2 and 14.
    return nullptr;
}

// With no arguments the plain lookup is used; otherwise the formatted one fills the default text's
// %d, for example with the command number.
QString Message(const QString& key, const QString& defaultText, const QVariantList& arguments = {})
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    return arguments.isEmpty() ? language.GetMessage(key, defaultText)
                               : language.GetMessageFmt(key, defaultText, arguments);
}

std::unique_ptr<TProtocolResult> FailResult(const QString& text)
{
    auto result = std::make_unique<TProtocolResult>(ResultCodeType::Fail);
    result->SetErrorText(text);
    return result;
}

} // namespace

// The same text serves Perform's range check and its switch's default case.
QString SendProtocolHelper::InvalidCommandText()
{
    return Message(QStringLiteral("Comm.InvalidCommandNumber"), QStringLiteral("无效的命令号。"));
}

// Each command accepts one parameter kind: for example command 2 with std::monostate gives false,
// and command 3 with TLinkQueryParams gives false. Commands without a case take only
// std::monostate, and only when not above kLastCommand.
bool SendProtocolHelper::ParamsFit(quint8 command, const SendProtocolParams& params)
{
    switch (command) {
    case 2:
        return std::holds_alternative<TLinkQueryParams>(params);
    case 10:
        return std::holds_alternative<TBinaryFileParams>(params);
    case 11:
    case 12:
        return std::holds_alternative<TColonyClientParams>(params);
    case 13:
        return std::holds_alternative<TColonyPostParams>(params);
    case 14:
        return std::holds_alternative<TGprsStatusParams>(params);
    default:
        return command <= kLastCommand && std::holds_alternative<std::monostate>(params);
    }
}

// Parameters are std::monostate here, so ParamsFit accepts only the commands without a case of
// their own.
SendProtocolHelper* SendProtocolHelper::Create(quint8 command, TMonitorInfo* monitor)
{
    return new SendProtocolHelper(SendProtocolParams(), command, monitor);
}

SendProtocolHelper* SendProtocolHelper::CreateWithParams(const SendProtocolParams& params,
                                                         quint8 command, TMonitorInfo* monitor)
{
    return new SendProtocolHelper(params, command, monitor);
}

// Every copy the worker uses is made in the constructor; run never reads mMonitor or the caller's
// link or buffer, apart from the pointers it puts back into the result.
SendProtocolHelper::SendProtocolHelper(const SendProtocolParams& params, quint8 command,
                                       TMonitorInfo* monitor)
    : mCommand(command), mMonitor(monitor), mParams(params),
      mManager(std::make_unique<ProtocolManager>()), mToken(TCancelTokenPtr::create())
{
    // The copies are taken here, on the dialog's thread, where the originals live.
    if (monitor) {
        mScreen = std::make_unique<TMonitorInfo>();
        mScreen->Assign(*monitor);
        // The card id is set by its own call besides Assign.
        mScreen->SetCardId(monitor->CardId());
    }
    if (const auto* query = std::get_if<TLinkQueryParams>(&mParams))
        mLinkCopy = CopyLink(query->ParameterInfo);
    else if (const auto* gprs = std::get_if<TGprsStatusParams>(&mParams))
        mLinkCopy = CopyLink(gprs->ParameterInfo);
    // Only the bytes up to the buffer's position are copied. An empty buffer still gets a buffer
    // of 1 byte (qMax(1, 0)), but its position stays 0, so command 10 sends an empty file.
    if (const auto* file = std::get_if<TBinaryFileParams>(&mParams); file && file->Buffer) {
        const QByteArray bytes = file->Buffer->BytesAt(0, file->Buffer->Position());
        mFileCopy = BufferFactory::Allocate(qMax<qint64>(1, bytes.size()));
        mFileCopy->PutBytes(bytes);
    }
    // A started thread deletes itself once run has returned.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

SendProtocolHelper::~SendProtocolHelper()
{
    // Created but never started: nothing else frees it, so the owner deletes it; a running
    // thread is never deleted (it frees itself after finished).
    wait();
}

// A null manager is ignored, so the default one stays; run attaches whichever manager is set when
// it starts.
void SendProtocolHelper::SetManager(std::unique_ptr<ProtocolManager> manager)
{
    if (manager)
        mManager = std::move(manager);
}

// The checks run in this order: the command range, then the parameter kind, then, only inside the
// command's case, the screen, link or file it needs. Each failure is an Exception that run turns
// into a Fail result.
std::unique_ptr<TProtocolResult> SendProtocolHelper::Perform()
{
    if (mCommand > kLastCommand)
        throw Exception(InvalidCommandText(), QStringLiteral("command %1").arg(mCommand));
    if (!ParamsFit(mCommand, mParams))
        throw Exception(Message(QStringLiteral("Comm.CommandParamsMismatch"),
                                QStringLiteral("命令 %d 的参数属于另一种命令。"), {int(mCommand)}),
                        QStringLiteral("command %1 with parameters of kind %2")
                            .arg(mCommand)
                            .arg(mParams.index()));
    ProtocolManager& manager = *mManager;
    // The lambdas throw only when called, so a command without a screen or link fails only if its
    // case asks for one.
    const auto screen = [&]() -> TMonitorInfo& {
        if (!mScreen)
            throw Exception(Message(QStringLiteral("Comm.CommandNeedsScreen"),
                                    QStringLiteral("命令 %d 需要一个屏幕。"), {int(mCommand)}));
        return *mScreen;
    };
    const auto link = [&]() -> ProtocolParameterInfo* {
        if (!mLinkCopy)
            throw Exception(Message(QStringLiteral("Comm.CommandNeedsLink"),
                                    QStringLiteral("命令 %d 缺少通讯设置。"), {int(mCommand)}));
        return mLinkCopy.get();
    };

    switch (mCommand) {
    case 0:
    // Commands 0 and 1 both go to SetScreenSwitch.
    case 1:
        // The screen's OpenScreen, set by the caller, decides on or off.
        return manager.SetScreenSwitch(screen());
    case 2:
        return manager.GetControlCardInfo(std::get<TLinkQueryParams>(mParams).LinkType, link());
    case 3:
        return manager.QueryDisplayParams(screen());
    case 4:
        return manager.SetTimingOnOff(screen());
    case 5:
        return manager.SetDateTime(screen());
    case 6:
        return manager.ReadControlCardInfo(screen());
    case 7:
        return manager.SetBrightness(screen());
    case 8:
        return manager.SetBrightnessAndSave(screen());
    case 9:
        // Command 9 sends only the request packet; the reply is returned as it came.
        return manager.RequestFile(screen(), CardFileKinds::kCardScreenConfiguration.FileType(),
                                   CardFileKinds::kCardScreenConfiguration.LinkFileName());
    case 10:
        if (!mFileCopy)
            throw Exception(Message(QStringLiteral("Comm.CommandNeedsFile"),
                                    QStringLiteral("命令 %d 缺少要发送的文件。"), {int(mCommand)}));
        // Command 10 sends the worker's copy, not the caller's buffer, under the screen
        // configuration's file type and name.
        return manager.SendBinaryFile(screen(), CardFileKinds::kScreenConfiguration.FileType(),
                                      *mFileCopy,
                                      CardFileKinds::kScreenConfiguration.LinkFileName());
    case 11:
        return manager.ColonyLogin(std::get<TColonyClientParams>(mParams).Client);
    case 12:
        return manager.GetColonyCards(std::get<TColonyClientParams>(mParams).Client);
    case 13: {
        const auto& post = std::get<TColonyPostParams>(mParams);
        return manager.PostColonyData(post.Client, post.Bytes, post.FileType);
    }
    case 14: {
        // A network or serial copy fails this cast and is refused with its own message.
        auto* gprs = dynamic_cast<TGprsParameterInfo*>(link());
        if (!gprs)
            throw Exception(Message(QStringLiteral("Comm.CommandNeedsGprsLink"),
                                    QStringLiteral("命令 %d 需要 GPRS 通讯设置。"),
                                    {int(mCommand)}));
        return manager.QueryGprsStatus(gprs);
    }
    // A command up to kLastCommand with no case above ends here.
    default:
        throw Exception(InvalidCommandText());
    }
}

// Only a successful 3 or 6 with a dialog screen is handed back; the other commands change nothing
// on the caller's screen.
void SendProtocolHelper::HandBack(const TProtocolResult& result)
{
    if (!mMonitor || !result.IsSuccess() || (mCommand != 3 && mCommand != 6))
        return;
    // The reply was read once on the worker's copy; reading it again into the dialog's
    // screen cannot fail, and its change handlers run on the screen's own thread.
    const QString text = ProtocolHelper::BytesToString(result.ReplyData());
    TMonitorInfo* monitor = mMonitor;
    const quint8 command = mCommand;
    // The call is queued on this object, whose thread is the one that created it, not the worker.
    // The lambda captures the screen pointer, the command and the text by value, not this.
    QMetaObject::invokeMethod(
        this,
        [monitor, command, text] {
            try {
                if (command == 3)
                    monitor->DisplayInfo().ParseStatusText(text);
                else
                    monitor->ControlCardInfo().ParseCardInfo(text);
            } catch (const Exception& e) {
                // A parse failure is only logged; the result already delivered stays a success.
                TLogHandler::Log(e.Message());
            }
        },
        Qt::QueuedConnection);
}

void SendProtocolHelper::run()
{
    // While attached, a cancel on the token reaches this manager's transport; after Detach it no
    // longer does.
    mToken->Attach(mManager.get());
    std::unique_ptr<TProtocolResult> result;
    // Every exception, of any type, becomes a Fail result, so OnResult is always called with a
    // result.
    try {
        result = Perform();
    } catch (const Exception& e) {
        result = FailResult(e.Message());
    } catch (const std::exception& e) {
        result = FailResult(QString::fromUtf8(e.what()));
    } catch (...) {
        result =
            FailResult(Message(QStringLiteral("Comm.UnknownError"), QStringLiteral("未知错误")));
    }
    mToken->Detach();
    // A manager that returned nothing is reported as Fail with an empty text.
    if (!result)
        result = FailResult(QString());

    // The result names the caller's objects, never the worker's copies.
    const auto* query = std::get_if<TLinkQueryParams>(&mParams);
    const auto* gprs = std::get_if<TGprsStatusParams>(&mParams);
    // For 2 and 14 the first object, the link type, is kept and the worker's link copy is swapped
    // for the caller's; otherwise the caller's screen replaces whatever the manager put there.
    // Empty objects are left empty.
    if (mCommand == 2 && query && !result->Objects().empty()) {
        result->SetObjects({result->Objects().front(), query->ParameterInfo});
    } else if (mCommand == 14 && gprs && !result->Objects().empty()) {
        result->SetObjects({result->Objects().front(), gprs->ParameterInfo});
    } else if (mMonitor && !result->Objects().empty()) {
        result->SetObjects({mMonitor});
    }
    HandBack(*result);

    // OnResult takes ownership of the result; without a handler the result is dropped.
    if (OnResult) {
        try {
            OnResult(this, mCommand, std::move(result));
        } catch (...) {
            // The dialog's handler must not end the thread; its failure is its own.
        }
    }
    result.reset();
    // The manager is freed here, on the worker thread and after Detach, rather than later with the
    // thread object.
    mManager.reset();
}
