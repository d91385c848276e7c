// The row statuses and messages of the GPRS colony dialog.
#include "ui/dialogs/colony/GprsColonyTexts.h"

#include "core/language/TextSection.h"

namespace {

// Each getter asks this section again on every call instead of caching the text, and passes its
// built-in text as the default.
const TextSection kTexts(QStringLiteral("TDlgGprsColony"));

} // namespace

namespace GprsColonyTexts {

QString SendingText()
{
    return kTexts.Text(QStringLiteral("Messages.SendStatusSending"), QStringLiteral("发送中"));
}

QString SuccessText()
{
    return kTexts.Text(QStringLiteral("Messages.SendStatusSuccess"), QStringLiteral("成功"));
}

QString ConnectFailText()
{
    return kTexts.Text(QStringLiteral("Messages.SendStatusConnectFail"),
                       QStringLiteral("连接失败"));
}

QString OfflineText()
{
    return kTexts.Text(QStringLiteral("Messages.StatusOffline"), QStringLiteral("不在线"));
}

QString OnlineText()
{
    return kTexts.Text(QStringLiteral("Messages.StatusOnline"), QStringLiteral("在线"));
}

QString ScreenParamFailText()
{
    return kTexts.Text(QStringLiteral("Messages.SendStatusScreenParamFail"),
                       QStringLiteral("屏参失败"));
}

// Unlike the row statuses, this text is read from the shared Messages section under a Comm key,
// not from the dialog's own section.
QString RelayFailText()
{
    return TextSection::Messages().Text(QStringLiteral("Comm.ConnectGprsRelayFail"),
                                        QStringLiteral("无法连接集群服务器。"));
}

} // namespace GprsColonyTexts
