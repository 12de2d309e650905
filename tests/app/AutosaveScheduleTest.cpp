#include "AutosaveSchedule.h"

#include <gtest/gtest.h>

TEST(AutosaveSchedule, NothingChangedNothingDue)
{
    AutosaveSchedule s;
    EXPECT_FALSE(s.Dirty());
    EXPECT_FALSE(s.Due(0));
    EXPECT_FALSE(s.Due(1'000'000));
    EXPECT_LT(s.WaitFor(5), 0);
}

TEST(AutosaveSchedule, SavesTwoSecondsAfterTheLastChangeSettles)
{
    AutosaveSchedule s;
    s.Changed(1000);
    EXPECT_FALSE(s.Due(2999));
    EXPECT_EQ(s.WaitFor(2500), 500);
    s.Changed(2500); // still changing: waits again
    EXPECT_FALSE(s.Due(4000));
    EXPECT_TRUE(s.Due(4500));
    s.Saving(4500);
    EXPECT_FALSE(s.Dirty());
    EXPECT_FALSE(s.Due(100'000));
}

TEST(AutosaveSchedule, ChangesThatNeverSettleAreSavedEveryThirtySeconds)
{
    AutosaveSchedule s;
    AutosaveSchedule::Millis t = 0;
    int saves = 0;
    for (; t <= 95'000; t += 500) {
        s.Changed(t);
        if (s.Due(t)) {
            ++saves;
            s.Saving(t);
        }
    }
    // First unsaved change at 0, then at 30.0 s, 60.5 s and 91.0 s.
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(s.Dirty());
    EXPECT_LE(s.WaitFor(t), 30'000);
}

TEST(AutosaveSchedule, AChangeDuringASaveStaysToBeSaved)
{
    AutosaveSchedule s({50, 300});
    s.Changed(0);
    ASSERT_TRUE(s.Due(50));
    s.Changed(60); // while the save of the state at 50 is written
    s.Saving(50);  // the save reports the time its copy was taken
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.Due(110));
}

TEST(AutosaveSchedule, AFailedSaveIsTriedAgainAfterASettleNotAtOnce)
{
    AutosaveSchedule s({2000, 30000});
    s.Changed(0);
    ASSERT_TRUE(s.Due(2000));
    s.Saving(2000);
    s.SaveFailed(2100);
    EXPECT_TRUE(s.Dirty());
    EXPECT_FALSE(s.Due(2100));
    EXPECT_TRUE(s.Due(4100));
    s.Clean();
    EXPECT_FALSE(s.Due(10'000));
}
