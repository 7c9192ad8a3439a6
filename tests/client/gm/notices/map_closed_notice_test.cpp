// The map-closed card over the running game: raised with its sound, up for
// twelve seconds on the client clock, its texts by the sent-to-city flag and
// the reason, and the clicks it keeps from the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gm/notices/map_closed_notice.h"
#include "client/base/static_reset.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using gm_notices::draw_map_closed_notice;
using gm_notices::map_closed_notice;
using gm_notices::map_closed_notice_click;
using gm_notices::show_map_closed_notice;
using qm::test::RecordingRenderer;

// ((800 - 400) / 2, (600 - 186) / 2 - 30).
constexpr int kCx = 200;
constexpr int kCy = 177;

// Runs on the base fixture's clock: tests move `now` forward by hand, and the card's age follows
// from it.
class MapClosedNotice : public qm::test::ItemNoticeFixture {
 protected:
  MapClosedNotice() {
    qm::shared::render::get_screen_layout() = {};
    // The game draws into the recorder during a test. The old pointer is put back in the
    // destructor, before the recorder itself is destroyed, so the game is not left pointing at it.
    saved_renderer = game.renderer;
    game.renderer = &renderer;
  }
  ~MapClosedNotice() override { game.renderer = saved_renderer; }

  void draw() {
    text.clear();
    renderer.image_draws.clear();
    draw_map_closed_notice(game);
  }
  // Selects by left edge, in drawing order. Title, map name, reason lines and footer share x = kCx
  // + 134, while the OK caption and the logo's label start elsewhere.
  std::vector<std::string> texts_at(int x) const {
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      if (t.x == x) out.push_back(t.text);
    }
    return out;
  }
  const qm::test::RecordedText* text_at(int x, int y) const {
    for (const auto& t : text.draws) {
      if (t.x == x && t.y == y) return &t;
    }
    return nullptr;
  }

  qm::test::RecordingText text;
  RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
  qm::shared::render::IRenderer* saved_renderer = nullptr;
};

TEST_F(MapClosedNotice, RaisingPlaysTheNoticeSoundUpClose) {
  show_map_closed_notice("huntzone1", "", true);
  const auto& requests = AudioManager::instance().sound_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.back().category, 2);
  EXPECT_EQ(requests.back().sound_id, 27);
  EXPECT_EQ(requests.back().distance, 0);
  EXPECT_EQ(requests.back().pan, 0);
}

TEST_F(MapClosedNotice, GoesAwayTwelveSecondsAfterItWentUp) {
  show_map_closed_notice("huntzone1", "", false);
  // The limit is inclusive: at exactly 12000 ms the card still stands, and one millisecond more
  // ends it. The flag is cleared by the draw, so each step draws before it looks.
  now += 12000;
  draw();
  EXPECT_TRUE(map_closed_notice().shown);
  EXPECT_FALSE(text.texts().empty());
  now += 1;
  draw();
  EXPECT_FALSE(map_closed_notice().shown);
  EXPECT_TRUE(text.texts().empty()) << "nothing drawn once over";
}

TEST_F(MapClosedNotice, ASecondNoticeReplacesTheTextsAndRestartsTheTime) {
  show_map_closed_notice("huntzone1", "first", false);
  now += 8000;
  show_map_closed_notice("elvuni", "second", true);
  EXPECT_EQ(map_closed_notice().map_key, "elvuni");
  EXPECT_EQ(map_closed_notice().reason, "second");
  EXPECT_TRUE(map_closed_notice().sent_to_city);
  // 20000 ms after the first notice but 12000 after the second, so the card is up only if the
  // second raise restarted the time.
  now += 12000;
  draw();
  EXPECT_TRUE(map_closed_notice().shown);
  // Index 2 is the first reason line, after the title and the map name.
  EXPECT_EQ(texts_at(kCx + 134).at(2), "second");
  now += 1;
  draw();
  EXPECT_FALSE(map_closed_notice().shown);
}

TEST_F(MapClosedNotice, TheClockWrappingKeepsTheCardForItsTime) {
  // The card times by 32-bit differences: raised just before the wrap.
  now = 0xFFFFF000LL;
  // 4096 ms before the 32-bit wrap, so the draw 11000 ms later falls 6904 ms past it. Comparing
  // absolute times instead of differences would go wrong there.
  show_map_closed_notice("huntzone1", "", false);
  now += 11000;
  draw();
  EXPECT_TRUE(map_closed_notice().shown);
  // 11000 + 1001 = 12001, the first moment past the limit.
  now += 1001;
  draw();
  EXPECT_FALSE(map_closed_notice().shown);
}

TEST_F(MapClosedNotice, TextsBySentToCityAndReason) {
  // The flag picks both the title and the footer. An empty reason gives way to a standard text,
  // which breaks after 41 bytes because "back" would make 46. A key without a display name is
  // shown itself in capitals, as new_arena is.
  const struct {
    const char* key;
    const char* reason;
    bool sent;
    std::vector<std::string> lines;
  } cases[] = {
      {"huntzone1", "Spawn rework", true,
       {"THIS MAP WAS CLOSED", "ROCKY HIGHLAND", "Spawn rework", "You were sent to your city."}},
      {"huntzone1", "Spawn rework", false,
       {"MAP CLOSED", "ROCKY HIGHLAND", "Spawn rework", "Only GMs can enter right now."}},
      // 42 bytes a line at six pixels each.
      {"elvuni", "", false,
       {"MAP CLOSED", "ELDINIEL GARDEN", "A GM closed this map for now. Please come",
        "back later.", "Only GMs can enter right now."}},
      {"new_arena", "", true,
       {"THIS MAP WAS CLOSED", "NEW_ARENA", "A GM closed this map for now. Please come",
        "back later.", "You were sent to your city."}},
  };
  for (const auto& c : cases) {
    show_map_closed_notice(c.key, c.reason, c.sent);
    draw();
    EXPECT_EQ(texts_at(kCx + 134), c.lines) << c.key << " " << c.sent;
  }
}

TEST_F(MapClosedNotice, LayoutOfTheTitleNameReasonAndFooter) {
  show_map_closed_notice("huntzone1", "", false);
  draw();
  const auto* title = text_at(kCx + 134, kCy + 34);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, -3);
  EXPECT_EQ(title->size, 12);
  EXPECT_EQ(title->colour.r, 255);
  EXPECT_EQ(title->colour.g, 143);
  const auto* name = text_at(kCx + 134, kCy + 53);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->size, 9);
  // Lines 14 high and one apart: two reason lines, then the footer 3 lower.
  const auto* second = text_at(kCx + 134, kCy + 69 + 15);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text, "back later.");
  EXPECT_EQ(second->font, -4);
  EXPECT_EQ(second->size, 10);
  // 69 + 30 + 3 puts the footer 102 below the top of the card; it follows the reason and would
  // move with the number of lines.
  const auto* footer = text_at(kCx + 134, kCy + 69 + 2 * 15 + 3);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->text, "Only GMs can enter right now.");
  EXPECT_EQ(footer->size, 9);
  // This box is also the button's click area: x from 158 to 241 and y from 154 to 175 inside the
  // card, as the click test's edges show.
  const auto* ok = text.last("OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->x, kCx + 158);
  EXPECT_EQ(ok->y, kCy + 154);
  EXPECT_EQ(ok->w, 84);
  EXPECT_EQ(ok->h, 22);
  EXPECT_EQ(ok->flags, 5);
}

TEST_F(MapClosedNotice, ALongReasonShowsTheLinesThatFitAboveTheFooter) {
  std::string reason;
  // Eight words make 39 bytes and a ninth would pass 42, so forty words need five lines, one more
  // than there is room for.
  for (int i = 0; i < 40; ++i) reason += "word ";
  show_map_closed_notice("huntzone1", reason, false);
  draw();
  // 63 / 15: four lines, then the footer no lower than cy + 136.
  int reason_lines = 0;
  for (const auto& t : text.texts()) {
    // Size 10 belongs to the reason lines; the title is 12, and the name and footer are 9.
    if (t.x == kCx + 134 && t.y >= kCy + 69 && t.y < kCy + 69 + 4 * 15 && t.size == 10) ++reason_lines;
  }
  EXPECT_EQ(reason_lines, 4);
  EXPECT_NE(text_at(kCx + 134, kCy + 69 + 4 * 15 + 3), nullptr) << "the footer";

  // Tall lines: still one line at least, and the footer held at cy + 136.
  text.truetype_height = 80;
  // A line now takes 80 + 1 = 81, and 63 / 81 would allow none. Uncapped, the footer would fall at
  // 69 + 81 + 3 = 153, level with the OK button.
  draw();
  EXPECT_NE(text_at(kCx + 134, kCy + 69), nullptr);
  EXPECT_EQ(text_at(kCx + 134, kCy + 69 + 81), nullptr);
  const auto* footer = text_at(kCx + 134, kCy + 136);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->text, "Only GMs can enter right now.");
}

TEST_F(MapClosedNotice, WithoutAPictureTheGameMasterLogoStands) {
  show_map_closed_notice("huntzone1", "", false);
  draw();
  // The logo is scaled to 96 wide and keeps its centre at 65,82 in the card: 17 + 48 and 52.67 +
  // 29.33. The height comes out in thirds, hence the tolerance.
  bool logo = false;
  for (const auto& image : renderer.image_draws) {
    if (image.path != "sprites/effects/gm_logo.png") continue;
    logo = true;
    EXPECT_FLOAT_EQ(image.x, kCx + 17.0f);
    EXPECT_NEAR(image.y, kCy + 52.666666f, 1e-3);
    EXPECT_FLOAT_EQ(image.width, 96.0f);
    EXPECT_NEAR(image.height, 58.666668f, 1e-3);
    EXPECT_EQ(image.color.r, 255);
    EXPECT_EQ(image.color.a, 255);
  }
  EXPECT_TRUE(logo);
  const auto* label = text.last("GAME MASTER");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, kCx + 10);
  EXPECT_EQ(label->y, kCy + 113);
  EXPECT_EQ(label->font, -3);
}

TEST_F(MapClosedNotice, ClicksInsideAreKeptAndOkTakesTheCardDown) {
  EXPECT_FALSE(map_closed_notice_click(kCx + 10, kCy + 10)) << "no card up";
  show_map_closed_notice("huntzone1", "", false);
  // Raising the card played its own sound; dropped here so that the check at the end speaks of the
  // clicks alone.
  AudioManager::instance().clear_sound_requests();
  // The left and top edges belong to the card, the right and bottom ones do not: 399 is inside,
  // 400 is not. Clicks one pixel beside or below OK are kept but leave the card up. The hit on OK
  // must come last, since it ends the card for the others.
  const struct {
    int x, y;
    bool used;
    bool still_up;
  } clicks[] = {
      {kCx - 1, kCy + 50, false, true},        {kCx + 400, kCy + 50, false, true},
      {kCx + 50, kCy + 186, false, true},      {kCx, kCy, true, true},
      {kCx + 399, kCy + 185, true, true},      {kCx + 157, kCy + 160, true, true},
      {kCx + 242, kCy + 160, true, true},      {kCx + 200, kCy + 176, true, true},
      {kCx + 158, kCy + 154, true, false},
  };
  for (const auto& c : clicks) {
    EXPECT_EQ(map_closed_notice_click(c.x, c.y), c.used) << c.x << "," << c.y;
    EXPECT_EQ(map_closed_notice().shown, c.still_up) << c.x << "," << c.y;
  }
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty()) << "no click sound";
  // The same spot inside the card goes through to the world once the card is down.
  EXPECT_FALSE(map_closed_notice_click(kCx + 200, kCy + 160)) << "down now";
}

TEST_F(MapClosedNotice, AClickLooksNotAtTheTime) {
  show_map_closed_notice("huntzone1", "", false);
  // Well past the twelve seconds, but no draw has run since, so the card still counts as up and
  // keeps the click. The next draw takes it down.
  now += 60000;
  EXPECT_TRUE(map_closed_notice_click(kCx + 5, kCy + 5));
  draw();
  EXPECT_FALSE(map_closed_notice().shown);
}

TEST_F(MapClosedNotice, AFreshProcessStateTakesTheCardDown) {
  show_map_closed_notice("huntzone1", "why", true);
  // The notice lives in process-wide state, so the reset must clear its texts as well as the flag,
  // or they would carry over.
  qm::shared::reset_process_statics();
  EXPECT_FALSE(map_closed_notice().shown);
  EXPECT_TRUE(map_closed_notice().map_key.empty());
  EXPECT_TRUE(map_closed_notice().reason.empty());
}

}  // namespace
