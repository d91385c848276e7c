// While a project's screens are read, the preview controls of their regions are not made: a
// screen the user never shows never gets them, and an open reads the project's data, not its
// pictures. A control asked to show while a scope is open is made when the outermost scope of
// its thread ends, unless it was hidden again before.
#pragma once

#include <functional>

class PreviewControlDeferral
{
public:
    PreviewControlDeferral();
    ~PreviewControlDeferral();
    PreviewControlDeferral(const PreviewControlDeferral&) = delete;
    PreviewControlDeferral& operator=(const PreviewControlDeferral&) = delete;

    // Whether a scope is open on this thread.
    static bool Active();
    // `show` runs when the outermost scope ends, unless `key` is withdrawn first; a key added
    // twice runs once.
    static void Add(const void* key, std::function<void()> show);
    static void Withdraw(const void* key);
};
