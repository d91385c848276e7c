// The status byte of a screen setting (TMonitorInfo's TimingStatus, BrightnessStatus,
// OcStatus): whether the last attempt reached the card. A USB export carries the settings
// marked failed.
#pragma once

namespace SettingStatus {

constexpr unsigned char kApplied = 1;
constexpr unsigned char kFailed = 2;

} // namespace SettingStatus
