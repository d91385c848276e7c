/*
 * Maps a status code to a colour and a text in the current language, using a fixed table. Lookup
 * treats the clear code apart from the table, then searches the rows in order. Any other code
 * leaves the result unknown, with a default colour and empty text.
 */
#include "ui/mainwindow/TStatusTable.h"

#include "core/language/TLanguageHandler.h"

namespace
{
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

struct Row
{
    // Matches a TStatusTable::Code value. Codes 9 to 15 have no row, so Lookup(12) is unknown.
    int code;
    bool red;
    // The language section and key that locate the row's text.
    const char* section;
    const char* key;
    // The text passed to the language lookup as its default.
    const char16_t* defaultText;
};

// Failures are red, everything else blue. Switching the screen off reports its own success,
// and a failed connection to the colony server is a failure like any other.
const Row kRows[] = {
    {1, false, "Messages", "Comm.ProtocolTestStart", u"正在连接控制卡，请稍候..."},
    {2, false, "TDlgNetworkSetting", "Messages.LabelTestResult.Success.Caption", u"通讯测试成功！"},
    {3, true, "TDlgNetworkSetting", "Messages.LabelTestResult.Fail.Caption", u"通讯测试失败！"},
    {4, false, "Messages", "Comm.ProtocolSuccess", u"连接控制卡成功。"},
    {5, true, "Messages", "Comm.ProtocolFail", u"操作失败，请检查串口或网络是否正常。"},
    {6, false, "Messages", "Comm.ProtocolOnScreenSuccess", u"开屏成功！"},
    {7, false, "Messages", "Comm.ProtocolOffScreenSuccess", u"关屏成功！"},
    {8, false, "Messages", "Comm.ProtocolSetAutoOnOff", u"设置定时开关屏成功。"},
    {16, false, "Messages", "Comm.ProtocolReadParamsSuccess", u"参数回读成功。"},
    {17, false, "Messages", "Comm.ConnectColonyServerSuccess", u"连接集群服务器成功。"},
    {18, true, "Messages", "Comm.ConnectColonyServerFail", u"连接集群服务器失败。"},
    {19, false, "Messages", "Comm.ConnectingColonyServer", u"正在连接集群服务器，请稍后..."},
};
} // namespace

TStatusInfo TStatusTable::Lookup(int code)
{
    TStatusInfo info;
    // Code 0 has no row. It is known, black, and has empty text, which clears the panel.
    if (code == kClear) {
        info.Known = true;
        info.Color = kBlack;
        return info;
    }
    for (const Row& row : kRows) {
        if (row.code != code)
            continue;
        info.Known = true;
        // For example, code 18 is red and code 19 is blue.
        info.Color = row.red ? kRed : kBlue;
        info.Text = TLanguageHandler::Current().GetText(QLatin1String(row.section),
                                                        QLatin1String(row.key),
                                                        QString::fromUtf16(row.defaultText));
        // Each code appears once in the table, so the first match is the only match.
        return info;
    }
    // For a code with no row, Known stays false, Color is an invalid QColor and Text is empty.
    return info;
}
