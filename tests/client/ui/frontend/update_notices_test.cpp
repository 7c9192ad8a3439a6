/*
 * Drives the update notice, the version mismatch window and the in-game screen that opens them,
 * with simulated mouse input and a test clock. A published build reaches the windows through the
 * check thread, which asks the fixture's local server; tests therefore poll with eventually()
 * before relying on a version. Each frame feeds the input first and then updates whichever overlay
 * is in the single overlay slot. Launcher starts and window closings are recorded by the update
 * fixture in spawned and windows_closed, so a test can tell which way a window was left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/frontend/chat_markers.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/ui/frontend/update_notices.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/client/ui/frontend/update_check_fixture.h"

namespace fe = qm::client::frontend;

namespace {

// Remembers the zoom the notices draw at.
class ZoomRecorder : public qm::test::SkinRecorder {
 public:
  // Only the factor is kept, one entry per call, so an empty list means that nothing was zoomed
  // since the last clear.
  void set_zoom(std::int32_t, std::int32_t, float factor) override { zooms.push_back(factor); }
  std::vector<float> zooms;
};

// Joins the update check fixture, a base class, with the overlay fixture, a member. The member is
// destroyed before the base, so the server and the temporary folder outlive the game and its
// overlays.
class UpdateNotices : public ::testing::Test, public qm::test::UpdateCheckFixture {
 protected:
  UpdateNotices() {
    // The overlay fixture's settings home starts from the defaults.
    ConfigManager::get().login.updatePort = server.port();
    // The maker has to be installed before create_renderer(), or the renderer made would not be
    // the ZoomRecorder that recorder() casts to.
    qm::shared::render::install_renderer_maker([] { return std::make_unique<ZoomRecorder>(); });
    qm::shared::render::create_renderer(0);
    qm::shared::text::set_text_renderer(2, &f.font);  // font -3
    qm::shared::text::set_text_renderer(3, &f.font);  // font -4
  }
  ~UpdateNotices() override {
    fe::reset_update_check();  // before the overlay fixture goes
    // The text renderer table is global and points into f.font, so both entries are cleared while
    // the font still exists.
    qm::shared::text::set_text_renderer(2, nullptr);
    qm::shared::text::set_text_renderer(3, nullptr);
    GameModeManager::instance().clear_overlay();
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }

  int screen_w() const { return qm::shared::render::get_screen_layout().logical_width; }
  int screen_h() const { return qm::shared::render::get_screen_layout().logical_height; }
  ZoomRecorder& recorder() {
    return dynamic_cast<ZoomRecorder&>(*qm::shared::render::get_renderer());
  }

  // Goes the same way as the game: a marker first, then the check whether a notice is due. Returns
  // null if the overlay that opened is of another type.
  Overlay_UpdateAvailable* open_notice() {
    fe::notify_update_available();
    EXPECT_TRUE(fe::open_update_notice_if_due(&f.game));
    return dynamic_cast<Overlay_UpdateAvailable*>(f.overlay());
  }
  // Puts the window straight into the overlay slot, with no marker and no published build needed.
  Overlay_VersionNotMatch* open_version_window() {
    f.modes().set_overlay(std::make_unique<Overlay_VersionNotMatch>(&f.game));
    return dynamic_cast<Overlay_VersionNotMatch*>(f.overlay());
  }

  // One frame of the overlay with the mouse at (x, y), the left button as given.
  void frame(int x, int y, bool down) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_mouse_position(x, y);
    if (down) {
      input->feed_mouse_down(0);
    } else {
      input->feed_mouse_up(0);
    }
    // The overlay is looked up anew in each frame because the previous one may have closed it, as
    // the release on the close button does.
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  }
  // The leading frame with the button up makes the second a fresh press even if the button was
  // down before; the third gives the release.
  void click(int x, int y) {
    frame(x, y, false);
    frame(x, y, true);
    frame(x, y, false);
  }
  // The screen must be one of the two update windows and must hold the id, since neither the panel
  // nor the control is checked for null. The rectangle is in screen coordinates, so it can be
  // passed to click() directly.
  cc::rectangle button(IGameScreen* screen, int id) {
    cc::panel* panel = nullptr;
    if (auto* notice = dynamic_cast<Overlay_UpdateAvailable*>(screen)) panel = &notice->panel;
    if (auto* window = dynamic_cast<Overlay_VersionNotMatch*>(screen)) panel = &window->panel;
    return panel->find_control(id)->screen_rect();
  }
  void click_button(IGameScreen* screen, int id) {
    const cc::rectangle r = button(screen, id);
    click(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Publishes another build through the check thread.
  void publish_other_build() {
    // Sixty-four digits is the length of a SHA-256 digest in hex, so the entry has the form of a
    // real one.
    server.set_manifest(manifest("Dunmarch", std::string(64, 'a')));
    fe::start_update_check(0);
    // The version is set by another thread, hence the polling. A failed ASSERT in a helper leaves
    // only the helper; the calling test carries on.
    ASSERT_TRUE(eventually([] { return !fe::available_client_version().empty(); }));
  }

  qm::test::OverlayFixture f;
};

TEST_F(UpdateNotices, TheInGameNoticeOpensOnlyWhenDueAndTheSlotIsFree) {
  EXPECT_FALSE(fe::open_update_notice_if_due(&f.game)) << "nothing published";
  fe::notify_update_available();
  // Any overlay in the slot holds the notice back, but the marker isn't used up by the refused
  // attempt.
  f.modes().set_overlay(std::make_unique<qm::test::NamedScreen>(&f.game, "Overlay_Maintenance"));
  EXPECT_FALSE(fe::open_update_notice_if_due(&f.game)) << "another overlay is up";
  f.modes().clear_overlay();
  fe::dismiss_update();
  EXPECT_FALSE(fe::open_update_notice_if_due(&f.game)) << "dismissed";
  // A new marker lifts the earlier dismissal, so the notice is due again.
  fe::notify_update_available();
  EXPECT_TRUE(fe::open_update_notice_if_due(&f.game));
  EXPECT_EQ(f.overlay_name(), "Overlay_UpdateAvailable");
  EXPECT_FALSE(f.overlay()->wants_dim_layer());
  EXPECT_FALSE(f.overlay()->blocks_input());
}

// The window is 390 by 188 here and starts centred. Its top-left corner must stay between (0, 0)
// and the screen size less the window size, however far the mouse goes.
TEST_F(UpdateNotices, DraggingStopsAtEveryEdgeAndEndsOnRelease) {
  Overlay_UpdateAvailable* notice = open_notice();
  ASSERT_NE(notice, nullptr);
  const fe::VersionWindowRect start = notice->window_rect();
  EXPECT_EQ(start.h, fe::kVersionWindowShortH);
  EXPECT_EQ(start.x, (screen_w() - 390) / 2);
  EXPECT_EQ(start.y, (screen_h() - 188) / 2);
  struct Case {
    const char* name;
    int to_x, to_y;
    // The corner expected after the drag; -1 means that this axis is checked against the screen
    // limits only.
    int x, y;
  };
  const int right = screen_w() - 390;
  const int bottom = screen_h() - 188;
  const Case cases[] = {
      {"far left and up", -5000, -5000, 0, 0},
      {"far right and down", 5000, 5000, right, bottom},
      {"left edge only", -5000, 300, 0, -1},
      {"bottom edge only", 400, 5000, -1, bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fe::VersionWindowRect r = notice->window_rect();
    // The grab point is held under the mouse: with 100 pixels to the left of it, a move to x =
    // -5000 asks for a left edge at -5100, which is held at 0. Each case starts from where the
    // last one left the window.
    const int grab_x = r.x + 100;
    const int grab_y = r.y + 10;
    // Brings the button up over the grab point first, so that the next frame counts as a new press
    // there.
    frame(grab_x, grab_y, false);
    frame(grab_x, grab_y, true);
    ASSERT_TRUE(notice->dragging);
    frame(c.to_x, c.to_y, true);
    const fe::VersionWindowRect moved = notice->window_rect();
    if (c.x >= 0) {
      EXPECT_EQ(moved.x, c.x);
    }
    if (c.y >= 0) {
      EXPECT_EQ(moved.y, c.y);
    }
    EXPECT_GE(moved.x, 0);
    EXPECT_GE(moved.y, 0);
    EXPECT_LE(moved.x, right);
    EXPECT_LE(moved.y, bottom);
    // The mouse can be thousands of pixels outside the window here, so this holds because of the
    // drag and not because of the rectangle.
    EXPECT_TRUE(notice->covers_point(c.to_x, c.to_y)) << "a dragged notice keeps the mouse";
    frame(c.to_x, c.to_y, false);
    EXPECT_FALSE(notice->dragging) << "released outside the window";
    EXPECT_EQ(notice->window_rect().x, moved.x) << "the stored offset stays on screen";
    // The controls have to move with the window: the button keeps its place 15 from the left and
    // 41 above the bottom edge, which is 147 below the top.
    const cc::rectangle later = button(notice, Overlay_UpdateAvailable::kUpdateLaterId);
    EXPECT_EQ(later.x, moved.x + 15);
    EXPECT_EQ(later.y, moved.y + 188 - 41);
  }
  const fe::VersionWindowRect r = notice->window_rect();
  EXPECT_TRUE(notice->covers_point(r.x, r.y));
  EXPECT_FALSE(notice->covers_point(r.x + r.w, r.y)) << "right edge exclusive";
  EXPECT_FALSE(notice->covers_point(r.x, r.y + r.h)) << "bottom edge exclusive";
}

TEST_F(UpdateNotices, ThePressOnTheCloseButtonStartsNoDragAndDismisses) {
  Overlay_UpdateAvailable* notice = open_notice();
  const cc::rectangle close = button(notice, Overlay_UpdateAvailable::kCloseId);
  frame(close.x + 2, close.y + 2, false);
  frame(close.x + 2, close.y + 2, true);
  // A press that lands on this control must not also grab the window; the dismissal is checked
  // after the release.
  EXPECT_FALSE(notice->dragging);
  frame(close.x + 2, close.y + 2, false);
  EXPECT_TRUE(fe::update_dismissed());
  EXPECT_EQ(f.overlay(), nullptr);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(fe::open_update_notice_if_due(&f.game)) << "dismissed until the next marker";
}

TEST_F(UpdateNotices, EscapeIsConsumedAndDismisses) {
  Overlay_UpdateAvailable* notice = open_notice();
  // The key handler only claims Escape. The dismissal comes from the overlay update that is passed
  // true, which is why the plain update between them must leave the notice up.
  EXPECT_TRUE(notice->on_key_down(27));
  EXPECT_FALSE(notice->on_key_down(13));
  f.update_overlay();
  EXPECT_FALSE(fe::update_dismissed());
  f.update_overlay(true);
  EXPECT_TRUE(fe::update_dismissed());
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST_F(UpdateNotices, TheNoticeGrowsWhenTheVersionArrives) {
  Overlay_UpdateAvailable* notice = open_notice();
  EXPECT_EQ(notice->window_rect().h, 188);
  // The font keeps what it has drawn, so it is cleared to make text() search this one render.
  f.font.drawn.clear();
  notice->on_render();
  EXPECT_EQ(f.text("V1.2.3"), nullptr);
  publish_other_build();
  // Runs one update, after which the taller layout must be in place.
  frame(0, 0, false);
  const fe::VersionWindowRect r = notice->window_rect();
  EXPECT_EQ(r.h, 258);
  EXPECT_TRUE(r.has_versions);
  // An undragged notice is centred again for its new height: 70 more pixels move the top edge up
  // by 35, and the buttons stay 41 above the new bottom.
  EXPECT_EQ(r.y, (screen_h() - 258) / 2);
  EXPECT_EQ(button(notice, Overlay_UpdateAvailable::kUpdateNowId).y, r.y + 258 - 41);
  f.font.drawn.clear();
  notice->on_render();
  EXPECT_NE(f.text("v1.2.3"), nullptr) << "the published version is shown";
  EXPECT_NE(f.text("A new update is available!"), nullptr);
}

TEST_F(UpdateNotices, TheNoticeSlidesInOver350Milliseconds) {
  Overlay_UpdateAvailable* notice = open_notice();
  // The test clock has not moved since the notice opened, so this render shows the start of the
  // slide, 26 pixels off its resting place.
  notice->on_render();
  EXPECT_EQ(notice->slide_offset, -26);
  f.now += 350;
  notice->on_render();
  EXPECT_EQ(notice->slide_offset, 0);
}

TEST_F(UpdateNotices, UpdateNowStartsTheLauncherFromTheExecutablesFolderThenCloses) {
  Overlay_UpdateAvailable* notice = open_notice();
  click_button(notice, Overlay_UpdateAvailable::kUpdateNowId);
  // Exactly one start, with the full path of the Launcher, no arguments and the executable's
  // folder as working directory. The start is recorded by the fixture and no process runs.
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].program, (dir.path() / "Launcher").string());
  EXPECT_EQ(spawned[0].working_dir, dir.path().string());
  EXPECT_TRUE(spawned[0].arguments.empty());
  EXPECT_EQ(windows_closed, 1);
}

TEST_F(UpdateNotices, WhenTheLauncherCannotStartTheClientStaysOpenAndSaysSo) {
  // The attempt is still recorded, but reported as failed. The client must not close its window
  // then, or the player would be left with neither program.
  spawn_works = false;
  Overlay_UpdateAvailable* notice = open_notice();
  click_button(notice, Overlay_UpdateAvailable::kUpdateNowId);
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(windows_closed, 0);
  EXPECT_TRUE(fe::launcher_start_failed());
  // Asserted before notice is used again: had the overlay been closed, the pointer would dangle.
  ASSERT_EQ(f.overlay(), notice) << "the notice stays up";
  f.font.drawn.clear();
  notice->on_render();
  EXPECT_NE(f.text("The Launcher could not be started."), nullptr);
}

TEST_F(UpdateNotices, TheVersionWindowScalesInAndDropsTheGameConnection) {
  f.give_sockets();
  Overlay_VersionNotMatch* window = open_version_window();
  ASSERT_NE(window, nullptr);
  // Opening the window is enough to drop the game socket; the login socket stays.
  EXPECT_EQ(f.game.m_game_socket, nullptr);
  EXPECT_NE(f.game.m_login_socket, nullptr);
  EXPECT_TRUE(window->blocks_input());
  EXPECT_FALSE(window->wants_dim_layer()) << "it draws its own dim";
  struct Case {
    std::int64_t at_ms;
    float scale;
    bool zoomed;
  };
  // The scale runs from 0.86 to 1 over 350 ms and slows towards the end. At 100 ms, 250/350 cubed
  // is about 0.364, so e100 is about 0.636 and the scale 0.86 + 0.14 · 0.636, about 0.949.
  const float e100 = 1.0f - std::pow(1.0f - 100.0f / 350.0f, 3.0f);
  const Case cases[] = {{0, 0.86f, true}, {100, 0.86f + 0.14f * e100, true}, {350, 1.0f, false},
                        {5000, 1.0f, false}};
  const std::int64_t opened = f.now;
  for (const Case& c : cases) {
    // Set from the opening time and not added up, so the times in the table are independent of
    // each other.
    f.now = opened + c.at_ms;
    EXPECT_NEAR(window->appearance_scale(), c.scale, 1e-5) << c.at_ms;
    recorder().zooms.clear();
    window->on_render();
    if (c.zoomed) {
      ASSERT_EQ(recorder().zooms.size(), 1u) << c.at_ms;
      EXPECT_NEAR(recorder().zooms[0], c.scale, 1e-5);
    } else {
      // At full size the window draws without touching the zoom at all.
      EXPECT_TRUE(recorder().zooms.empty()) << c.at_ms;
    }
  }
}

TEST_F(UpdateNotices, EveryWayOutOfTheVersionWindowEndsTheProgram) {
  struct Case {
    const char* name;
    int button;  // 0: Escape
    bool launcher;
  };
  const Case cases[] = {
      {"Exit", Overlay_VersionNotMatch::kExitId, false},
      {"the close button", Overlay_VersionNotMatch::kCloseId, false},
      {"Escape", 0, false},
      {"Update Now", Overlay_VersionNotMatch::kUpdateNowId, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exits change the running flag and the mode, so each case starts again from a running
    // game in a mode other than the 254 it may end in.
    f.game.set_running(true);
    f.modes().set_mode(17);
    spawned.clear();
    windows_closed = 0;
    Overlay_VersionNotMatch* window = open_version_window();
    if (c.button == 0) {
      f.update_overlay();
      f.update_overlay(true);
    } else {
      click_button(window, c.button);
    }
    // Update Now hands over to the Launcher and closes the window; the other three start nothing,
    // switch to mode 254 and stop the game.
    if (c.launcher) {
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0].working_dir, dir.path().string());
      EXPECT_EQ(windows_closed, 1);
    } else {
      EXPECT_TRUE(spawned.empty());
      EXPECT_EQ(f.modes().get_mode(), 254);
      EXPECT_FALSE(f.game.is_running());
    }
    f.modes().clear_overlay();
  }
}

TEST_F(UpdateNotices, TheVersionWindowShowsBothVersions) {
  // The line pairs the running executable's own hash with a version. It is written before the
  // check starts so that the check can find it.
  write_file(version_file(), exe_hash + " v1.0.0\n");
  publish_other_build();
  // The published version can be visible before the check has finished, so the end of the check is
  // awaited separately.
  ASSERT_TRUE(eventually([] { return fe::update_check_done(); }));
  Overlay_VersionNotMatch* window = open_version_window();
  // Well past the 350 ms of the opening, so the window is drawn at its final size.
  f.now += 1000;
  f.font.drawn.clear();
  window->on_render();
  EXPECT_NE(f.text("v1.0.0"), nullptr);
  EXPECT_NE(f.text("v1.2.3"), nullptr);
  EXPECT_NE(f.text("SERVER VERSION"), nullptr);
  EXPECT_NE(f.text("Update it with the launcher to keep playing."), nullptr);
  EXPECT_EQ(fe::version_window_rect(0, 0, false).h, 258);
}

}  // namespace

namespace {

// The in-game screen's update starts the check and opens the notices in turn:
// a maintenance marker that arrives while the update notice is up waits for it.
TEST_F(UpdateNotices, TheGameScreenOpensTheUpdateNoticeThenTheMaintenanceCard) {
  // The announcement is global state; it is cleared here and at the end so that it neither comes
  // from nor reaches another test.
  fe::maintenance_announcement() = {};
  // The screen's update runs only for a player in the world.
  CPlayer player;
  f.game.player = &player;
  Screen_OnGame screen(&f.game);
  screen.on_update();
  EXPECT_EQ(f.overlay(), nullptr) << "nothing published yet";
  EXPECT_TRUE(fe::start_update_check(0)) << "the screen started the check";
  // Both markers arrive before the next update, so both windows are due at once and the screen has
  // to choose an order.
  EXPECT_TRUE(fe::handle_chat_marker(10, fe::kUpdateMarkerText));
  EXPECT_TRUE(fe::handle_chat_marker(16, "QMVRN-MAINT:20"));
  screen.on_update();
  EXPECT_EQ(f.overlay_name(), "Overlay_UpdateAvailable");
  screen.on_update();
  EXPECT_EQ(f.overlay_name(), "Overlay_UpdateAvailable") << "the card waits";
  f.update_overlay();
  f.update_overlay(true);
  EXPECT_EQ(f.overlay(), nullptr);
  screen.on_update();
  EXPECT_EQ(f.overlay_name(), "Overlay_Maintenance");
  // The number after the colon in the marker arrives as the downtime in minutes.
  EXPECT_EQ(dynamic_cast<Overlay_Maintenance*>(f.overlay())->downtime_minutes, 20);
  f.modes().clear_overlay();
  screen.on_update();
  EXPECT_EQ(f.overlay(), nullptr) << "the dismissed notice stays closed";
  fe::maintenance_announcement() = {};
  // The player is a local variable, while f.game lives on until the fixture is destroyed, so the
  // pointer is taken back before it dangles.
  f.game.player = nullptr;
}

}  // namespace
