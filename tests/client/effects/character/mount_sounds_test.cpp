// A ridden mount's sounds on a fake clock: the call on a change, steps once
// per cycle however many frames are skipped, nothing for time not seen, the
// idle schedule and the dying list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/effects/character/mount_sounds.h"
#include "client/world/map/map_frame_hooks.h"
#include "tests/support/mount_file.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kMount = 3;
constexpr int kOther = 5;
// Walk cycle 8 frames x 100 ms: the step sits at 400 ms into each cycle.
const char* kMounts = R"({"anims": [1,2,3,4,5,6], "frames": 8, "mounts": [
  {"id": 3, "pak": "horse", "frame_ms": {"WALK": 100, "RUN": 50},
   "sounds": {"walk": [["step", 0.5]], "run": [["gallop", 0.0], ["snort", 0.75]],
              "dead": [["fall", 0.0], ["thud", 0.5], ["last", 2.0]],
              "idle": ["breathe", "unused"], "idle_rare": ["whinny"],
              "damage": "hurt", "mount": "neigh"}},
  {"id": 5, "pak": "horse", "sounds": {"mount": "bray"}}]})";

class MountSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    qm::shared::set_rand_source([this] { return rand_next; });
    MountSounds::clear();
    MountSounds::set_sink([this](const std::string& name, int, int) { played.push_back(name); });
  }
  void TearDown() override {
    MountSounds::set_sink({});
    MountSounds::clear();
    qm::shared::set_rand_source({});
    qm::shared::set_time_ms_source({});
  }
  // Through the map update's frame hook, as the program calls it.
  void frame(int mount, int action, int frame_no = 0, std::uint16_t id = 7) {
    qm::client::map_links::mount_frame_hook(id, mount, action, frame_no, 0, 0);
  }
  qm::test::TempDir dir;
  qm::test::ScopedMountFile file{dir.path() / "m", kMounts};
  std::int64_t now = 100000;
  int rand_next = 1;
  std::vector<std::string> played;
};

TEST_F(MountSoundsTest, TheCallSoundsOnAChangeNotForARiderNewInView) {
  ASSERT_TRUE(file.loaded());
  frame(kMount, 0);
  EXPECT_TRUE(played.empty());
  now += 100;
  frame(kOther, 0);
  EXPECT_EQ(played, std::vector<std::string>{"bray"});
  played.clear();
  // Unseen for more than 3 s: a new mount then is as if newly seen.
  now += 3001;
  frame(kMount, 0);
  EXPECT_TRUE(played.empty());
  // No definition: nothing, but the record still moves on.
  now += 10;
  frame(17, 0);
  now += 10;
  frame(kMount, 0);
  EXPECT_EQ(played, std::vector<std::string>{"neigh"});
}

TEST_F(MountSoundsTest, AStepPlaysOncePerCycleAlsoWithFramesSkipped) {
  // Cycles start at multiples of 800 ms (100000 = 125 x 800).
  frame(kMount, 1);
  for (int t = 0; t < 1600; t += 100) {
    now += 100;
    frame(kMount, 1);
  }
  EXPECT_EQ(played, (std::vector<std::string>{"step", "step"}));
  played.clear();
  // Frames 700 ms apart, then one across two whole cycles: one step each.
  const struct {
    int advance;
    std::size_t steps;
  } cases[] = {{700, 1}, {700, 1}, {1600, 1}, {100, 0}};
  for (const auto& c : cases) {
    now += c.advance;
    frame(kMount, 1);
    EXPECT_EQ(played.size(), c.steps) << c.advance;
    played.clear();
  }
}

TEST_F(MountSoundsTest, NothingPlaysForTimeNotSeen) {
  frame(kMount, 1);
  now += 3500;
  // Seen again mid-cycle after more than 3 s: counting starts a moment ago.
  frame(kMount, 1);
  EXPECT_TRUE(played.empty());
  // Run entries at 0 and 0.75 of a 400 ms cycle.
  now += 1;
  frame(kMount, 2);
  EXPECT_TRUE(played.empty()) << "one millisecond passes no entry";
  now += 400;
  frame(kMount, 2);
  EXPECT_EQ(played, (std::vector<std::string>{"gallop", "snort"}));
}

TEST_F(MountSoundsTest, IdleSoundsWaitThenComeAtIntervalsSometimesRare) {
  // Standing frames a second apart; 1 % 10 != 0 picks the plain sound and
  // makes the interval 8001 ms.
  rand_next = 1;
  frame(kMount, 0);
  const auto stand_for = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) {
      now += 1000;
      frame(kMount, 0);
    }
  };
  stand_for(8);
  EXPECT_TRUE(played.empty()) << "the first idle frame only schedules";
  stand_for(1);
  EXPECT_EQ(played, std::vector<std::string>{"breathe"});
  played.clear();
  rand_next = 20;  // 20 % 10 == 0: the rare one
  stand_for(8);
  EXPECT_TRUE(played.empty());
  stand_for(1);
  EXPECT_EQ(played, std::vector<std::string>{"whinny"});
}

TEST_F(MountSoundsTest, HitsCryAtTheirFirstFrame) {
  for (const int action : {6, 7}) {
    played.clear();
    frame(kMount, action, 0);
    frame(kMount, action, 1);
    frame(kMount, action, 2);
    EXPECT_EQ(played, std::vector<std::string>{"hurt"}) << action;
  }
}

TEST_F(MountSoundsTest, DyingPlaysItsListInTimeOrAllAtFrameSeven) {
  frame(kMount, 10, 1);
  EXPECT_EQ(played, std::vector<std::string>{"fall"});
  now += 499;
  frame(kMount, 10, 2);
  EXPECT_EQ(played.size(), 1u);
  now += 1;
  frame(kMount, 10, 3);
  EXPECT_EQ(played, (std::vector<std::string>{"fall", "thud"}));
  played.clear();
  frame(kMount, 10, 7, 8);
  EXPECT_EQ(played, (std::vector<std::string>{"fall", "thud", "last"}));
  frame(kMount, 10, 7, 8);
  EXPECT_EQ(played.size(), 3u) << "each plays once";
}

}  // namespace
