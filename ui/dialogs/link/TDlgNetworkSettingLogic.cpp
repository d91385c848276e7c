// The rules of the link settings wizard.
#include "ui/dialogs/link/TDlgNetworkSettingLogic.h"

#include "comm/frames/ProtocolHelper.h"
#include "core/Exception.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "ui/dialogs/card/CardStatusCodes.h"
#include "ui/dialogs/card/ScreenWorkingCopy.h"
#include "ui/services/MessageBoxService.h"

#include <QMutex>
#include <QRegularExpression>

namespace {

// Each lookup in this section passes a key and a Chinese default text beside it.
const TextSection kTexts(QStringLiteral("TDlgNetworkSetting"));

// One direct network target shared by every wizard, held as a static. The mutex guards each single
// read or write of the ip or the port.
struct DirectTarget
{
    QMutex lock;
    QString ip = TNetWorkParameterInfo::BroadcastIp();
    int port = TNetWorkParameterInfo::kBroadcastPort;
};

// As a function-local static it is built on first use, so the broadcast defaults are in place
// before the first read, whatever order statics are initialised in.
DirectTarget& Target()
{
    static DirectTarget target;
    return target;
}

} // namespace

// Every setter below edits mWorking, the copy made from the screen. mMonitor is written only by
// SaveLink and SaveAll, so leaving the wizard without saving leaves the screen as it was.
TDlgNetworkSettingLogic::TDlgNetworkSettingLogic(TMonitorInfo* monitor, QWidget* owner,
                                                 QObject* parent)
    : QObject(parent), mMonitor(monitor), mOwner(owner), mWorking(MakeWorkingCopy(monitor))
{
    // Each finished test query arrives in OnFinished, which fills the result page texts and ends
    // the test.
    connect(&mRunner, &TCardCommandRunner::Finished, this, &TDlgNetworkSettingLogic::OnFinished);
}

TDlgNetworkSettingLogic::~TDlgNetworkSettingLogic() = default;

// This only affects later calls to ChooseType(kDirectNetWork). A working copy that already chose
// direct network keeps the ip and port it took then.
void TDlgNetworkSettingLogic::SetDirectNetworkTarget(const QString& ip, int port)
{
    QMutexLocker lock(&Target().lock);
    Target().ip = ip;
    Target().port = port;
}

void TDlgNetworkSettingLogic::ResetDirectNetworkTarget()
{
    SetDirectNetworkTarget(TNetWorkParameterInfo::BroadcastIp(), TNetWorkParameterInfo::kBroadcastPort);
}

QString TDlgNetworkSettingLogic::DirectNetworkIp()
{
    QMutexLocker lock(&Target().lock);
    return Target().ip;
}

int TDlgNetworkSettingLogic::DirectNetworkPort()
{
    QMutexLocker lock(&Target().lock);
    return Target().port;
}

bool TDlgNetworkSettingLogic::IsValidIpv4(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    // Groups 1 to 4 are the four parts. Each has at most three digits, so toInt always succeeds
    // and stays at or below 999.
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

bool TDlgNetworkSettingLogic::IsValidDeviceId(const QString& id)
{
    // An empty id passes, since it is not too long and has no character to refuse.
    if (id.size() > TControlCardInfo::kIdLength)
        return false;
    // Only ASCII digits and letters count. "AB12" passes, while "AB-12" fails on the '-' and "é"
    // fails because it lies outside the ASCII ranges.
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') ||
                           (u >= u'A' && u <= u'Z');
        if (!ascii)
            return false;
    }
    return true;
}

quint8 TDlgNetworkSettingLogic::LinkType() const
{
    // Read from the working copy, so it reflects the last ChooseType even before anything is
    // saved.
    return mWorking->CommunicationParameter().ProtocolType();
}

// For the other types only the type number changes, and the settings already in the copy for that
// type stay.
void TDlgNetworkSettingLogic::ChooseType(quint8 type)
{
    TCommunicationParameter& link = mWorking->CommunicationParameter();
    link.SetProtocolType(type);
    if (type == TCommunicationParameter::kDirectNetWork) {
        link.SetSearchDefaults();
        // The shared target is written after SetSearchDefaults, so its ip and port are the ones
        // kept.
        link.NetWork().SetIp(DirectNetworkIp());
        link.NetWork().SetPort(DirectNetworkPort());
    }
}

TDlgNetworkSettingLogic::Page TDlgNetworkSettingLogic::NextPage() const
{
    // Any type not listed, the serial type 0 among them, leads to the serial port page.
    switch (LinkType()) {
    case TCommunicationParameter::kNetWork:
        return kNetPage;
    case TCommunicationParameter::kDirectNetWork:
        return kDirectNetPage;
    case TCommunicationParameter::kGprs:
        return kGprsPage;
    default:
        return kSerialPortPage;
    }
}

void TDlgNetworkSettingLogic::SetPortName(const QString& name)
{
    mWorking->CommunicationParameter().SerialPort().SetPortName(name);
}

void TDlgNetworkSettingLogic::SetNetIp(const QString& ip)
{
    mWorking->CommunicationParameter().NetWork().SetIp(ip.trimmed());
}

void TDlgNetworkSettingLogic::SetNetPort(int port)
{
    mWorking->CommunicationParameter().NetWork().SetPort(port);
}

void TDlgNetworkSettingLogic::SetNetGateway(const QString& gateway)
{
    mWorking->CommunicationParameter().NetWork().SetGateway(gateway.trimmed());
}

void TDlgNetworkSettingLogic::SetNetSubnetMask(const QString& mask)
{
    mWorking->CommunicationParameter().NetWork().SetSubnetMask(mask.trimmed());
}

void TDlgNetworkSettingLogic::SetDelay(int seconds)
{
    mWorking->CommunicationParameter().SetDelay(seconds);
}

void TDlgNetworkSettingLogic::SetFrameLength(int bytes)
{
    // A length that IsValidFrameLength refuses is dropped without a message, and the copy keeps
    // its previous frame length.
    if (TCommunicationParameter::IsValidFrameLength(bytes))
        mWorking->CommunicationParameter().SetFrameLength(bytes);
}

bool TDlgNetworkSettingLogic::Test(const QString& netIp, const TGprsFields& gprs)
{
    // A second test while one runs is refused with no message.
    if (IsTesting())
        return false;
    const QString caption = kTexts.Text(QStringLiteral("Caption"), QStringLiteral("通讯参数"));
    TCommunicationParameter& link = mWorking->CommunicationParameter();
    ProtocolParameterInfo* info = nullptr;
    // The input is checked per type, and each failing check returns false before anything is
    // started or emitted.
    switch (LinkType()) {
    case TCommunicationParameter::kNetWork:
        // Network: the ip typed on the page is checked first and stored in the copy only if valid.
        if (!IsValidIpv4(netIp)) {
            ShowWarning(
                mOwner,
                kTexts.Text(QStringLiteral("Messages.ErrorIp"), QStringLiteral("无效IP地址！")),
                caption);
            return false;
        }
        SetNetIp(netIp);
        info = &link.NetWork();
        break;
    // Direct network takes the ip and port that ChooseType put in the copy, without a check.
    case TCommunicationParameter::kDirectNetWork:
        info = &link.NetWork();
        break;
    case TCommunicationParameter::kGprs: {
        // The id is trimmed before the check and before it is stored. For example, " AB12 " is
        // checked and saved as "AB12", both as the modem id and as the copy's card id. None of the
        // GPRS fields reach the copy unless the id passes.
        if (!IsValidDeviceId(gprs.DeviceId.trimmed())) {
            ShowError(mOwner,
                      TLanguageHandler::Current().GetMessage(
                          QStringLiteral("Comm.GprsImeiError"),
                          QStringLiteral("使用GPRS通讯时，屏幕名称必须是小于等于15位的数字或字母。")),
                      caption);
            return false;
        }
        TGprsParameterInfo& settings = link.Gprs();
        settings.SetIp(gprs.Ip.trimmed());
        settings.SetAccount(gprs.Account);
        settings.SetPassword(gprs.Password);
        settings.SetPort(gprs.Port);
        settings.SetEnableAuth(gprs.EnableAuth);
        settings.SetModemId(gprs.DeviceId.trimmed());
        mWorking->SetCardId(gprs.DeviceId.trimmed());
        info = &settings;
        break;
    }
    default:
        // Serial needs a port name. A name made only of blanks counts as none.
        if (link.SerialPort().PortName().trimmed().isEmpty()) {
            ShowInformation(mOwner,
                            kTexts.Text(QStringLiteral("Messages.AskToSelectComPort"),
                                        QStringLiteral("请选择串口号！")),
                            caption);
            return false;
        }
        info = &link.SerialPort();
        break;
    }
    StatusPoster::Post(CardStatus::kConnecting);
    // The thread copies the link settings and the screen now.
    mRunner.Start(2, mWorking.get(), TLinkQueryParams{LinkType(), info});
    // Emitted only once the query has started, so none of the early returns above changes the
    // testing state.
    emit TestingChanged(true);
    return true;
}

void TDlgNetworkSettingLogic::OnFinished(quint8, int, const TCardCommandRunner::TResultPtr& result)
{
    // The type and port shown come from the copy as it is when the test ends. Direct network shows
    // the network port, like network.
    const TCommunicationParameter& link = mWorking->CommunicationParameter();
    const quint8 type = LinkType();
    mResultType = TLanguageHandler::Current().GetProtocolTypeName(type);
    if (type == TCommunicationParameter::kSerialPort)
        mResultPort = link.SerialPort().PortName();
    else if (type == TCommunicationParameter::kGprs)
        mResultPort = QString::number(link.Gprs().Port());
    else
        mResultPort = QString::number(link.NetWork().Port());

    // A reply counts as success only if the card info in it also parses. If ParseCardInfo throws,
    // the exception text becomes the failure reason.
    bool success = result->IsSuccess();
    QString failText;
    if (success) {
        try {
            mWorking->ControlCardInfo().ParseCardInfo(
                ProtocolHelper::BytesToString(result->ReplyData()));
        } catch (const Exception& e) {
            TLogHandler::Log(e.Message());
            success = false;
            failText = e.Message();
        }
    } else {
        failText = result->StateText();
    }
    mLastSuccess = success;
    if (success) {
        // This is the model just parsed from the reply into the working copy's card info.
        mResultCard = mWorking->ControlCardInfo().Model();
        mResultCaption = kTexts.Text(QStringLiteral("Messages.LabelTestResult.Success.Caption"),
                                     QStringLiteral("通讯测试成功！"));
        StatusPoster::Post(CardStatus::kLinkTestSucceeded);
    } else {
        mResultCard = kTexts.Text(QStringLiteral("Messages.UnknownCard"), QStringLiteral("未知"));
        mResultCaption = kTexts.Text(QStringLiteral("Messages.LabelTestResult.Fail.Caption"),
                                     QStringLiteral("通讯测试失败！"));
        // The texts are trimmed: a Latin caption needs a blank before the reason.
        if (!mResultCaption.isEmpty() && mResultCaption.back().unicode() < 0x2E80 &&
            !failText.isEmpty())
            mResultCaption += u' ';
        // Example: a Latin caption "Test failed!" with the reason "Timeout" becomes "Test failed!
        // Timeout". The Chinese default ends in '！', which is U+FF01 and so not below 0x2E80, so
        // no blank is added.
        mResultCaption += failText;
        StatusPoster::Post(CardStatus::kCommandFailed);
    }
    // The testing state is turned off before TestEnded, so handlers of TestEnded already see the
    // test as over.
    emit TestingChanged(false);
    emit TestEnded(success);
}

// Copies only the link settings and the card id. For GPRS the card id is the device id that Test
// put in the copy. Without a screen nothing happens.
void TDlgNetworkSettingLogic::SaveLink()
{
    if (!mMonitor)
        return;
    mMonitor->CommunicationParameter().Assign(mWorking->CommunicationParameter());
    mMonitor->SetCardId(mWorking->CardId());
}

void TDlgNetworkSettingLogic::SaveAll()
{
    if (!mMonitor)
        return;
    // Copies the whole working copy into the screen, and after Assign sets the card id again
    // explicitly.
    mMonitor->Assign(*mWorking);
    mMonitor->SetCardId(mWorking->CardId());
}
