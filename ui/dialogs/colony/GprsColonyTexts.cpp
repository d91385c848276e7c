// The row statuses and messages of the GPRS colony dialog.
#include "ui/dialogs/colony/GprsColonyTexts.h"

#include "ui/dialogs/colony/ColonyTexts.h"

namespace GprsColonyTexts {

QString Text(const QString& key, const QString& defaultValue)
{
    return ColonyTexts::Text(QStringLiteral("TDlgGprsColony"), key, defaultValue);
}

QString SendingText()
{
    return Text(QStringLiteral("Messages.SendStatusSending"), QStringLiteral("发送中"));
}

QString SuccessText()
{
    return Text(QStringLiteral("Messages.SendStatusSuccess"), QStringLiteral("成功"));
}

QString ConnectFailText()
{
    return Text(QStringLiteral("Messages.SendStatusConnectFail"), QStringLiteral("连接失败"));
}

QString OfflineText()
{
    return Text(QStringLiteral("Messages.StatusOffline"), QStringLiteral("不在线"));
}

QString OnlineText()
{
    return Text(QStringLiteral("Messages.StatusOnline"), QStringLiteral("在线"));
}

QString ScreenParamFailText()
{
    return Text(QStringLiteral("Messages.SendStatusScreenParamFail"), QStringLiteral("屏参失败"));
}

QString RelayFailText()
{
    return ColonyTexts::Message(QStringLiteral("Comm.ConnectGprsRelayFail"),
                                QStringLiteral("无法连接集群服务器。"));
}

} // namespace GprsColonyTexts
