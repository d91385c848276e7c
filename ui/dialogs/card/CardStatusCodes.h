// The status codes the card dialogs post to the main window's status bar
// (StatusPoster::Post); the main window shows a text for each.
#pragma once

namespace CardStatus {

constexpr int kClear = 0;
constexpr int kConnecting = 1;
constexpr int kLinkTestSucceeded = 4; // also: a card command succeeded
constexpr int kCommandSucceeded = 4;
constexpr int kCommandFailed = 5;
constexpr int kScreenOn = 6;
constexpr int kScreenOff = 7;
constexpr int kTimerSet = 8;
constexpr int kReadBackSucceeded = 16;

} // namespace CardStatus
