// Timed announcements on an 800 x 600 screen: the queue's order, each entry's
// full time, the fade over the last two seconds, and what is ignored.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/support/recording_text.h"

namespace {

// Queues announcements on a screen with a fake clock, draws single frames at chosen times and
// reads back the recorded text and band. Only the front entry is timed, from one shared start
// time, and the drawing call itself removes an entry that is over. The order of pushes and drawn
// frames therefore decides when the next entry starts.
class TimedAnnouncement : public qm::test::KeysFixture {
 protected:
  TimedAnnouncement() { game.renderer = &boxes; }
  // The recorder is destroyed before the base fixture, so the game must let go of it here.
  ~TimedAnnouncement() override { game.renderer = nullptr; }

  // The text drawn in this frame, or "" when nothing was.
  std::string draw_at(std::int64_t at) {
    now = at;
    boxes.boxes.clear();
    text.clear();
    screen->draw_timed_announcement();
    const auto drawn = text.texts();
    return drawn.empty() ? std::string() : drawn.back().text;
  }

  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

TEST_F(TimedAnnouncement, ShowsInTheBandAndFadesOverTheLastTwoSeconds) {
  now = 100000;
  screen->push_timed_announcement("Invasion at dawn", 5);
  // Asserted, because back() below needs at least one recorded text.
  ASSERT_EQ(draw_at(100000), "Invasion at dawn");
  const qm::test::RecordedText line = text.texts().back();
  EXPECT_EQ(line.x, 0);
  EXPECT_EQ(line.y, 45);
  EXPECT_EQ(line.w, 799);
  EXPECT_EQ(line.h, 20);
  EXPECT_EQ(line.colour.a, 255);
  const auto band = boxes.of("fill");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].y, 40);
  EXPECT_EQ(band[0].h, 30);
  EXPECT_EQ(band[0].colour.a, 127);

  // Alpha is the time left times 255 / 2000, cut to a whole number: with 1000 ms left 127, with 1
  // ms left 0. The band has half of that, so 63 at 104000.
  const struct {
    std::int64_t at;
    int alpha;
  } fades[] = {{103000, 255}, {104000, 127}, {104999, 0}};
  for (const auto& f : fades) {
    ASSERT_EQ(draw_at(f.at), "Invasion at dawn") << f.at;
    EXPECT_EQ(text.texts().back().colour.a, f.alpha) << f.at;
    EXPECT_EQ(boxes.of("fill")[0].colour.a, f.alpha / 2) << f.at;
  }
  EXPECT_EQ(draw_at(105000), "") << "over: removed, nothing drawn";
  EXPECT_TRUE(screen->announcements.empty());
}

TEST_F(TimedAnnouncement, AOneSecondLineStartsHalfFaded) {
  now = 100000;
  screen->push_timed_announcement("Quick", 1);
  ASSERT_EQ(draw_at(100000), "Quick");
  // Its whole second lies inside the two-second fade: 1000 * 255 / 2000 = 127.
  EXPECT_EQ(text.texts().back().colour.a, 127);
}

TEST_F(TimedAnnouncement, TheNextLineStartsTheFrameAfterWithItsFullTime) {
  now = 100000;
  screen->push_timed_announcement("First", 2);
  now = 101500;
  screen->push_timed_announcement("Second", 3);
  EXPECT_EQ(screen->announcement_start_ms, 100000u) << "queued behind: the start stays";
  EXPECT_EQ(draw_at(101999), "First");
  // The second entry's 3000 ms run from this removing frame, 102500, and not from 102000 when the
  // first was due to end; hence its end at 105500.
  EXPECT_EQ(draw_at(102500), "") << "the frame that removes the first draws nothing";
  EXPECT_EQ(draw_at(102501), "Second");
  EXPECT_EQ(draw_at(105499), "Second");
  EXPECT_EQ(draw_at(105500), "");
}

TEST_F(TimedAnnouncement, ZeroSecondsIsRemovedUnseenAndEmptyTextsAreIgnored) {
  now = 100000;
  screen->push_timed_announcement("", 5);
  screen->push_timed_announcement(nullptr, 5);
  EXPECT_TRUE(screen->announcements.empty());
  screen->push_timed_announcement("Never seen", 0);
  screen->push_timed_announcement("Seen", 2);
  // This frame removes the zero-second entry and draws nothing; the entry behind it shows from the
  // next frame.
  EXPECT_EQ(draw_at(100000), "");
  EXPECT_EQ(draw_at(100001), "Seen");
}

// A first entry queued long after the last one ended still gets its time.
TEST_F(TimedAnnouncement, ANewFirstEntryGetsItsFullTime) {
  now = 100000;
  screen->push_timed_announcement("Old", 1);
  // Drawn only for its effect: this frame takes the old entry off the queue.
  draw_at(101000);
  ASSERT_TRUE(screen->announcements.empty());
  now = 900000;
  // Pushed onto an empty queue, so the start time is set anew; with the old start this entry would
  // be long over at 900999.
  screen->push_timed_announcement("New", 1);
  EXPECT_EQ(draw_at(900999), "New");
}

}  // namespace
