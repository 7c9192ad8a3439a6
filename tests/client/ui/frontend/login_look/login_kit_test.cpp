// The front end's drawing kit, the burning backdrop's fire and the login
// burn's phases, with a recording renderer and text, a scripted clock and
// scripted random sources.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/base/rand_source.h"
#include "client/render/backend.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/login_look/login_burn_map.h"
#include "client/ui/frontend/login_look/login_fire.h"
#include "client/ui/frontend/login_look/login_scene.h"
#include "client/ui/frontend/login_look/login_textures.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The picture is a real PNG, so the texture loader can decode it. A failed ASSERT in here only
// leaves this helper, and the calling test goes on.
void write_icon(const fs::path& root, const char* path) {
  fs::create_directories((root / path).parent_path());
  sf::Image picture;
  picture.create(4, 4, sf::Color::White);
  ASSERT_TRUE(picture.saveToFile((root / path).string()));
}

// Textures are looked up relative to the working directory, which is an empty temporary folder, so
// no icon exists until a test writes one. The texture cache is reset on both sides of a test
// because it outlives the fixture.
class LoginKit : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    reset_login_textures();
  }
  void TearDown() override {
    reset_login_textures();
    qm::shared::data::reset_packaged_layout_cache();
  }
  qm::test::SettingsTestHome home;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  qm::test::RecordingText text;  // 6 pixels a byte
};

// Without icons the widths are 84, 36, 42, 42 and 24, which add up to 228. With 104 for the four
// gaps of 26, the row starts at (800 - 332) / 2 = 234.
TEST_F(LoginKit, MenuRowIsCentredAndIconsAddRoomOnlyWhenTheyLoad) {
  const char* labels[] = {"CREATE ACCOUNT", "CONFIG", "DISCORD", "WEBSITE", "EXIT"};
  for (bool icons : {false, true}) {
    // The first pass looked for icons that were not there. The reset makes the second pass look
    // again after the files are written.
    reset_login_textures();
    if (icons) {
      write_icon(folder.path(), "sprites/login/icon_config.png");
      write_icon(folder.path(), "sprites/login/icon_discord.png");
      write_icon(folder.path(), "sprites/login/icon_web.png");
    }
    int widths[kLoginMenuItemCount];
    int sum = 0;
    for (int k = 0; k < kLoginMenuItemCount; ++k) {
      const bool has_icon = login_menu_entry(k).icon != nullptr;
      // Six pixels a byte, plus 14 when the entry names an icon and its file loads: "CONFIG" grows
      // from 36 to 50.
      widths[k] = static_cast<int>(std::string(labels[k]).size()) * 6 + (icons && has_icon ? 14 : 0);
      EXPECT_EQ(login_menu_item_width(k), widths[k]) << k << (icons ? " with icons" : "");
      sum += widths[k];
    }
    const int left = (800 - (104 + sum)) / 2;
    int before = 0;
    for (int k = 0; k < kLoginMenuItemCount; ++k) {
      const cc::rectangle r = login_menu_buttons_layout(k);
      // Each button reaches 13 pixels past its text on both sides, half of a gap, so neighbours
      // touch without overlapping. Without icons the first covers 221 to 331 and the second begins
      // at 331.
      EXPECT_EQ(r.x, left + before - 13) << k;
      EXPECT_EQ(r.y, 570);
      EXPECT_EQ(r.w, widths[k] + 26);
      EXPECT_EQ(r.h, 30);
      before += widths[k] + 26;
    }
  }
  // The control ids do not follow the order of the row, so code that handles a click must go
  // through the entry and not use the position as an id.
  const int ids[] = {8, 13, 9, 10, 6};
  for (int k = 0; k < kLoginMenuItemCount; ++k) EXPECT_EQ(login_menu_entry(k).control_id, ids[k]);
}

TEST_F(LoginKit, ACjkLabelIsMeasuredAndDrawnInTheDefaultFont) {
  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  const char* korean = "\xEA\xB0\x80\xEA\xB0\x80";
  // Two syllables of three bytes each make six bytes, at 6 pixels a byte.
  EXPECT_EQ(measure_menu_label(korean), 6 * 6);
  draw_login_label({10, 10, 100, 20}, korean, false);
  draw_login_label({10, 40, 100, 20}, "Cancel", true);
  // Upper-casing leaves the Korean bytes as they are, so the label is found by its original text.
  // Its font is 0 where the Latin label gets -3.
  const qm::test::RecordedText* cjk = text.last(korean);
  ASSERT_NE(cjk, nullptr);
  EXPECT_EQ(cjk->font, 0);
  const qm::test::RecordedText* latin = text.last("CANCEL");
  ASSERT_NE(latin, nullptr) << "labels are upper-cased";
  EXPECT_EQ(latin->font, -3);
  EXPECT_EQ(latin->size, 10);
  EXPECT_EQ(latin->colour.r, 240);
}

TEST_F(LoginKit, VersionBannerAndUpdateBox) {
  namespace fe = qm::client::frontend;
  // The state of the update check is shared, so it is cleared to get the banner shown before any
  // result is known.
  fe::reset_update_check();
  // No version known yet and the check not done.
  EXPECT_EQ(version_banner_text(), "Checking version...");
  EXPECT_EQ(update_link_text(), "A new version is available. Click here to update.");
  const cc::rectangle v = version_text_rect();
  EXPECT_EQ(v.x, 6);
  EXPECT_EQ(v.y, 570);
  // The text has 19 characters, so the width is 114 + 8 = 122.
  EXPECT_EQ(v.w, static_cast<int>(std::string("Checking version...").size()) * 6 + 8);
  // The box: min(tw + 70, W - 40), centred above the bar's border.
  const float tw = static_cast<float>(update_link_text().size() * 6);
  UpdateLinkBox b = update_link_box();
  // The link text has 49 characters, so tw is 294, the box is 364 wide and it starts at x = 218.
  EXPECT_FLOAT_EQ(b.w, std::min(tw + 70.0f, 760.0f));
  EXPECT_FLOAT_EQ(b.x, (800.0f - b.w) / 2.0f);
  EXPECT_NEAR(b.y, 600 - 30 - 2.0689654f - 25, 1e-3);
  // At 20 pixels a character the text measures 980. With the 70 of padding that exceeds the limit,
  // so the box stays at 760, which leaves 20 pixels free on each side of the screen.
  text.truetype_char_width = 20;  // a narrow screen for this text
  b = update_link_box();
  EXPECT_FLOAT_EQ(b.w, 760.0f);
  EXPECT_EQ(update_link_rect().w, 760);
}

TEST_F(LoginKit, DisabledButtonIgnoresHover) {
  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  // The cast is valid because the scope above has installed a recording renderer as the current
  // one.
  auto& renderer = *static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  // Being disabled overrides the other two flags: the first case is hovered and pressed, yet it
  // keeps the dim plate, gets no shade and has the darkest label. For an enabled button hovering
  // raises the plate's alpha from 153 to 255, and pressing adds the shade.
  const struct {
    bool hovered, pressed, enabled;
    const char* plate_alpha;
    bool shade;
    std::uint8_t label_r;
  } cases[] = {
      {true, true, false, "a153", false, 150},
      {false, false, true, "a153", false, 234},
      {true, false, true, "a255", false, 255},
      {true, true, true, "a255", true, 255},
  };
  for (const auto& c : cases) {
    // All three recorders are emptied, so the single plate, the shapes and the label found below
    // belong to this case alone.
    renderer.calls().clear();
    renderer.shapes.clear();
    text.clear();
    draw_login_button({30, 300, 180, 40}, "Play", c.hovered, c.pressed, c.enabled);
    const auto plates = renderer.calls().names_starting("renderer.draw_image sprites/login/hrlogin_btn_over.png");
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_NE(plates[0].find(c.plate_alpha), std::string::npos) << plates[0];
    // The shade is the only thing the button draws as a shape, so an empty list means there is no
    // shade.
    EXPECT_EQ(!renderer.shapes.empty(), c.shade);
    const qm::test::RecordedText* label = text.last("PLAY");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->colour.r, c.label_r);
    EXPECT_EQ(label->size, 13);
  }
}

TEST_F(LoginKit, PasswordFieldShowsOnlyTheMaskedText) {
  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  // The text box lies inside the field drawn below, starting 21 pixels from its left edge and
  // ending 4 pixels before its right edge.
  cc::textbox box(2, {51, 257, 155, 22}, 20);
  box.set_password(true);
  box.text() = "secret";
  draw_login_input_field({30, 257, 180, 22}, box, "sprites/login/icon_lock.png", 0.7734375f,
                         "Password", false);
  // Every recorded draw is searched for the typed word as a substring, so the password would also
  // be noticed inside a longer string.
  for (const qm::test::RecordedText& t : text.draws) {
    EXPECT_EQ(t.text.find("secret"), std::string::npos) << "drawn in the clear: " << t.text;
  }
  EXPECT_EQ(text.last("Password"), nullptr) << "no hint over typed text";
  // Emptying the box is what brings the hint back. The earlier draws are cleared so that the hint
  // can only come from the second call.
  box.text().clear();
  text.clear();
  draw_login_input_field({30, 257, 180, 22}, box, "sprites/login/icon_lock.png", 0.7734375f,
                         "Password", false);
  const qm::test::RecordedText* hint = text.last("Password");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->font, -4);
  EXPECT_EQ(hint->colour.a, 115);
}

// Each stop gives a top and a bottom vertex, so three stops make six and the middle stop owns v[2]
// and v[3]. At offset 0.5 its x is 10 + 0.5 * 100 = 60, and its alpha is 127.5 rounded up to 128.
TEST(LoginKitStrip, StopsBecomeTwoVerticesWithRoundedAlpha) {
  const auto v = gradient_strip_vertices(10, 20, 100, 4, {1, 2, 3}, {{0, 0}, {0.5f, 0.5f}, {1, 1.5f}});
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[2].x, 60);
  EXPECT_FLOAT_EQ(v[3].y, 24);
  EXPECT_EQ(v[2].colour.a, 128);
  EXPECT_EQ(v[5].colour.a, 255) << "clamped";
  // Without stops there are no vertices at all, so a caller has to cope with an empty strip.
  EXPECT_TRUE(gradient_strip_vertices(0, 0, 1, 1, {0, 0, 0}, {}).empty());
}

// --- Backdrop ---

class LoginFire : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_login_fire();
    saved = qm::shared::exchange_rand_source([this] { return next = (next * 1103515245 + 12345) & 0x7FFF; });
  }
  void TearDown() override {
    // The scripted source captures this fixture, so the earlier source has to be back in place
    // before the fixture is destroyed.
    qm::shared::set_rand_source(saved);
    reset_login_fire();
  }
  int next = 7;
  std::function<int()> saved;
  // Scale 1 and no offset, so the cover transform does not shift or resize anything in the fire
  // tests.
  CoverTransform cover{1.0f, 0.0f, 0.0f};
};

TEST_F(LoginFire, FirstCallWarmsUpSixtyStepsThenGapsAreCapped) {
  advance_login_fire(cover, 1000);
  EXPECT_FLOAT_EQ(login_fire_clock().scene_seconds, 0.0f) << "the warm-up leaves scene time";
  // 60 steps of 1/60 s at 110 flames a second: about 110 spawned, those older
  // than their life gone again; some are on screen at once.
  EXPECT_GT(login_fire_state(0).flames.size(), 20u);
  // A gap counts for at most 50 ms, so these 200 ms add 0.05 to the scene time and the next 10 ms
  // bring it to 0.06. A long pause therefore cannot make the fire jump ahead.
  advance_login_fire(cover, 1200);  // a 200 ms gap
  EXPECT_NEAR(login_fire_clock().scene_seconds, 0.05f, 1e-6);
  advance_login_fire(cover, 1210);
  EXPECT_NEAR(login_fire_clock().scene_seconds, 0.06f, 1e-6);
}

TEST_F(LoginFire, NoMoreThanFiveHundredFlamesAnEmitter) {
  // Flames that never age out: long steps spawn many at once.
  for (int i = 0; i < 20; ++i) update_login_fire(cover, 0.0f);
  // An accumulator of 2000 owes each emitter 2000 flames at once. The step of zero seconds lets
  // none of them age, so only the limit can hold the number down.
  for (LoginFireState* s : {&login_fire_state(0), &login_fire_state(1)}) {
    s->flame_accumulator = 2000.0f;
  }
  update_login_fire(cover, 0.0f);
  EXPECT_EQ(login_fire_state(0).flames.size(), 500u);
  EXPECT_EQ(login_fire_state(1).flames.size(), 500u);
  // If the 1500 flames over the limit stayed owed, the emitter would refill at full rate for a
  // long time afterwards.
  EXPECT_LT(login_fire_state(0).flame_accumulator, 1.0f) << "the surplus is spent, not kept";
}

TEST_F(LoginFire, CurvesAndCoverTransform) {
  // Inputs outside 0 to 1 take the value at the nearer end: -1 gives the starting size and 2 the
  // final one.
  EXPECT_FLOAT_EQ(flame_size_curve(-1.0f), 0.47f);
  EXPECT_FLOAT_EQ(flame_size_curve(0.9f), 0.92f);
  EXPECT_FLOAT_EQ(flame_size_curve(2.0f), 1.08f);
  EXPECT_FLOAT_EQ(flame_alpha_curve(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(flame_alpha_curve(1.0f), 0.0f);
  EXPECT_GT(flame_alpha_curve(0.1f), 0.5f);
  // The picture must cover the whole screen, so the larger of 800 / 1920 = 0.417 and 600 / 1080 =
  // 0.556 is used. The width becomes about 1067, and the offset of about -133 cuts the same amount
  // from both sides.
  const CoverTransform c = cover_transform(1920, 1080, 800, 600);
  EXPECT_FLOAT_EQ(c.scale, 600.0f / 1080.0f);
  EXPECT_FLOAT_EQ(c.offset_y, 0.0f);
  EXPECT_FLOAT_EQ(c.offset_x, (800.0f - c.scale * 1920.0f) / 2.0f);
}

TEST(LoginBackdropSmoke, NoSmokeBandAtOrBelowItsTop) { EXPECT_EQ(kLoginSmokeTop, 455); }

// --- Burn ---

class LoginBurn : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_login_scene();
    enter_game_veil() = EnterGameVeil{};
  }
  void TearDown() override {
    reset_login_scene();
    enter_game_veil() = EnterGameVeil{};
  }
  // Refers to the one shared scene state, so it also shows what reset_login_scene does.
  LoginSceneState& s = login_scene_state();
  // Runs frames of 16 ms from `from` to `to`; answers the last frame.
  LoginSceneFrame run(std::uint32_t from, std::uint32_t to, std::uint8_t mode,
                      const char* overlay = nullptr, bool logo = true) {
    LoginSceneFrame f;
    // The loop ends early once the scene is idle. A step only reports that it wants to stop; the
    // reset below is what makes the phase idle. If the scene is idle from the start, no step runs
    // and a default frame is returned.
    for (std::uint32_t t = from; t <= to && s.phase != LoginScenePhase::idle; t += 16) {
      f = step_login_scene(s, t, 0.016f, mode, overlay, logo);
      if (f.stop) reset_login_scene();
    }
    return f;
  }
};

TEST_F(LoginBurn, AnAnswerAtOnceStillHoldsTheBackdropForOneAndAHalfSeconds) {
  begin_login_scene(LoginSceneKind::login, 1000);
  // The last step falls at 2488, which is 1488 ms after the start and so just inside the hold.
  run(1000, 2490, 2);  // the server has answered: mode 2 is no wait
  EXPECT_EQ(s.reveal, 0.0f) << "no reveal before 1500 ms";
  EXPECT_EQ(s.phase, LoginScenePhase::burning);
  // The first step here is 1506 ms after the start, so the reveal may begin although the server
  // had answered long before.
  run(2506, 2900, 2);
  EXPECT_GT(s.reveal, 0.0f);
  EXPECT_EQ(s.phase, LoginScenePhase::finishing) << "burnt through and revealed";
  run(2900, 4000, 2);
  EXPECT_EQ(s.phase, LoginScenePhase::idle);
}

TEST_F(LoginBurn, WithoutALogoTheRevealDoesNotWait) {
  begin_login_scene(LoginSceneKind::login, 0);
  // The same answer with a logo would still be held back at this point; with logo false the reveal
  // is under way within 500 ms.
  run(0, 500, 2, nullptr, false);
  EXPECT_GT(s.reveal, 0.0f);
}

TEST_F(LoginBurn, ErrorModesAndOverlaysReverseTheBurn) {
  const struct {
    std::uint8_t mode;
    const char* overlay;
  } cases[] = {{5, nullptr},  {6, nullptr},  {9, nullptr},
               {14, nullptr}, {17, nullptr}, {1, "Overlay_LogResMsg"},
               {1, "Overlay_QueryForceLogin"}, {1, "Overlay_Msg"},
               {1, "Overlay_VersionNotMatch"}, {1, "Overlay_ConnectionLost"}};
  for (const auto& c : cases) {
    begin_login_scene(LoginSceneKind::login, 0);
    // Mode 1 without an overlay means still connecting, so these steps only let the burn advance
    // before the error arrives.
    run(0, 480, 1);
    const float progress = s.progress;
    const LoginSceneFrame f = step_login_scene(s, 500, 0.016f, c.mode, c.overlay, true);
    EXPECT_EQ(s.phase, LoginScenePhase::reverting) << int(c.mode) << (c.overlay ? c.overlay : "");
    // The progress reached at the last burning step is stored as the point from which the burn
    // runs backwards, so the picture does not jump when the direction changes.
    EXPECT_FLOAT_EQ(s.saved_progress, progress);
    EXPECT_FLOAT_EQ(f.paper_alpha, 1.0f);
    // The last possible step is at 1108, which is 608 ms after the burn turned round.
    run(500, 1120, c.mode, c.overlay);
    EXPECT_EQ(s.phase, LoginScenePhase::idle) << "600 ms later the burn is undone";
  }
  // Neither the overlay shown while connecting nor mode 12 may count as an error, or an ordinary
  // login would be reversed.
  EXPECT_FALSE(login_scene_aborts(1, "Overlay_Connecting"));
  EXPECT_FALSE(login_scene_aborts(12, nullptr));
}

TEST_F(LoginBurn, StillConnectingAfter7451MsTimesOut) {
  begin_login_scene(LoginSceneKind::login, 0);
  // The time-out follows the clock value that is passed in, not the sum of the step lengths: one
  // step at 7450 still burns and the next millisecond reverses it.
  step_login_scene(s, 7450, 0.016f, 1, nullptr, true);
  EXPECT_EQ(s.phase, LoginScenePhase::burning);
  step_login_scene(s, 7451, 0.016f, 1, nullptr, true);
  EXPECT_EQ(s.phase, LoginScenePhase::reverting);
}

TEST_F(LoginBurn, EnteringTheWorldWaitsForTheMapAndTheMountGrace) {
  start_enter_game_veil(0, 0);
  // Without a second stage the veil started at 0 holds the scene back until 6000 ms.
  EXPECT_FALSE(login_scene_ready(LoginSceneKind::enter_world, 2, 5999));
  EXPECT_TRUE(login_scene_ready(LoginSceneKind::enter_world, 2, 6000));
  start_enter_game_veil(0, 77);
  start_enter_game_veil_second_stage(3000);
  // With a mount, the second stage begun at 3000 is not enough by itself: the scene is still held
  // 1000 ms later and released by 1200 ms.
  EXPECT_FALSE(login_scene_ready(LoginSceneKind::enter_world, 2, 4000)) << "the mount's grace";
  EXPECT_TRUE(login_scene_ready(LoginSceneKind::enter_world, 2, 4200));
  EXPECT_TRUE(enter_game_veil().second_stage_checked);
  // An abort clears the entry wait.
  begin_login_scene(LoginSceneKind::enter_world, 5000);
  // Mode 5 is an error, so this step aborts the entry and must also take down the veil, which
  // would otherwise remain active with nothing left to wait for.
  step_login_scene(s, 5100, 0.016f, 5, nullptr, true);
  EXPECT_FALSE(enter_game_veil().active);
  EXPECT_FALSE(enter_game_veil().second_stage);
}

TEST_F(LoginBurn, WithoutTheClientsRendererThereIsNoBurn) {
  // The fixture creates no renderer, so the start is refused and must not leave a half-started
  // scene behind.
  EXPECT_FALSE(start_login_scene_transition(0));
  EXPECT_FALSE(login_scene_active());
}

TEST(LoginBurnMap, CentreBurnsFirstAndTheEncodingDecodesBack) {
  std::mt19937 generator(1234);
  const std::vector<float> values = build_burn_values(generator);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(kBurnMapCells));
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  // The values span exactly 0 to 1, so a front moving from 0 to 1 passes every cell.
  EXPECT_FLOAT_EQ(*lo, 0.0f);
  EXPECT_FLOAT_EQ(*hi, 1.0f);
  // A lower value burns earlier. Column 240 of row 180 is compared with both ends of the same row.
  const float centre = values[180 * kBurnMapWidth + 240];
  EXPECT_LT(centre, values[180 * kBurnMapWidth + 0]);
  EXPECT_LT(centre, values[180 * kBurnMapWidth + 479]);
  const std::vector<std::uint8_t> pixels = encode_burn_map(values);
  // The step of 997 is prime, so the samples are spread over many columns without testing every
  // cell.
  for (std::size_t i = 0; i < values.size(); i += 997) {
    // A value is split over the first two channels as 16 bits, so decoding may differ by one step
    // of 1 / 65535. The third channel stays 0 and the pixel is opaque.
    EXPECT_NEAR(decode_burn_pixel(pixels[i * 4], pixels[i * 4 + 1]), values[i], 1.0f / 65535.0f);
    EXPECT_EQ(pixels[i * 4 + 2], 0);
    EXPECT_EQ(pixels[i * 4 + 3], 255);
  }
  std::mt19937 again(1234);
  EXPECT_EQ(build_burn_values(again), values) << "one generator, one map";
}

TEST(LoginBurnParticles, SparksAndEmbersRiseFromTheFrontAndAgeOut) {
  reset_login_scene();
  LoginSceneState& s = login_scene_state();
  // Every other cell is far ahead of the front at 1.0, so whatever is spawned must come from the
  // one cell set below.
  s.burn_map.assign(kBurnMapCells, 1.0f);
  s.burn_map[240 * 3] = 0.505f;  // one cell just ahead of the front at 0.5
  collect_front_cells(s, 0.5f, true);
  ASSERT_EQ(s.front_cells.size(), 1u);
  update_burn_particles(s, 0.05f, true, 800, 600);
  EXPECT_EQ(s.sparks.size(), 6u);
  EXPECT_EQ(s.embers.size(), 3u);
  for (const BurnSpark& p : s.sparks) {
    // The cell lies halfway across the map, which is about 401 on a screen 800 wide. A negative vy
    // means rising, because y grows downwards.
    EXPECT_NEAR(p.x, 401.0f, 4.0f);
    EXPECT_LT(p.vy, 0.0f);
  }
  // A hundred steps of 0.05 make five seconds without new particles, longer than any of them
  // lives.
  for (int i = 0; i < 100; ++i) update_burn_particles(s, 0.05f, false, 800, 600);
  EXPECT_TRUE(s.sparks.empty());
  EXPECT_TRUE(s.embers.empty());
  // Passing false empties the list even though the cell still lies at the front.
  collect_front_cells(s, 0.5f, false);
  EXPECT_TRUE(s.front_cells.empty());
  // No fixture cleans up here, so the test has to leave the shared scene empty itself.
  reset_login_scene();
}

TEST(LoginLogoGlow, BrightBlueCentreFadingToNothing) {
  const std::vector<std::uint8_t> px = logo_glow_pixels();
  ASSERT_EQ(px.size(), 256u * 256u * 4u);
  // Four bytes a pixel in rows of 256, so this is the pixel at column 128 of row 128, and px[3]
  // below is the alpha of the top left corner.
  const std::uint8_t* centre = &px[(128 * 256 + 128) * 4];
  EXPECT_NEAR(centre[0], 70, 1);
  EXPECT_NEAR(centre[2], 255, 1);
  EXPECT_NEAR(centre[3], 140, 1);
  EXPECT_EQ(px[3], 0) << "the corner is clear";
}

}  // namespace
