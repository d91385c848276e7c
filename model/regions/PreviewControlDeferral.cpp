// The scope in which a project's preview controls wait to be made.
#include "model/regions/PreviewControlDeferral.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Pending
{
    const void* Key;
    std::function<void()> Show;
};

// Controls are widgets, made on the thread that shows them: each thread keeps its own scope.
thread_local int tDepth = 0;
thread_local std::vector<Pending> tPending;

} // namespace

PreviewControlDeferral::PreviewControlDeferral()
{
    ++tDepth;
}

PreviewControlDeferral::~PreviewControlDeferral()
{
    if (--tDepth > 0)
        return;
    // Showing a control may open a scope of its own (a region reading its rows): take the list
    // first, so that scope starts empty.
    std::vector<Pending> pending = std::exchange(tPending, {});
    for (Pending& entry : pending)
        entry.Show();
}

bool PreviewControlDeferral::Active()
{
    return tDepth > 0;
}

void PreviewControlDeferral::Add(const void* key, std::function<void()> show)
{
    Withdraw(key);
    tPending.push_back({key, std::move(show)});
}

void PreviewControlDeferral::Withdraw(const void* key)
{
    // A region shown and hidden again as it is read withdraws the entry it has just added:
    // look from the end.
    const auto found = std::find_if(tPending.rbegin(), tPending.rend(),
                                    [key](const Pending& entry) { return entry.Key == key; });
    if (found != tPending.rend())
        tPending.erase(std::next(found).base());
}
