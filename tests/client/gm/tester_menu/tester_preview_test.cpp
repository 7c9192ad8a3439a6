// The notice preview as a game master uses it: the card built from the
// sanction forms every frame, the Server tab's banner and closed card, and a
// click that only closes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/gm/notices/notice_text.h"
#include "client/gm/tester_menu/notice_preview.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

// 2027-01-02 12:00:00 UTC.
constexpr std::int64_t kNoon = 1798891200;
// Preset indexes of "Custom" and the ban's "Permanent"; the units' indexes.
constexpr int kMuteCustom = 6;
// Index 6 is "Custom" in the mute form but "Permanent" in the ban form, so the two forms' indexes
// must not be swapped.
constexpr int kBanCustom = 7;
constexpr int kBanPermanent = 6;
constexpr int kMinutes = 0;
constexpr int kHours = 1;
constexpr int kDays = 2;

// Leaves the preset at its default. The amount and unit count only once the caller picks the
// form's custom preset.
tester_menu::SanctionForm custom_form(const char* amount, int unit) {
  tester_menu::SanctionForm form;
  form.custom_amount = amount;
  form.unit = unit;
  form.reason = "Spam";
  form.text = "Please stop.";
  return form;
}

TEST(NoticePreviewRecord, TheFormsGiveTheCardsDurationAndEnd) {
  struct Case {
    int mode;
    int preset;
    const char* amount;
    int unit;
    std::int32_t seconds;
  };
  // Expected seconds: the preset's own, or the amount (1 when empty or no
  // number) times the unit's 60, 3600 or 86400.
  for (const Case& c : {Case{2, kMuteCustom, "2", kHours, 7200},
                        Case{2, kMuteCustom, "1", kHours, 3600},
                        Case{2, kMuteCustom, "15", kMinutes, 900},
                        Case{2, kMuteCustom, "", kMinutes, 60},
                        Case{2, 0, "9", kDays, 300},
                        Case{1, kBanCustom, "2", kDays, 172800},
                        Case{1, kBanCustom, "x", kHours, 3600},
                        Case{1, 3, "2", kHours, 259200},
                        Case{1, kBanPermanent, "2", kHours, 0}}) {
    // The amount matters only with a custom preset: mute preset 0 gives 300 seconds although the
    // form says 9 days. With the ban's custom preset, "x" in hours counts as 1 and gives 3600.
    tester_menu::SanctionForm form = custom_form(c.amount, c.unit);
    form.preset = c.preset;
    // Goes in as the form this mode must not read. Its amount and unit differ, so a mix-up can
    // show in the seconds; its reason and text are the same and would not reveal one.
    const tester_menu::SanctionForm other = custom_form("5", kDays);
    const bool ban = c.mode == 1;
    // The ban form comes before the mute form; mode 1 reads the first and mode 2 the second.
    const PlayerNotice n = tester_menu::preview_notice(c.mode, ban ? form : other, ban ? other : form,
                                                       {}, "Warden", kNoon);
    const std::string at = std::to_string(c.mode) + " preset " + std::to_string(c.preset) + " \"" +
                           c.amount + "\" unit " + std::to_string(c.unit);
    EXPECT_EQ(n.kind, c.mode) << at;
    EXPECT_EQ(n.duration_s, c.seconds) << at;
    // For the permanent ban the seconds are 0, so the end is the present moment, not 0.
    EXPECT_EQ(n.ends_at, kNoon + c.seconds) << at;
    EXPECT_FALSE(n.suspended) << at;
    EXPECT_EQ(n.gm_name, "Warden") << at;
    EXPECT_EQ(n.reason, "Spam") << at;
    EXPECT_EQ(n.detail, "Please stop.") << at;
  }
}

TEST(NoticePreviewRecord, TwoHoursEndOneHourLaterThanOne) {
  tester_menu::SanctionForm mute = custom_form("2", kHours);
  mute.preset = kMuteCustom;
  // The ban form and the server state stay empty, as a mute card needs neither.
  const PlayerNotice two = tester_menu::preview_notice(2, {}, mute, {}, "Warden", kNoon);
  mute.custom_amount = "1";
  const PlayerNotice one = tester_menu::preview_notice(2, {}, mute, {}, "Warden", kNoon);
  EXPECT_EQ(two.duration_s, 7200);
  EXPECT_EQ(two.ends_at - one.ends_at, 3600);
}

TEST(NoticePreviewRecord, TheServerTabGivesTheClosedCardAndNoCardForTheBanner) {
  tester_menu::server_tab_state server;
  server.close_reason = "Update";
  server.broadcast_text = "Back in ten minutes.";
  const tester_menu::SanctionForm form = custom_form("2", kHours);
  // Modes 4 and 5 both give a card of kind 4, filled from the server state and not from the two
  // forms.
  for (int mode : {4, 5}) {
    const PlayerNotice closed = tester_menu::preview_notice(mode, form, form, server, "Warden", kNoon);
    EXPECT_EQ(closed.kind, 4) << mode;
    EXPECT_EQ(closed.gm_name, "Warden") << mode;
    EXPECT_EQ(closed.reason, "Update") << mode;
    EXPECT_EQ(closed.detail, "Back in ten minutes.") << mode;
    EXPECT_FALSE(closed.suspended) << mode;
  }
  // Kind 0 stands for no card. It is the answer for the banner's mode 3, for no preview and for a
  // mode out of range.
  for (int mode : {0, 3, -1}) {
    EXPECT_EQ(tester_menu::preview_notice(mode, form, form, server, "Warden", kNoon).kind, 0)
        << mode;
  }
}

// Fixes what the cards' texts depend on, the time zone, the clock and the game master's name, so
// that they can be compared as exact strings.
class TesterPreviewTest : public TesterMenuFixture {
 protected:
  TesterPreviewTest() {
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the TZ value just set.
    tzset();
    gm_notices::set_wall_clock_source([] { return kNoon; });
    player().name = "Warden";
  }
  // The clock source is set through a free function and would outlast the fixture, so it is taken
  // back for the tests that follow.
  ~TesterPreviewTest() override { gm_notices::set_wall_clock_source(nullptr); }

  bool drawn(const std::string& shown) const { return text.last(shown) != nullptr; }
  // For texts where only a part is known, such as the countdown inside the banner.
  bool drawn_containing(const std::string& part) const {
    for (const auto& t : text.texts()) {
      if (t.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // One frame's texts.
  void text_frame() {
    // The checks that a text is absent rely on this: the banner's "45:00" would otherwise still be
    // found after the closed card is drawn.
    text.clear();
    frame();
  }

  // As a member it is in place before the constructor's body runs and stays until after the
  // destructor's.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST_F(TesterPreviewTest, TheMuteCardFollowsTheFormEveryFrame) {
  auto& mute = tester().mute_form;
  mute.preset = kMuteCustom;
  mute.custom_amount = "2";
  mute.unit = kHours;
  mute.reason = "Spam";
  mute.text = "Please stop.";
  tester().preview_mode = 2;
  text_frame();
  EXPECT_TRUE(drawn("You have been muted for 2 hours"));
  // Noon plus two hours, in UTC.
  EXPECT_TRUE(drawn("You can talk again at: 14:00"));
  EXPECT_TRUE(drawn("Warden"));
  EXPECT_TRUE(drawn("Spam"));
  EXPECT_TRUE(drawn("Please stop."));
  // The flag must be off again once the frame is over.
  EXPECT_FALSE(tester().drawing_popup);

  // Only the form changes and the preview is not opened again, so the new text proves the card is
  // rebuilt from the form.
  mute.custom_amount = "1";
  text_frame();
  EXPECT_TRUE(drawn("You have been muted for 1 hour"));
  EXPECT_TRUE(drawn("You can talk again at: 13:00"));
  EXPECT_EQ(tester().preview_mode, 2) << "drawing alone never closes it";
}

TEST_F(TesterPreviewTest, APermanentBanShowsThePermanentCard) {
  auto& ban = tester().ban_form;
  ban.preset = kBanPermanent;
  ban.reason = "Bug abuse";
  ban.text = "Exploits are not allowed.";
  tester().preview_mode = 1;
  text_frame();
  EXPECT_TRUE(drawn("You have been banned permanently"));
  EXPECT_TRUE(drawn("Ends: never"));
  EXPECT_TRUE(drawn("Bug abuse"));
  EXPECT_TRUE(drawn("Exploits are not allowed."));
  EXPECT_FALSE(drawn_containing("muted"));
}

TEST_F(TesterPreviewTest, TheServerTabsValuesShowInTheBannerAndTheClosedCard) {
  auto& s = tester().server;
  // Option 5 takes the typed amount. Unit 1 means minutes here, unlike in the sanction forms where
  // it means hours: 45 times 60 gives 2700.
  s.close_option = 5;
  s.close_custom_text = "45";
  s.close_unit = 1;
  s.close_reason = "Update";
  s.broadcast_text = "Back in ten minutes.";
  ASSERT_EQ(tester().selected_close_seconds(), 2700);

  tester().preview_mode = 3;
  text_frame();
  EXPECT_TRUE(drawn_containing("45:00"));
  // The banner shows the reason in capitals, while the closed card below shows it as typed.
  EXPECT_TRUE(drawn_containing(to_upper_title("Update")));
  EXPECT_TRUE(drawn("Back in ten minutes."));
  EXPECT_FALSE(drawn("The server is closed right now"));

  tester().preview_mode = 4;
  text_frame();
  EXPECT_TRUE(drawn("The server is closed right now"));
  EXPECT_TRUE(drawn("Update"));
  EXPECT_TRUE(drawn("Back in ten minutes."));
  EXPECT_TRUE(drawn("Warden"));
  EXPECT_FALSE(drawn_containing("45:00"));
}

TEST_F(TesterPreviewTest, ItsAreaLiesOverTheWholeScreenAndLast) {
  tester().preview_mode = 2;
  frame();
  // Stops here on an empty list, since back() needs at least one element.
  ASSERT_FALSE(tester().hit_regions.empty());
  const auto& last = tester().hit_regions.back().area;
  EXPECT_EQ(last.x, 0);
  EXPECT_EQ(last.y, 0);
  EXPECT_EQ(last.w, 800);
  EXPECT_EQ(last.h, 600);
  EXPECT_TRUE(tester().popup_open);
}

TEST_F(TesterPreviewTest, AnyClickOnTheWindowOnlyClosesThePreview) {
  // Every control the window shows without the preview, tapped with it shown.
  frame();
  // The areas are copied, so the loop below does not walk hit_regions while its own taps draw new
  // frames.
  std::vector<tester_menu::rect> controls;
  auto& w = tester();
  for (const auto& region : w.hit_regions) {
    const int cx = region.area.x + region.area.w / 2;
    const int cy = region.area.y + region.area.h / 2;
    // The taps go to the centres, so only areas whose centre lies inside the window are kept.
    if (cx >= w.x && cx < w.x + w.w && cy >= w.y && cy < w.y + w.h) controls.push_back(region.area);
  }
  // Guards against a nearly empty list, with which the loop would prove nothing.
  ASSERT_GE(controls.size(), 10u) << "the close box, the tabs and the Character tab's controls";
  // A place no control covers.
  controls.push_back({w.x + w.w - 20, w.y + w.h - 6, 1, 1});
  const int tab = w.current_tab;
  const int level = w.level_value;
  // One call spans all the taps, so a message sent by any of them would count.
  const auto sent = sent_by(0, [&] {
    for (const auto& c : controls) {
      // Each tap closes the preview, so it has to be opened again for the next one.
      w.preview_mode = 2;
      // The 1 by 1 area added last halves to 0, so that tap lands exactly on its corner.
      tap(c.x + c.w / 2, c.y + c.h / 2);
      EXPECT_EQ(w.preview_mode, 0) << c.x << "," << c.y;
      // The close box is among the controls, and a click that reached it would close the window.
      EXPECT_TRUE(w.enabled) << c.x << "," << c.y;
      EXPECT_EQ(w.current_tab, tab) << c.x << "," << c.y;
      EXPECT_FALSE(w.dropdown.open) << c.x << "," << c.y;
      EXPECT_FALSE(w.palette_open) << c.x << "," << c.y;
    }
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(w.level_value, level);
  EXPECT_FALSE(w.is_editing());
}

TEST_F(TesterPreviewTest, WithThePreviewShownNoControlLightsUp) {
  tester().preview_mode = 2;
  frame();
  // Counted from the front, so the preview's own area, which comes last, does not shift the index.
  const auto tab = tester().hit_regions[1 + 6].area;
  // A second frame with the mouse on that tab's centre, which would light it up if the preview did
  // not cover it.
  frame(tab.x + tab.w / 2, tab.y + tab.h / 2);
  EXPECT_FALSE(tester().is_hovered(tab));
}

}  // namespace
}  // namespace qm::test
