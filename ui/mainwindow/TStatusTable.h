// The status codes the main window's status bar shows: the text (looked up in the current
// language) and the colour of each code. Any code outside the table changes nothing.
#pragma once

#include <QColor>
#include <QString>

struct TStatusInfo
{
    // False for a code outside the table: the status bar keeps what it shows.
    bool Known = false;
    QColor Color;
    // Empty for code 0, which clears the panel.
    QString Text;
};

namespace TStatusTable
{
// Codes that travel to the main window.
enum Code
{
    kClear = 0,
    kProtocolTestStart = 1,
    kTestSuccess = 2,
    kTestFail = 3,
    kProtocolSuccess = 4,
    kProtocolFail = 5,
    kOnScreenSuccess = 6,
    kOffScreenSuccess = 7,
    kSetAutoOnOff = 8,
    kReadParamsSuccess = 16,
    kColonyConnected = 17,
    kColonyConnectFail = 18,
    kColonyConnecting = 19,
};

TStatusInfo Lookup(int code);
} // namespace TStatusTable
