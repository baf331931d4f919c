// The count of the main window's locks, and the open's own lock when the open throws.
#include "application/WindowLockCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Change = WindowLockCount::Change;

// One Lock or Unlock call, the Change it must return, and the count it must leave afterwards.
struct Step {
    bool lock;       // else unlock
    Change change;   // what the window needs then
    int count;
};

TEST(WindowLockCount, TheWindowIsDisabledByTheFirstLockAndEnabledByTheLastUnlockOnly)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        size_t reports;   // unpaired unlocks told to the debug log
    } cases[] = {
        {"one pair", {{true, Change::Disable, 1}, {false, Change::Enable, 0}}, 0},
        {"nested",
         {{true, Change::Disable, 1}, {true, Change::None, 2}, {false, Change::None, 1}, {false, Change::Enable, 0}},
         0},
        {"an unlock without a lock is ignored, and the next lock disables",
         {{false, Change::None, 0}, {true, Change::Disable, 1}, {false, Change::Enable, 0}},
         1},
        {"an extra unlock after a pair",
         {{true, Change::Disable, 1}, {false, Change::Enable, 0}, {false, Change::None, 0}, {false, Change::None, 0},
          {true, Change::Disable, 1}},
         2},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> reported;
        // Each case gets a fresh counter whose report function collects the lines it logs, so the
        // reports can be counted per case.
        WindowLockCount locks([&reported](const std::wstring& line) { reported.push_back(line); });
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The step chooses Lock or Unlock, and both the returned Change and the count after
            // the call are checked. In the cases above, an unlock at zero returns None and leaves
            // the count at zero.
            EXPECT_EQ(step.change, step.lock ? locks.Lock() : locks.Unlock()) << c.name << ", step " << i;
            EXPECT_EQ(step.count, locks.Count()) << c.name << ", step " << i;
        }
        EXPECT_EQ(c.reports, reported.size()) << c.name;
    }
}

} // namespace
