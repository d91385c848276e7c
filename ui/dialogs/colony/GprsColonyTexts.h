// The row statuses and messages of the GPRS colony dialog and its group sends (section
// "TDlgGprsColony", the "Comm." keys in "Messages").
#pragma once

#include <QString>

namespace GprsColonyTexts {

QString SendingText();
QString SuccessText();
QString ConnectFailText();
QString OfflineText();
QString OnlineText();
// The content download (screen off, clear, every file, save, screen on) failed after the
// configuration file went through.
QString ScreenParamFailText();
// The relay could not be reached: the end of a run that stopped.
QString RelayFailText();

} // namespace GprsColonyTexts
