// The program's one source of "now".
#include "core/helpers/NowSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// While FixedScope lives, every Now call answers the pinned moment. After the scope ends, Now must
// again be within 5 seconds of the wall clock.
TEST(NowSourceTest, PinnedMomentHoldsForTheScopeOnly)
{
    const QDateTime pinned(QDate(2013, 5, 20), QTime(8, 30, 0));
    {
        const NowSource::FixedScope scope(pinned);
        EXPECT_EQ(NowSource::Now(), pinned);
        EXPECT_EQ(NowSource::Now(), pinned);
    }
    const qint64 drift = std::abs(NowSource::Now().secsTo(QDateTime::currentDateTime()));
    EXPECT_LE(drift, 5);
}

TEST(NowSourceTest, SourceCanAdvanceLikeAClock)
{
    QDateTime moment(QDate(2020, 1, 1), QTime(23, 59, 59));
    // Each call returns the current moment and then adds a second. The first call gives 23:59:59
    // on 2020-01-01, and the second crosses midnight to 2020-01-02.
    NowSource::SetSource([&moment] {
        const QDateTime current = moment;
        moment = moment.addSecs(1);
        return current;
    });
    EXPECT_EQ(NowSource::Now().time(), QTime(23, 59, 59));
    EXPECT_EQ(NowSource::Now().date(), QDate(2020, 1, 2));
    // Reset restores the real clock.
    NowSource::Reset();
    EXPECT_LE(std::abs(NowSource::Now().secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace
