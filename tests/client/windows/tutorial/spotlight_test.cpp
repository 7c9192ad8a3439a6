// The guide's spotlight: which rectangle a step points at under each HUD
// style and for an NPC-menu note, the darkening that leaves exactly the
// holes bright, the frame's pulse and the arrow's rows.
#include "client/windows/tutorial/spotlight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/recording_backend.h"

namespace {

namespace navi = qm::client::navi;
namespace render = qm::shared::render;
using navi::NaviRect;

constexpr int kW = 800;
constexpr int kH = 600;

struct Drawn {
  std::string kind;  // "fill" or "frame"
  int x, y, w, h;
  render::RgbaColor colour;
  int thickness;
};

// Keeps the fills and outlines, in order, with the outline's thickness.
class SpotRecorder : public qm::test::RecordingRenderer {
 public:
  // The overrides below do not forward to the base class, so fills and outlines land only in
  // `drawn`, in the order they were issued.
  SpotRecorder() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const render::RgbaColor* c) override {
    // The colour is copied out of the pointer, so the caller's colour may go out of scope
    // afterwards; a null colour is not handled here.
    drawn.push_back({"fill", x, y, w, h, *c, 0});
  }
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const render::RgbaColor* c,
                 std::int32_t thickness) override {
    drawn.push_back({"frame", x, y, w, h, *c, thickness});
  }
  std::vector<Drawn> of(const std::string& kind) const {
    std::vector<Drawn> out;
    for (const auto& d : drawn) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  std::vector<Drawn> drawn;
};

bool same(const render::RgbaColor& a, const render::RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The darkening's fills among everything drawn (the arrow's are other colours).
std::vector<Drawn> dim_fills(const SpotRecorder& rec) {
  std::vector<Drawn> out;
  for (const Drawn& f : rec.of("fill")) {
    // Alpha is part of the match, so another black with a different alpha would not count as
    // darkening.
    if (same(f.colour, {0, 0, 0, 180})) out.push_back(f);
  }
  return out;
}

// How often each screen pixel was filled.
std::vector<int> rasterise(const std::vector<Drawn>& fills) {
  // One counter per pixel, row by row: pixel x,y is at y * kW + x.
  std::vector<int> hits(static_cast<std::size_t>(kW * kH), 0);
  for (const Drawn& f : fills) {
    // Clamping keeps a fill that leaves the screen from indexing outside the counters. The ranges
    // exclude their far edge, so two fills that merely touch do not count a pixel twice.
    for (int y = std::max(f.y, 0); y < std::min(f.y + f.h, kH); ++y) {
      for (int x = std::max(f.x, 0); x < std::min(f.x + f.w, kW); ++x) ++hits[static_cast<std::size_t>(y * kW + x)];
    }
  }
  return hits;
}

// Every pixel inside a hole of positive width untouched, every other one
// darkened exactly once, every fill on screen in the dim colour.
void expect_dark_outside(const std::vector<Drawn>& fills, const std::vector<NaviRect>& holes,
                         const std::string& label) {
  const render::RgbaColor dim{0, 0, 0, 180};
  for (const Drawn& f : fills) {
    EXPECT_TRUE(same(f.colour, dim)) << label;
    // Bounds are checked on the raw fills because the rasteriser clips them: an off-screen or
    // empty fill would leave the pixel counts right and go unnoticed.
    EXPECT_TRUE(f.w > 0 && f.h > 0 && f.x >= 0 && f.y >= 0 && f.x + f.w <= kW && f.y + f.h <= kH)
        << label << ": fill " << f.x << "," << f.y << " " << f.w << "x" << f.h;
  }
  const std::vector<int> hits = rasterise(fills);
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      bool bright = false;
      for (const NaviRect& h : holes) bright = bright || h.contains(x, y);
      // Exactly one, not at least one: a translucent black laid twice over a pixel would make it
      // darker than its surroundings.
      const int want = bright ? 0 : 1;
      // `wrong` goes up only on a mismatch, because && stops before it otherwise. The first five
      // bad pixels are reported one by one and the rest only counted, so a misplaced hole does not
      // print thousands of lines.
      if (hits[static_cast<std::size_t>(y * kW + x)] != want && wrong++ < 5) {
        ADD_FAILURE() << label << ": pixel " << x << "," << y << " filled "
                      << hits[static_cast<std::size_t>(y * kW + x)] << " times, want " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << label;
}

class SpotlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::get_screen_layout() = render::ScreenLayout{};
    // Time stands still until a test changes `now`, which makes the pulse and the arrow's bobbing
    // predictable. The lambda holds `this`, so TearDown has to remove it before the fixture is
    // gone.
    qm::shared::set_time_ms_source([this] { return now; });
    navi::state() = navi::NaviState{};
    render::install_renderer_maker([] { return std::make_unique<SpotRecorder>(); });
    render::create_renderer(0);
    // The cast holds because the maker installed just above builds nothing but SpotRecorder. The
    // renderer system owns the object; `rec` only points at it and dangles once the renderer is
    // destroyed.
    rec = static_cast<SpotRecorder*>(render::get_renderer());
    ASSERT_NE(rec, nullptr);
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    dialogs = get_dialog_manager();
    ASSERT_NE(dialogs, nullptr);
  }
  void TearDown() override {
    // The screen is dropped first, while the renderer and the clock it was created under still
    // exist; the shared state is then put back so that no test inherits another's.
    GameModeManager::instance().reset();
    render::destroy_renderer();
    render::install_renderer_maker({});
    navi::state() = navi::NaviState{};
    qm::shared::set_time_ms_source({});
    render::get_screen_layout() = render::ScreenLayout{};
  }

  static void set_style(int style) { ConfigManager::get().set_hud_style(style); }
  bool resolve(const navi::NaviStep& step, NaviRect& out) { return navi::resolve_focus_rect(game, step, out); }
  static navi::NaviStep button_step(int button) {
    navi::NaviStep step;
    // Buttons are numbered 0 to 5, -2 stands for combat and -1 for no focus at all.
    step.focus_button = button;
    return step;
  }
  static navi::NaviStep ascension_step() {
    navi::NaviStep step;
    step.focus_ascension = true;
    return step;
  }

  // Members are built in this order and destroyed in reverse, so the settings home exists before
  // the game and outlives it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  DialogManager* dialogs = nullptr;
  SpotRecorder* rec = nullptr;
  std::int64_t now = 100000;
};

void expect_rect(const NaviRect& got, const NaviRect& want, const std::string& label) {
  EXPECT_EQ(got.x, want.x) << label;
  EXPECT_EQ(got.y, want.y) << label;
  EXPECT_EQ(got.w, want.w) << label;
  EXPECT_EQ(got.h, want.h) << label;
}

TEST_F(SpotlightTest, ClassicPanelButtonsSitOnTheBarsEdges) {
  set_style(0);
  // The 640-pixel bar is centred: its left edge at (800 - 640) / 2 = 80.
  const int edges[7] = {410, 447, 484, 521, 558, 595, 631};
  // Seven edges bound six buttons, each as wide as the gap to the next edge. Button 0 runs from 80
  // + 410 = 490 for 37 pixels, button 5 from 675 for 36.
  for (int n = 0; n < 6; ++n) {
    NaviRect r;
    ASSERT_TRUE(resolve(button_step(n), r)) << n;
    expect_rect(r, {80 + edges[n], kH - 46, edges[n + 1] - edges[n], 41}, "button " + std::to_string(n));
  }
  NaviRect r;
  ASSERT_TRUE(resolve(button_step(-2), r));
  expect_rect(r, {80 + 362, kH - 46, 42, 41}, "combat");
  EXPECT_FALSE(resolve(button_step(-1), r)) << "no focus";
  EXPECT_FALSE(resolve(button_step(6), r)) << "no seventh button";
  EXPECT_FALSE(resolve(navi::NaviStep{}, r));
}

TEST_F(SpotlightTest, MovableElementsAreFocusedAsTheHudHighlightsThem) {
  set_style(1);
  // Button n belongs to dialog 102 + n. On the 800-pixel screen button 0 starts at 532 and button
  // 5 at 732, ending at 768.
  for (int n = 0; n < 6; ++n) {
    NaviRect r;
    ASSERT_TRUE(resolve(button_step(n), r)) << n;
    // The window buttons stand in a row from the right; the HUD highlights
    // 36 x 45 of their 40 x 47.
    expect_rect(r, {kW + 40 * n - 268, kH - 50, 36, 45}, "element " + std::to_string(102 + n));
  }
  NaviRect r;
  ASSERT_TRUE(resolve(button_step(-2), r));
  expect_rect(r, {kW - 317, kH - 50, 45, 45}, "combat element");
  ASSERT_TRUE(resolve(ascension_step(), r));
  expect_rect(r, {127, kH - 50, 45, 47}, "ascension element");

  // Dialog 104 is the element of button 2 and 108 the one of ascension. Losing either dimension is
  // enough to lose the focus: one case clears the width, the other the height.
  dialogs->get_dialog(104)->w = 0;
  EXPECT_FALSE(resolve(button_step(2), r)) << "an element of no size";
  dialogs->get_dialog(108)->h = 0;
  EXPECT_FALSE(resolve(ascension_step(), r));
}

TEST_F(SpotlightTest, StylesFourAndFiveNeverFocusAButtonAndAscensionNeedsStyleOne) {
  struct Case {
    int style;
    bool buttons;
    bool ascension;
  };
  // Styles 2 and 3 find their buttons here although this test loads no bar art, so the focus does
  // not depend on the art being present.
  const Case cases[] = {{0, true, false}, {1, true, true}, {2, true, false},
                        {3, true, false}, {4, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    set_style(c.style);
    NaviRect r;
    for (int b : {0, 1, 2, 3, 4, 5, -2}) {
      EXPECT_EQ(resolve(button_step(b), r), c.buttons) << "style " << c.style << " button " << b;
    }
    EXPECT_EQ(resolve(ascension_step(), r), c.ascension) << "style " << c.style;
  }
}

TEST_F(SpotlightTest, TheButtonBarGivesItsOwnRectanglesWhileItsArtIsLoaded) {
  qm::test::BarArtFolder folder;
  qm::test::write_bar_art(folder, true);
  qm::test::FakeBarHost host;
  // The bar keeps a pointer to this local host, so it must be cleared before the test returns. The
  // checks that follow are all EXPECTs, which do not leave the function early and so cannot skip
  // that cleanup.
  qm::hud::set_button_bar_host(&host);
  // The full-size ten-slot bar the art's geometry is written for.
  qm::hud::reset_hotbar_layout();
  qm::hud::hotbar_layout("Tester");
  qm::hud::set_hotbar_small(false);
  qm::hud::set_hotbar_slot_count(10);
  struct Case {
    int style;
    bool bar;
  };
  for (const Case c : {Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false}}) {
    // The host carries a style of its own beside the setting; both are changed together so that
    // they agree.
    host.style = c.style;
    set_style(c.style);
    NaviRect r;
    // Styles 4 and 5 stay without a focus even though the bar's art is loaded and its host is set.
    EXPECT_EQ(resolve(button_step(2), r), c.bar) << c.style;
    if (c.bar) expect_rect(r, {270, 510, 15, 15}, "bar button 2, style " + std::to_string(c.style));
    EXPECT_EQ(resolve(button_step(-2), r), c.bar) << c.style;
    if (c.bar) expect_rect(r, {510, 570, 20, 20}, "bar combat, style " + std::to_string(c.style));
    EXPECT_FALSE(resolve(ascension_step(), r)) << c.style;
  }
  host.style = 2;
  set_style(2);
  // With the bar collapsed the lookup fails outright; it does not fall back to a rectangle used
  // when there is no art.
  qm::hud::set_hotbar_hidden(true);
  NaviRect r;
  EXPECT_FALSE(resolve(button_step(0), r)) << "the collapsed bar hides its buttons";
  EXPECT_FALSE(resolve(button_step(-2), r));
  // The hidden flag, the host and the layout outlive the fixture, so they are restored by hand.
  qm::hud::set_hotbar_hidden(false);
  qm::hud::set_button_bar_host(nullptr);
  qm::hud::reset_hotbar_layout();
}

TEST_F(SpotlightTest, AnNpcMenuRowComesBeforeTheStepsOwnFocus) {
  set_style(0);
  auto* menu = dynamic_cast<DialogBox_NpcActionQuery*>(dialogs->get_dialog(DialogBox_NpcActionQuery::kId));
  ASSERT_NE(menu, nullptr);
  menu->set_rect(120, 60, 110, 60);
  menu->option_count = 3;
  menu->top_offset = 8;
  menu->layout_valid = false;

  // The step asks for button 0 throughout; whenever a menu row is set, the row decides the result
  // alone.
  navi::state().menu_help_row = 1;
  NaviRect r;
  ASSERT_TRUE(resolve(button_step(0), r));
  // Without a layout, rows are 15 pixels high and as wide as the dialog, starting below the top
  // offset: row 1 lies at 60 + 8 + 15 = 83.
  expect_rect(r, {120, 60 + 8 + 15, 110, 15}, "row 1 without a laid-out panel");

  // Once the layout is valid, the option's own rectangle is used and the dialog's position and
  // offset no longer matter.
  menu->layout_valid = true;
  menu->layout.options.resize(3);
  menu->layout.options[1].x = 300;
  menu->layout.options[1].y = 210;
  menu->layout.options[1].width = 160;
  menu->layout.options[1].height = 22;
  ASSERT_TRUE(resolve(button_step(0), r));
  expect_rect(r, {300, 210, 160, 22}, "row 1 of the laid-out panel");

  // Three options make rows 0 to 2 valid, so 3 is the first row past the end.
  navi::state().menu_help_row = 3;
  EXPECT_FALSE(resolve(button_step(0), r)) << "a row past the menu's rows is nothing, not the button";
  navi::state().menu_help_row = -1;
  ASSERT_TRUE(resolve(button_step(0), r)) << "no row: the step's button";
  expect_rect(r, {80 + 410, kH - 46, 37, 41}, "button 0");
}

TEST_F(SpotlightTest, DarkeningCoversExactlyTheScreenMinusTheVisibleHoles) {
  struct Case {
    const char* label;
    std::vector<NaviRect> holes;
  };
  // Each list aims at one way to split the screen wrongly. The off-screen hole at -50,400 shows
  // only x 0 to 69 and y 400 to 599; the two neighbours meet at x 50 and must leave no dark sliver
  // between them; the hole larger than the screen must leave nothing to fill.
  const std::vector<Case> cases = {
      {"no hole", {}},
      {"overlapping, partly off screen and of no width",
       {{100, 100, 200, 150}, {250, 200, 200, 100}, {-50, 400, 120, 300}, {500, 50, 0, 300}}},
      {"nested", {{200, 200, 300, 200}, {250, 250, 50, 50}}},
      {"side by side in one band", {{10, 10, 40, 40}, {50, 10, 40, 40}, {700, 10, 200, 40}}},
      {"wholly off screen", {{-300, 100, 100, 100}, {100, 700, 50, 50}}},
      {"bigger than the screen", {{-10, -10, kW + 20, kH + 20}}},
      {"negative height", {{100, 100, 100, -50}}},
  };
  for (const Case& c : cases) {
    rec->drawn.clear();
    navi::dim_except(*rec, c.holes.data(), static_cast<int>(c.holes.size()));
    expect_dark_outside(rec->of("fill"), c.holes, c.label);
    EXPECT_TRUE(rec->of("frame").empty()) << c.label;
  }
  rec->drawn.clear();
  // A null list with a count of 3 must not be read: it counts as no holes and the whole screen
  // goes dark.
  navi::dim_except(*rec, nullptr, 3);
  expect_dark_outside(rec->of("fill"), {}, "no hole list");
}

TEST_F(SpotlightTest, FramePulsesFrom120To255AndBackEvery1600Ms) {
  struct Case {
    std::int64_t clock;
    int alpha;
  };
  // The alpha climbs by 135 over 800 ms and falls back over the next 800, fractions dropped: at
  // 400 ms it is 120 + 67 = 187, at 799 ms 254. The last case is 1000 full periods plus 800 ms, so
  // it peaks again.
  const Case cases[] = {{0, 120}, {400, 187}, {799, 254}, {800, 255}, {1200, 187}, {1599, 120}, {1600, 120},
                        {100000 * 16 + 800, 255}};
  for (const Case& c : cases) EXPECT_EQ(navi::focus_frame_alpha(c.clock), c.alpha) << c.clock;
  for (std::int64_t t = 0; t < 1600; ++t) {
    const int a = navi::focus_frame_alpha(t);
    ASSERT_GE(a, 120) << t;
    ASSERT_LE(a, 255) << t;
    ASSERT_EQ(a, navi::focus_frame_alpha(t + 1600)) << t;
  }

  // The clock sits at the peak of the pulse, so the frame is drawn at alpha 255. The outline lies
  // one pixel outside the rectangle on every side: 100 becomes 99 and 40 wide becomes 42.
  now = 800;
  navi::draw_focus_frame(*rec, {100, 200, 40, 30});
  ASSERT_EQ(rec->drawn.size(), 1u);
  const Drawn& f = rec->drawn[0];
  EXPECT_EQ(f.kind, "frame");
  EXPECT_EQ(f.x, 99);
  EXPECT_EQ(f.y, 199);
  EXPECT_EQ(f.w, 42);
  EXPECT_EQ(f.h, 32);
  EXPECT_EQ(f.thickness, 2);
  EXPECT_TRUE(same(f.colour, {200, 168, 55, 255}));
}

TEST_F(SpotlightTest, ArrowRowsNarrowDownToATip3To7PixelsAboveTheRectangle) {
  const NaviRect target{300, 200, 41, 20};
  // Half of the odd width 41 is dropped to 20, so the arrow's axis is at x 320.
  const int cx = 300 + 20;
  // Steps of 25 ms sample one whole 900 ms bob in 36 places.
  for (std::int64_t t = 0; t < 900; t += 25) {
    now = 50000 + t;
    rec->drawn.clear();
    navi::draw_focus_arrow(game, target);
    // Both the arrow and this expectation read the same frozen clock, so the wave has the same
    // value in each. At a wave of 4 the base is y 196 and the tip row 193.
    const int ay = target.y - navi::triangle_wave(4, 900);
    const std::vector<Drawn> fills = rec->of("fill");
    // The order matters as well as the count: the light shape is painted after the dark one and
    // narrower, which leaves the dark as its outline.
    ASSERT_EQ(fills.size(), 22u) << "eleven dark rows, a stem, nine light rows, a stem";

    const int dark[11] = {19, 18, 16, 14, 13, 11, 9, 7, 6, 4, 2};
    // `k` runs on through all the parts, so each block starts where the one before it ended.
    std::size_t k = 0;
    for (int i = 0; i < 11; ++i, ++k) {
      const Drawn& row = fills[k];
      EXPECT_EQ(row.w, dark[i]) << i;
      EXPECT_EQ(row.h, 1);
      // Halving drops the fraction: a row of 19 is centred on the axis, while a row of 18 reaches
      // one pixel further to the left than to the right.
      EXPECT_EQ(row.x, cx - row.w / 2) << i;
      EXPECT_EQ(row.y, ay - 13 + i) << i;
      EXPECT_TRUE(same(row.colour, {60, 44, 12, 220}));
    }
    const Drawn& dark_stem = fills[k++];
    EXPECT_EQ(dark_stem.x, cx - 3);
    // The dark stem covers ay - 19 to ay - 13 and so shares its last line with the first row of
    // the head.
    EXPECT_EQ(dark_stem.y, ay - 19);
    EXPECT_EQ(dark_stem.w, 7);
    EXPECT_EQ(dark_stem.h, 7);
    const int light[9] = {15, 14, 12, 10, 9, 7, 5, 4, 2};
    for (int i = 0; i < 9; ++i, ++k) {
      const Drawn& row = fills[k];
      EXPECT_EQ(row.w, light[i]) << i;
      EXPECT_EQ(row.x, cx - row.w / 2) << i;
      EXPECT_EQ(row.y, ay - 12 + i) << i;
      EXPECT_TRUE(same(row.colour, {255, 226, 140, 245}));
    }
    const Drawn& light_stem = fills[k];
    EXPECT_EQ(light_stem.x, cx - 2);
    EXPECT_EQ(light_stem.y, ay - 18);
    EXPECT_EQ(light_stem.w, 5);
    EXPECT_EQ(light_stem.h, 6);

    int lowest = -1000;
    // The lowest fill is the last dark row at ay - 3. With the wave between 0 and 4 the gap to the
    // rectangle is therefore 3 to 7 pixels.
    for (const Drawn& d : fills) lowest = std::max(lowest, d.y);
    EXPECT_GE(target.y - lowest, 3) << t;
    EXPECT_LE(target.y - lowest, 7) << t;
  }
}

TEST_F(SpotlightTest, AnOpenDemoWindowStaysBrightBesideTheFocus) {
  // The rectangle is handed to the drawing call directly, so it need not be that of the step's
  // button: these are the numbers of classic button 0 while the step names button 1.
  const NaviRect focus{490, 554, 37, 41};
  navi::NaviStep step = button_step(1);
  step.demo_open = 2;  // "Inventory"
  IDialogBox* inventory = dialogs->get_dialog(2);
  ASSERT_NE(inventory, nullptr);

  // Closed: only the focus stays bright.
  navi::draw_step_spotlight(game, step, focus);
  expect_dark_outside(dim_fills(*rec), {focus}, "inventory closed");
  ASSERT_EQ(rec->of("frame").size(), 1u);

  dialogs->enable_dialog(2, 0, 0, 0, nullptr);
  ASSERT_TRUE(dialogs->is_enabled(2));
  // The rectangle is set after the window is enabled, so the expected hole does not depend on
  // where opening places it.
  inventory->set_rect(400, 120, 250, 300);
  ASSERT_TRUE(navi::dialog_is_shown(game, 2));
  rec->drawn.clear();
  navi::draw_step_spotlight(game, step, focus);
  expect_dark_outside(dim_fills(*rec), {focus, {400, 120, 250, 300}}, "inventory open");
  const std::vector<Drawn> frames = rec->of("frame");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].x, focus.x - 1) << "the frame goes round the focus, not the window";
  EXPECT_EQ(frames[0].w, focus.w + 2);

  // The window is still enabled but has no width, so it adds no hole and only the focus stays
  // bright.
  inventory->w = 0;
  rec->drawn.clear();
  navi::draw_step_spotlight(game, step, focus);
  expect_dark_outside(dim_fills(*rec), {focus}, "a shown window of no width");
}

TEST_F(SpotlightTest, NoteSpotlightDarkensAroundTheRowCutToTheScreen) {
  struct Case {
    const char* label;
    NaviRect row;
  };
  const Case cases[] = {{"inside", {120, 83, 110, 15}},
                        {"past the bottom right", {720, 590, 200, 30}},
                        {"past the top left", {-40, -5, 100, 15}}};
  for (const Case& c : cases) {
    rec->drawn.clear();
    navi::draw_note_spotlight(game, c.row);
    const std::vector<Drawn> dark = dim_fills(*rec);
    // One rectangular hole needs no more than four fills: above, below, left and right of it.
    EXPECT_LE(dark.size(), 4u) << c.label;
    // Beyond the darkening, the 22 fills of the arrow are the only ones allowed.
    EXPECT_EQ(rec->of("fill").size(), dark.size() + 22u) << c.label;
    expect_dark_outside(dark, {c.row}, c.label);
    const std::vector<Drawn> frames = rec->of("frame");
    ASSERT_EQ(frames.size(), 1u) << c.label;
    // Only the darkening is cut to the screen; the frame keeps the row's full position, so for the
    // row at -40 it starts at -41.
    EXPECT_EQ(frames[0].x, c.row.x - 1) << c.label;
    EXPECT_EQ(frames[0].y, c.row.y - 1) << c.label;
  }
}

TEST_F(SpotlightTest, NothingIsDrawnWithoutARenderer) {
  render::destroy_renderer();
  // The recorder died with the renderer, so the pointer is cleared. The calls below take the game
  // and look the renderer up themselves; getting through them without a crash is the whole check.
  // TearDown then destroys the renderer a second time.
  rec = nullptr;
  navi::draw_focus_arrow(game, {10, 10, 10, 10});
  navi::draw_step_spotlight(game, button_step(0), {10, 10, 10, 10});
  navi::draw_note_spotlight(game, {10, 10, 10, 10});
  SUCCEED();
}

}  // namespace
