// Happy hour and drop boost: flags, end times, and a banner once per session,
// also across a rebuilt game screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/client/world/notify/event_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint16_t kHappyHourOn = 3152;
constexpr std::uint16_t kHappyHourOff = 3153;
constexpr std::uint16_t kDropBoostOn = 3154;
constexpr std::uint16_t kDropBoostOff = 3155;
constexpr char kHappyHourBanner[] = "sprites/interface/happy_hour_banner.png";
constexpr char kDropBoostBanner[] = "sprites/interface/drop_boost_banner.png";

// Both boosts share one layout, with the duration at 6 and the session at 10. The session is
// signed, and a negative one is a valid id.
MessageBuilder boost(std::uint16_t sub_code, std::uint32_t duration_ms, std::int32_t session) {
  return MessageBuilder(qm::test::kNotifyId, sub_code).u32(6, duration_ms).i32(10, session);
}

class EventBoosts : public qm::test::EventNoticeTest {};

TEST_F(EventBoosts, NewSessionSetsTheBoostShowsItsBannerAndRemembersIt) {
  // Both ids differ from the sessions sent below, so each notice counts as new.
  screen->happy_hour_id = 3;
  screen->drop_boost_id = 4;
  ASSERT_TRUE(notify(boost(kHappyHourOn, 60000, 5)));
  EXPECT_EQ(screen->happy_hour_active, 1);
  EXPECT_EQ(screen->happy_hour_end_ms, static_cast<std::uint64_t>(now + 60000));
  EXPECT_EQ(screen->happy_hour_id, 5);
  EXPECT_EQ(banner(), kHappyHourBanner);
  // The file holds two 32-bit ids, low byte first, happy hour before drop boost. Both are written
  // even when one changes, so the drop boost's 4 is there already.
  EXPECT_EQ(sessions_file(), (std::vector<std::uint8_t>{5, 0, 0, 0, 4, 0, 0, 0}));

  // Without this the happy hour banner would still be showing when the drop boost is checked.
  clear_banner();
  ASSERT_TRUE(notify(boost(kDropBoostOn, 1000, -6)));
  EXPECT_EQ(screen->drop_boost_active, 1);
  EXPECT_EQ(screen->drop_boost_end_ms, static_cast<std::uint64_t>(now + 1000));
  EXPECT_EQ(banner(), kDropBoostBanner);
  // Session -6 is 0xFFFFFFFA, stored as FA FF FF FF.
  EXPECT_EQ(sessions_file(), (std::vector<std::uint8_t>{5, 0, 0, 0, 0xFA, 0xFF, 0xFF, 0xFF}));
}

TEST_F(EventBoosts, RepeatedSessionSetsTheBoostButShowsNoBannerAndWritesNothing) {
  screen->happy_hour_id = 8;
  screen->drop_boost_id = 9;
  ASSERT_TRUE(notify(boost(kHappyHourOn, 2000, 8)));
  ASSERT_TRUE(notify(boost(kDropBoostOn, 3000, 9)));
  EXPECT_EQ(screen->happy_hour_active, 1);
  EXPECT_EQ(screen->happy_hour_end_ms, static_cast<std::uint64_t>(now + 2000));
  EXPECT_EQ(screen->drop_boost_active, 1);
  EXPECT_EQ(screen->drop_boost_end_ms, static_cast<std::uint64_t>(now + 3000));
  EXPECT_EQ(banner(), "");
  // The ids were set straight on the screen, so a file here could only come from the two notices.
  EXPECT_FALSE(std::filesystem::exists(sessions_path()));
}

TEST_F(EventBoosts, StoredSessionStillHoldsAfterTheScreenIsRebuilt) {
  ASSERT_TRUE(notify(boost(kHappyHourOn, 0, 21)));
  EXPECT_EQ(banner(), kHappyHourBanner);
  rebuild_screen();
  ASSERT_NE(screen, nullptr);
  // The new screen knows session 21 before any notice reaches it, which is why the repeat below
  // shows no banner.
  EXPECT_EQ(screen->happy_hour_id, 21);
  ASSERT_TRUE(notify(boost(kHappyHourOn, 0, 21)));
  EXPECT_EQ(screen->happy_hour_active, 1);
  EXPECT_EQ(banner(), "");
}

// Bytes that the file lacks count as 0. The five bytes 9 0 0 0 7 give happy hour 9 and drop boost
// 7, so 0x0107 is new there but already seen once the eight-byte file supplies its second byte. An
// empty file gives 0 for both, so session 0 counts as seen.
TEST_F(EventBoosts, SessionsFileOfAnyLengthDecidesTheBannerAfterARestart) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::uint16_t sub_code;
    std::int32_t session;
    const char* banner;
  };
  const std::vector<Case> cases = {
      {"0-byte file, happy hour 9", {}, kHappyHourOn, 9, kHappyHourBanner},
      {"0-byte file, session 0 is the stored one", {}, kHappyHourOn, 0, ""},
      {"5-byte file, happy hour 9 seen", {9, 0, 0, 0, 7}, kHappyHourOn, 9, ""},
      {"5-byte file, drop boost 7 seen", {9, 0, 0, 0, 7}, kDropBoostOn, 7, ""},
      {"5-byte file, drop boost 0x0107 new",
       {9, 0, 0, 0, 7},
       kDropBoostOn,
       0x0107,
       kDropBoostBanner},
      {"8-byte file, both seen", {9, 0, 0, 0, 7, 1, 0, 0}, kDropBoostOn, 0x0107, ""},
      {"8-byte file, happy hour 10 new",
       {9, 0, 0, 0, 7, 1, 0, 0},
       kHappyHourOn,
       10,
       kHappyHourBanner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file must be in place before the rebuild, since that is when the ids are loaded. Writing
    // it for every case also replaces what a new session in the case before saved.
    write_sessions_file(c.file);
    rebuild_screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(notify(boost(c.sub_code, 1000, c.session)));
    EXPECT_EQ(banner(), c.banner);
  }
}

TEST_F(EventBoosts, ZeroDurationHasNoEndAndOffClearsTheBoost) {
  // A leftover end time shows that a duration of 0 overwrites it with 0, meaning no end, and not
  // with the current time.
  screen->happy_hour_end_ms = 99;
  ASSERT_TRUE(notify(boost(kHappyHourOn, 0, 1)));
  EXPECT_EQ(screen->happy_hour_active, 1);
  EXPECT_EQ(screen->happy_hour_end_ms, 0u);

  // Gives the drop boost a real end time, so that switching it off has something to clear.
  ASSERT_TRUE(notify(boost(kDropBoostOn, 500, 1)));
  ASSERT_TRUE(notify(MessageBuilder(qm::test::kNotifyId, kHappyHourOff)));
  ASSERT_TRUE(notify(MessageBuilder(qm::test::kNotifyId, kDropBoostOff)));
  EXPECT_EQ(screen->happy_hour_active, 0);
  EXPECT_EQ(screen->happy_hour_end_ms, 0u);
  EXPECT_EQ(screen->drop_boost_active, 0);
  EXPECT_EQ(screen->drop_boost_end_ms, 0u);
  // The session stays known after the boost ends.
  EXPECT_EQ(screen->happy_hour_id, 1);
}

}  // namespace
