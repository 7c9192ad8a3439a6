// The ladder news with the guild's own mark (Xvfb, for the mark's texture):
// the crown stands in until the mark is cached, then gives way to it.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/notify/guild_mark_images.h"
#include "tests/client/world/render/event_hud_recorders.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_text.h"

namespace {

// Draws the ladder news twice, without and then with a cached guild mark, and counts the crown's
// gold boxes each time. The fixture builds a screen on a recording renderer and a clock that reads
// now. The mark cache is a single shared instance, so it is emptied both before and after the
// test.
class EventNewsMark : public ::testing::Test {
 protected:
  EventNewsMark() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    game.renderer = &boxes;
    screen = std::make_unique<Screen_OnGame>(&game);
    GuildMarkCache::instance().clear();
  }
  ~EventNewsMark() override {
    // The screen was built on game, so it goes first, while the renderer and the rest of game are
    // still in place.
    screen.reset();
    game.renderer = nullptr;
    GuildMarkCache::instance().clear();
    qm::shared::render::destroy_window();
    // The clock's lambda holds this, so it has to be dropped before the fixture's members go.
    qm::shared::set_time_ms_source({});
  }
  int crown_fills() const {
    int n = 0;
    for (const auto& b : boxes.of("fill")) {
      n += b.colour.r == 212 && b.colour.g == 176 && b.colour.b == 84 ? 1 : 0;
    }
    return n;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::ImageBoxRecorder boxes;
  qm::test::RecordingText text;
  std::unique_ptr<Screen_OnGame> screen;
  std::int64_t now = 1000;
};

TEST_F(EventNewsMark, CrownUntilTheGuildMarkIsCached) {
  EventNoticeState& s = screen->event_notices;
  s.news_name = "Ash";
  s.news_is_ladder = 1;
  s.news_mark = 255;
  s.news_title = "Champions";
  s.news_shown_ms = 1000;
  s.news_closed = 0;

  now = 1500;
  screen->draw_event_news_panel();
  EXPECT_EQ(crown_fills(), 5);

  const auto bytes = qm::test::encoded(qm::test::patterned_image(19, 15));
  ASSERT_FALSE(bytes.empty());
  // The mark is stored under the same name as news_name.
  GuildMarkCache::instance().store("Ash", bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  ASSERT_TRUE(GuildMarkCache::instance().has("Ash"));
  boxes.clear();
  now = 1600;
  screen->draw_event_news_panel();
  // A width above 0 proves the panel was drawn; without this check, a panel that did not appear
  // would also give zero crown boxes.
  EXPECT_GT(screen->news_panel_width, 0);
  EXPECT_EQ(crown_fills(), 0) << "the mark replaces the crown";
}

}  // namespace
