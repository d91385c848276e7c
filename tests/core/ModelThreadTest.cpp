// The thread rule of model objects: a change with a handler attached counts when it happens off
// the UI thread; copies without handlers may change anywhere.
#include "core/helpers/ModelThread.h"

#include "core/settings/TControlCardInfo.h"
#include "core/settings/TDisplayInfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ModelThreadTest, ChangesOfHandledObjectsOffTheUiThreadAreCounted)
{
    TDisplayInfo display;
    TControlCardInfo card;
    int handled = 0;
    display.SetOnChange([&](const void*) { ++handled; });
    card.SetOnChange([&](const void*) { ++handled; });
    const int before = ModelThread::Violations();

    display.SetOpenScreen(true);
    card.SetModel(QStringLiteral("MA3"));
    EXPECT_EQ(ModelThread::Violations(), before);

    std::thread worker([&] {
        display.SetBrightValue(3);
        card.SetCapacity(5);
        // A worker's copy carries no handler and is its own.
        TDisplayInfo copy(display);
        copy.SetBrightValue(9);
    });
    worker.join();
    EXPECT_EQ(ModelThread::Violations(), before + 2);
    EXPECT_EQ(handled, 4);
}

} // namespace
