/*
 * Follows the maintenance notice from marker text to closed card. A marker's text is parsed into
 * minutes and kept as one pending announcement shared by the whole process. A second call turns it
 * into an overlay once no other overlay is up, and the card then words the downtime when it
 * renders. The tests of parsing and wording call plain functions, while the others run on the
 * overlay fixture with its test clock, input and recording font. There the announcement has to be
 * made before the opening call, which reports by its result whether a card appeared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "client/media/audio_manager.h"
#include "client/ui/cc/button.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "tests/client/ui/frontend/overlay_fixture.h"

namespace fe = qm::client::frontend;

namespace {

class MaintenanceNotice : public ::testing::Test {
 protected:
  // The announcement outlives a test, so it is emptied before and after; a marker left pending
  // would open a card in a later test.
  MaintenanceNotice() { fe::maintenance_announcement() = {}; }
  ~MaintenanceNotice() override {
    // This body runs before f is destroyed, so the overlay goes while the game it was built with
    // still exists.
    GameModeManager::instance().clear_overlay();
    fe::maintenance_announcement() = {};
  }

  // Null when no overlay is up and also when the overlay is of another type, so check it before
  // use.
  Overlay_Maintenance* card() { return dynamic_cast<Overlay_Maintenance*>(f.overlay()); }
  std::string downtime_line() {
    // The font keeps adding to its list, so without this an earlier card's line could be found
    // first.
    f.font.drawn.clear();
    card()->on_render();
    for (const std::string& t : f.texts()) {
      // rfind from position 0 can match only at the very start, which makes this a prefix test.
      if (t.rfind("ESTIMATED DOWNTIME:", 0) == 0) return t;
    }
    return "";
  }

  qm::test::OverlayFixture f;
};

TEST(MaintenanceMinutes, ReadLikeTheCLibraryNumberReader) {
  struct Case {
    const char* text;
    int minutes;
  };
  // Leading blanks and one sign are accepted, then digits count up to the first other character:
  // "\t+7min" gives 7, but "- 4" gives 0 because a blank follows the sign. Values beyond int stop
  // at its limits instead of wrapping.
  const Case cases[] = {
      {"15", 15},          {"  15", 15},      {"\t+7min", 7},    {"-3", -3},
      {"", 0},             {"abc", 0},        {"0", 0},          {"12abc", 12},
      {"- 4", 0},          {"99999999999999", INT_MAX},          {"-99999999999999", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(fe::parse_maintenance_minutes(c.text), c.minutes) << c.text;
  EXPECT_EQ(fe::parse_maintenance_minutes(nullptr), 0);
}

TEST(MaintenanceMinutes, DowntimeLineSaysSoonBelowOneMinute) {
  EXPECT_EQ(fe::maintenance_downtime_text(15), "ESTIMATED DOWNTIME:  ~ 15 min");
  EXPECT_EQ(fe::maintenance_downtime_text(1), "ESTIMATED DOWNTIME:  ~ 1 min");
  for (int m : {0, -3, -1, INT_MIN}) {
    EXPECT_EQ(fe::maintenance_downtime_text(m), "ESTIMATED DOWNTIME:  soon") << m;
  }
  EXPECT_EQ(fe::maintenance_downtime_text(INT_MAX), "ESTIMATED DOWNTIME:  ~ 2147483647 min");
}

TEST_F(MaintenanceNotice, CardShowsTheMinutesOfTheMarker) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"15", "ESTIMATED DOWNTIME:  ~ 15 min"}, {"", "ESTIMATED DOWNTIME:  soon"},
      {"0", "ESTIMATED DOWNTIME:  soon"},      {"-3", "ESTIMATED DOWNTIME:  soon"},
      {"soon", "ESTIMATED DOWNTIME:  soon"},
  };
  for (const Case& c : cases) {
    fe::show_maintenance_notice(c.text);
    ASSERT_TRUE(fe::open_maintenance_notice_if_due(&f.game)) << c.text;
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(downtime_line(), c.line) << c.text;
    // Opening uses the announcement up: pending drops and the minutes go back to -1.
    EXPECT_FALSE(fe::maintenance_announcement().pending);
    EXPECT_EQ(fe::maintenance_announcement().minutes, -1);
    // A card left up would make the next case's opening call return false.
    f.modes().clear_overlay();
  }
}

TEST_F(MaintenanceNotice, WaitsWhileAnotherOverlayIsUp) {
  f.modes().set_overlay(std::make_unique<qm::test::NamedScreen>(&f.game, "Overlay_UpdateAvailable"));
  fe::show_maintenance_notice("20");
  EXPECT_FALSE(fe::open_maintenance_notice_if_due(&f.game));
  EXPECT_EQ(f.overlay_name(), "Overlay_UpdateAvailable");
  // A refused opening keeps the announcement, so the same call succeeds once the other overlay has
  // gone.
  EXPECT_TRUE(fe::maintenance_announcement().pending);

  f.modes().clear_overlay();
  EXPECT_TRUE(fe::open_maintenance_notice_if_due(&f.game));
  EXPECT_EQ(f.overlay_name(), "Overlay_Maintenance");
  EXPECT_EQ(card()->downtime_minutes, 20);
}

TEST_F(MaintenanceNotice, TwoMarkersGiveOneCardWithTheSecondValue) {
  f.modes().set_overlay(std::make_unique<qm::test::NamedScreen>(&f.game, "Overlay_Other"));
  fe::show_maintenance_notice("5");
  // There is one place for an announcement, not a queue: 30 overwrites 5.
  fe::show_maintenance_notice("30");
  EXPECT_FALSE(fe::open_maintenance_notice_if_due(&f.game));
  f.modes().clear_overlay();
  ASSERT_TRUE(fe::open_maintenance_notice_if_due(&f.game));
  Overlay_Maintenance* first = card();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(downtime_line(), "ESTIMATED DOWNTIME:  ~ 30 min");
  // Nothing waits any more: no second card replaces the first.
  f.modes().clear_overlay();
  EXPECT_FALSE(fe::open_maintenance_notice_if_due(&f.game));
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST_F(MaintenanceNotice, OpensWithItsSoundAndClosesOnEscape) {
  // Emptied first so that front() below is the sound of this card.
  AudioManager::instance().clear_sound_requests();
  fe::show_maintenance_notice("10");
  ASSERT_TRUE(fe::open_maintenance_notice_if_due(&f.game));
  ASSERT_FALSE(AudioManager::instance().sound_requests().empty());
  const SoundRequest& sound = AudioManager::instance().sound_requests().front();
  EXPECT_EQ(sound.category, 2);
  EXPECT_EQ(sound.sound_id, 25);
  EXPECT_EQ(card()->opened_ms, f.now);
  EXPECT_TRUE(card()->wants_dim_layer());
  EXPECT_TRUE(card()->blocks_input());

  f.update_overlay(false);
  EXPECT_EQ(f.overlay_name(), "Overlay_Maintenance");
  f.update_overlay(true);
  EXPECT_EQ(f.overlay(), nullptr);
  AudioManager::instance().clear_sound_requests();
}

TEST_F(MaintenanceNotice, UnderstoodButtonCloses) {
  fe::show_maintenance_notice("10");
  ASSERT_TRUE(fe::open_maintenance_notice_if_due(&f.game));
  cc::control* button = card()->panel.find_control(Overlay_Maintenance::kUnderstoodId);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->is_focused());
  // Runs the button's action without any mouse input. The card leaves the manager during the call,
  // so neither it nor the button may be used afterwards.
  static_cast<cc::button*>(button)->click();
  EXPECT_EQ(f.overlay(), nullptr);
}

}  // namespace
