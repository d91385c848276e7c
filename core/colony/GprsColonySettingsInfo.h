// The GPRS colony settings of the installation (config/gcsettings.xml): the relay server and
// the login every GPRS terminal of the colony shares.
#pragma once

#include <QString>

#include <vector>

struct GprsColonyFontInfo
{
    int Height = 0;
    int Size = 0;

    bool operator==(const GprsColonyFontInfo&) const = default;
};

class GprsColonySettingsInfo
{
public:
    QString Ip;
    int Port = 0;
    QString Account;
    // In the clear in memory; protected where it is stored.
    QString Password;
    // Log in to the relay with account and password.
    bool EnableAuthen = false;
    // The settings dialog's option to fit sub-screens to the main screen; kept and edited only.
    bool EnableAutoFillScreen = false;
    // Read from the file and kept; nothing else consults it.
    std::vector<GprsColonyFontInfo> GprsColonyFontInfos;
};
