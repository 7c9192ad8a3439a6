// The world boss banners on an 800 x 600 screen with a fake clock: the
// warning and its countdown, the awakening (medal banner for the wyverns,
// warning banner naming the boss for the others), the defeat, and when each
// ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "client/effects/weather/light_focus.h"
#include "client/render/text/font_table.h"
#include "client/world/render/world_boss_banner_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/render/banner_recorder.h"
#include "tests/support/recording_text.h"

namespace {

constexpr char kFireMedal[] = "sprites/interface/wb_medal_fire.png";
constexpr char kGlow[] = "sprites/interface/wb_glow.png";
constexpr char kRibbon[] = "sprites/interface/wb_ribbon.png";

// Draws the banners into two recorders, one for pictures and boxes and one for texts. Tests write
// the boss fields through the helpers, move the clock with draw_at, and then read what was
// recorded.
class WorldBossBanners : public qm::test::KeysFixture {
 protected:
  WorldBossBanners() {
    game.renderer = &pictures;
    reset_light_focus_state();
  }
  ~WorldBossBanners() override {
    // The recorder is a member and is destroyed before the base fixture, so the game must not keep
    // its address.
    game.renderer = nullptr;
    // The translator is shared by the whole process, and one test replaces it.
    qm::shared::text::set_text_translator(nullptr);
  }

  // Returns a fresh object on each call, yet assignments through it reach the screen, because its
  // members refer to the screen's own fields.
  WorldBossFields boss() { return world_boss_fields(*screen); }

  // Sets the warning fields and leaves the awakened and defeat fields as they are.
  void upcoming(std::int16_t kind, std::uint64_t appear_ms, const std::string& place) {
    boss().upcoming = 1;
    boss().kind = kind;
    boss().appear_ms = appear_ms;
    boss().upcoming_place = place;
  }
  // Also ends the warning and any defeat banner, so that the awakening is the one banner left to
  // draw. A test that wants a defeat time beside it must set that time afterwards.
  void awaken(std::int16_t kind, std::uint64_t at_ms, const std::string& place) {
    boss().upcoming = 0;
    boss().awakened = 1;
    boss().kind = kind;
    boss().awakened_ms = at_ms;
    boss().awakened_place = place;
    boss().defeat_end_ms = 0;
  }

  // Moves the fake clock, empties the recorders and draws once. Drawing can also change the boss
  // fields, since a warning that has run out is switched off by it.
  void draw_at(std::int64_t at) {
    now = at;
    pictures.clear();
    text.clear();
    screen->draw_world_boss_banners();
  }
  bool nothing_drawn() const {
    return pictures.boxes.empty() && pictures.pictures.empty() && text.draws.empty();
  }
  // The text of the line under the warning band, or "".
  std::string warning_line() const {
    for (const auto& t : text.texts()) {
      // The line is recognised by its size and height together, because the title texts go to the
      // same recorder.
      if (t.size == 13 && t.y == 82) return t.text;
    }
    return {};
  }

  qm::test::BannerRecorder pictures;
  qm::test::RecordingText text;
};

TEST_F(WorldBossBanners, FireWyvernHasNoWarningButAnOrangeMedal) {
  upcoming('I', 160000, "huntzone3");
  // The appearance is 60 seconds away here, a time at which other bosses show their countdown.
  draw_at(100000);
  EXPECT_TRUE(nothing_drawn()) << "wyverns come without a warning";
  // The wyvern's warning is skipped but not cancelled: the flag stays set.
  EXPECT_EQ(boss().upcoming, 1);

  awaken('I', 100000, "huntzone3");
  draw_at(101000);
  const qm::test::DrawnPicture* medal = pictures.picture(kFireMedal);
  ASSERT_NE(medal, nullptr);
  EXPECT_EQ(medal->source_w, 168);
  EXPECT_FLOAT_EQ(medal->w, 59.818f);
  // The position is checked by the medal's centre, which stays at (400, 95.5) whatever size the
  // medal is drawn at.
  EXPECT_FLOAT_EQ(medal->x + medal->w / 2, 400.0f);
  EXPECT_FLOAT_EQ(medal->y + medal->h / 2, 95.5f);
  EXPECT_EQ(medal->colour.a, 255);
  const qm::test::DrawnPicture* glow = pictures.picture(kGlow);
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->colour.r, 255);
  EXPECT_EQ(glow->colour.g, 122);
  EXPECT_EQ(glow->colour.b, 58);
  const qm::test::RecordedText* name = text.last("Fire Wyvern");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->colour.g, 122) << "the boss's name in the accent";
  EXPECT_EQ(name->font, -3);
  EXPECT_EQ(text.last("Death Valley")->colour.g, 207) << "the place by its display name, in gold";
  // The general awakening title belongs to the other bosses, so it must be missing beside a medal.
  EXPECT_EQ(text.last("The World Boss Has Awakened"), nullptr);

  boss().awakened = 0;
  // The defeat time still has three seconds to run when drawn at 102000, so it is the boss's kind
  // that keeps the banner away.
  boss().defeat_end_ms = 105000;
  boss().defeat_text = "Fire Wyvern Has Been Defeated";
  draw_at(102000);
  EXPECT_TRUE(nothing_drawn()) << "nor a defeat banner";
}

// Kinds are character codes and case matters: 'I' has a medal, while 'i' in a later test gets the
// plain banner.
TEST_F(WorldBossBanners, EachMedalKindHasItsPictureAndAccent) {
  const struct {
    std::int16_t kind;
    const char* picture;
    std::uint8_t r, g, b;
  } cases[] = {{'B', "sprites/interface/wb_medal_wyvern.png", 191, 230, 255},
               {'I', kFireMedal, 255, 122, 58},
               {'e', "sprites/interface/wb_medal_mystic.png", 192, 140, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    awaken(c.kind, 50000, "zazuvi");
    draw_at(52000);
    ASSERT_NE(pictures.picture(c.picture), nullptr);
    EXPECT_EQ(pictures.pictures.size(), 3u) << "glow, ribbon and medal";
    const auto glow = pictures.picture(kGlow)->colour;
    EXPECT_EQ(glow.r, c.r);
    EXPECT_EQ(glow.g, c.g);
    EXPECT_EQ(glow.b, c.b);
  }
}

TEST_F(WorldBossBanners, MedalBannerOpensItsRibbonAroundTheMedalAndFades) {
  awaken('B', 200000, "2ndmiddle");
  // Fully open: popped, slid out, full alpha.
  draw_at(201000);
  const auto drawn = text.texts();
  // "A " + "Wyvern" + " has" at size 14; "appeared in " + "Middleland" at 12.
  const int left_width = 6 * 12;
  const int right_width = 6 * 22;
  // Both halves of the ribbon take the wider text. The left has 12 letters, 72 pixels, and the
  // right 22 letters, 132 pixels, so r = 132 + 44 + 35.5 = 211.5. The ribbon then starts at 188.5
  // and is 423 wide.
  const float r = static_cast<float>(right_width) + 44.0f + 35.5f;
  const qm::test::DrawnPicture* ribbon = pictures.picture(kRibbon);
  ASSERT_NE(ribbon, nullptr);
  EXPECT_FLOAT_EQ(ribbon->x, 400.0f - r);
  EXPECT_FLOAT_EQ(ribbon->w, 2.0f * r);
  EXPECT_FLOAT_EQ(ribbon->y, 82.5f);
  EXPECT_EQ(ribbon->source_w, 32);
  EXPECT_EQ(ribbon->source_h, 256);
  EXPECT_EQ(ribbon->colour.r, 92);
  EXPECT_EQ(ribbon->colour.a, 160);
  const auto edges = pictures.of("fill");
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].y, 82);
  EXPECT_EQ(edges[1].y, 107);
  EXPECT_EQ(edges[0].h, 1);
  // The edge lines are shorter than the ribbon: 400 - 0.92 * 211.5 = 205.42, cut to 205.
  EXPECT_EQ(edges[0].x, static_cast<int>(400.0f - 0.92f * r));

  const qm::test::RecordedText* first = text.last("A ");
  ASSERT_NE(first, nullptr);
  // The left text ends where the medal's gap of 35.5 begins: 400 - 35.5 - 72 = 292.5, cut to 292.
  // The right text starts at 435.5, cut to 435.
  EXPECT_EQ(first->x, static_cast<int>(400.0f - 35.5f - left_width)) << "ends at the medal's gap";
  EXPECT_EQ(first->size, 14);
  const qm::test::RecordedText* place = text.last("appeared in ");
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->x, 435);
  EXPECT_EQ(place->size, 12);
  EXPECT_EQ(text.last("Middleland")->x, 435 + 72);
  // Three pieces stand left of the medal and two right of it, each its own text because their
  // colours can differ.
  EXPECT_EQ(drawn.size(), 5u);

  // Half faded 750 ms into the last 1.5 s; gone at 11.5 s.
  draw_at(200000 + 10750);
  // The fade runs from 10 s to 11.5 s, so at 10.75 s half of 255 is left, 127.5 cut to 127.
  EXPECT_EQ(pictures.picture("sprites/interface/wb_medal_wyvern.png")->colour.a, 127);
  draw_at(200000 + 11500);
  EXPECT_TRUE(nothing_drawn());
}

TEST_F(WorldBossBanners, MedalPlaceFallsBackToTheFirstSpaceWhenTheTranslationLosesIt) {
  // The sentence and the phrase with the place are translated, but the bare name "Middleland" is
  // not. It cannot be found in "erschien im Mittelland", so the text is split after "erschien ".
  qm::shared::text::set_text_translator([](const char* t) -> const char* {
    if (std::strcmp(t, "appeared {}") == 0) return "erschien {}";
    if (std::strcmp(t, "in Middleland") == 0) return "im Mittelland";
    return t;
  });
  awaken('e', 300000, "2ndmiddle");
  draw_at(301000);
  const qm::test::RecordedText* rest = text.last("im Mittelland");
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->colour.r, 240) << "the part after the first space is highlighted";
  ASSERT_NE(text.last("erschien "), nullptr);
  EXPECT_EQ(text.last("erschien ")->colour.r, 239);
}

TEST_F(WorldBossBanners, WarningCountsDownToTheAppearance) {
  const struct {
    std::uint64_t left_ms;
    const char* countdown;
  } cases[] = {{90ull * 60 * 1000, "90:00"}, {61000, "01:01"}, {999, "00:00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.countdown);
    // Kind 81 has no medal, so it gets a warning. The place has no display name here and appears
    // under its map key.
    upcoming(81, 1000000 + c.left_ms, "dglv2");
    draw_at(1000000);
    EXPECT_EQ(warning_line(), std::string("Appears in dglv2  -  ") + c.countdown);
    EXPECT_NE(text.last("W A R N I N G  !"), nullptr);
    EXPECT_NE(text.last("An Ancient Presence Stirs"), nullptr);
  }
}

TEST_F(WorldBossBanners, WarningStaysFiveSecondsPastTheAppearanceThenEnds) {
  upcoming(81, 500000, "dglv2");
  // Exactly five seconds past the appearance is still shown, with the countdown held at zero. One
  // millisecond later the banner ends.
  draw_at(505000);
  EXPECT_EQ(warning_line(), "Appears in dglv2  -  00:00");
  draw_at(505001);
  EXPECT_TRUE(nothing_drawn());
  // The drawing itself clears the flag when the warning runs out.
  EXPECT_EQ(boss().upcoming, 0);
}

TEST_F(WorldBossBanners, AwakenedBannerNamesItsBoss) {
  const struct {
    std::int16_t kind;
    // A kind without a known name falls back to "World Boss". The negative kind checks that values
    // outside the range of character codes are handled too.
    const char* line;
  } cases[] = {{'i', "Slime King is alive in huntzone1"},
               {81, "World Boss is alive in huntzone1"},
               {-300, "World Boss is alive in huntzone1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    awaken(c.kind, 700000, "huntzone1");
    draw_at(700000);
    EXPECT_EQ(warning_line(), c.line);
    EXPECT_NE(text.last("B O S S   S P A W N E D"), nullptr);
    EXPECT_NE(text.last("The World Boss Has Awakened"), nullptr);
    // This banner is made of boxes and texts alone, with no medal, glow or ribbon.
    EXPECT_TRUE(pictures.pictures.empty());
  }
}

TEST_F(WorldBossBanners, AwakenedBannerFadesOverItsLastMomentsAndEnds) {
  awaken('i', 700000, "huntzone1");
  int peak_full = 0;
  draw_at(700000 + 9800);
  // The banner is made of several boxes with different strengths, so the strongest alpha is
  // compared. At 9.8 s it must still be above 180.
  for (const auto& s : pictures.of("fill")) peak_full = std::max(peak_full, int{s.colour.a});
  draw_at(700000 + 11000);
  int peak_late = 0;
  for (const auto& s : pictures.of("fill")) peak_late = std::max(peak_late, int{s.colour.a});
  EXPECT_GT(peak_full, 180);
  // Half a second before the end the strongest box must have lost more than half its alpha.
  EXPECT_LT(peak_late, peak_full / 2);
  draw_at(700000 + 11500);
  EXPECT_TRUE(nothing_drawn());
}

// The "still alive" message marks the boss awake with time 0: no banner,
// even while the clock itself is still near 0.
TEST_F(WorldBossBanners, AwakeWithoutTimeShowsNothing) {
  awaken('i', 0, "huntzone1");
  // Times 0 and 5000 lie within the 11.5 seconds that a banner started at 0 would run. Only the
  // rule about the zero time can hide it there.
  for (std::int64_t at : {0, 5000, 800000}) {
    draw_at(at);
    EXPECT_TRUE(nothing_drawn()) << at;
  }
  awaken('I', 0, "huntzone1");
  draw_at(5000);
  EXPECT_TRUE(nothing_drawn());
}

TEST_F(WorldBossBanners, DefeatBannerRunsItsTimeAndFadesInTheLastSecond) {
  boss().kind = 'i';
  boss().defeat_text = "Slime King Has Been Defeated";
  boss().defeat_end_ms = 908000;
  draw_at(900000);
  const qm::test::RecordedText* shown = text.last("Slime King Has Been Defeated");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->y, 26) << "no title band above it";
  // A defeat shows one text and nothing else, unlike the warning and the awakening with their
  // title lines.
  EXPECT_EQ(text.texts().size(), 1u);
  EXPECT_EQ(shown->colour.a, 255);
  draw_at(907500);
  ASSERT_NE(text.last("Slime King Has Been Defeated"), nullptr);
  // Half a second is left of the one second fade, so the alpha is 127.5 cut to 127.
  EXPECT_EQ(text.last("Slime King Has Been Defeated")->colour.a, 127);
  // The end time itself is already outside: nothing is drawn from that millisecond on.
  draw_at(908000);
  EXPECT_TRUE(nothing_drawn());

  // A new awakening hides it.
  awaken('i', 0, "huntzone1");
  // Must come after awaken, which sets the defeat time to zero. The awakening has time 0 and draws
  // nothing itself, so an empty screen shows that the defeat banner was held back.
  boss().defeat_end_ms = 1008000;
  draw_at(1000000);
  EXPECT_TRUE(nothing_drawn());
}

}  // namespace
