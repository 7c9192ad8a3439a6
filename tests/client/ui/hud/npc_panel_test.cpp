// The NPC panel with a recording renderer and measurer (6 pixels a byte): the
// grid it lays out, where it stands, its slide-in, the rectangles it hands
// back, its icons and the portrait paths it builds from server names.
#include "client/ui/hud/npc_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

using Labels = std::vector<std::string>;
// Must agree with the width the recording measurer gives one byte, or the expected widths below
// are all off.
constexpr int kChar = 6;

// Counts bytes, not letters: "Recovery Items" has 14, so it is 84 pixels wide.
int width_of(const std::string& s) { return kChar * static_cast<int>(s.size()); }

// Gives the panel a recorded renderer, recorded text, a settable clock and an empty working
// folder, so geometry and image paths can be checked without a window or real art.
class NpcPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    qm::shared::set_time_ms_source([this] { return now; });
    // The portrait cache is shared by the whole process. It is emptied before and after each test
    // so that answers found in one folder don't carry over to another.
    clear_npc_portrait_cache();
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    clear_npc_portrait_cache();
  }
  // The content is not a real image; these tests need only that the file exists.
  void put_file(const std::string& logical) {
    const std::filesystem::path path = qm::shared::data::resolve_data_path(logical);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "png";
  }
  // Finds draws by the start of their recorded name. The record grows over the whole test, so the
  // count covers all frames drawn so far.
  std::vector<std::string> images(const std::string& path) const {
    return record->names_starting("renderer.draw_image " + path);
  }
  // Formats a position the way the record prints it, with %g's six significant digits: 107.868422
  // becomes 107.868. The spaces on both sides stop 5,2.5 from matching inside 15,2.55.
  static std::string at(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, " %g,%g ", x, y);
    return text;
  }

  std::int64_t now = 10000;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  // Takes the record, so it must be declared after it.
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingText text;
  qm::test::TempDir folder;
  // Declared after folder, so the old working directory is restored before the folder is removed.
  qm::test::ScopedWorkingDir cwd{folder.path()};
};

TEST_F(NpcPanel, GridShapeByOptionCount) {
  struct Case {
    std::size_t options;
    int columns, rows;
  };
  // Four options make a 2 by 2 square instead of 3 + 1; from five on there are three columns, and
  // rows round up, so 7 options need 3 rows.
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 2, 2}, {5, 3, 2}, {6, 3, 2}, {7, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const NpcPanelMetrics m = measure_npc_panel("Npc", Labels(c.options, "Talk"));
    EXPECT_EQ(m.columns, c.columns);
    // Rows are 23 apart: an 18-pixel cell and a 5-pixel gap, with no gap after the last. Three
    // rows give 3 * 23 - 5 = 64, while no rows give -5, which the heading block makes up for in
    // the body height.
    EXPECT_EQ(m.grid_height, c.rows * 23 - 5);
    // The grid plus its 29-pixel heading block: three rows give 64 + 29 = 93 and a total of 138.
    // With no options the result is 24.
    EXPECT_EQ(m.body_height, std::max(24, c.rows * 23 + 24));
    EXPECT_EQ(m.total_height, m.body_height + 45);
    EXPECT_EQ(m.portrait, 0);
    EXPECT_EQ(m.text_x, 10);
    EXPECT_EQ(m.heading_block, 29);
  }
}

// The panel takes the widest of three things: greeting + 20, grid + 20 and title + 168. "Buy"
// alone would need 18 + 30 = 48, so its column is raised to 62.
TEST_F(NpcPanel, ColumnAndPanelWidths) {
  // The widest label + 30, never under 62.
  EXPECT_EQ(measure_npc_panel("Npc", {"Buy"}).column_width, 62);
  EXPECT_EQ(measure_npc_panel("Npc", {"Buy", "Recovery Items"}).column_width, width_of("Recovery Items") + 30);
  // The greeting is wider than a grid of two narrow columns.
  const NpcPanelMetrics narrow = measure_npc_panel("Npc", Labels(4, "Talk"));
  // The greeting's 29 bytes make 174 + 20 = 194, against 2 * 62 + 5 + 20 = 149 for the grid and 18
  // + 168 = 186 for the title.
  EXPECT_EQ(narrow.width, width_of("How can I help you, traveler?") + 20);
  // Three wide columns outgrow the greeting.
  const NpcPanelMetrics wide = measure_npc_panel("Npc", Labels(3, "Recovery Items"));
  // Each column is 84 + 30 = 114, so the panel is 3 * 119 - 5 + 20 = 372.
  EXPECT_EQ(wide.width, 3 * (width_of("Recovery Items") + 30 + 5) - 5 + 20);
  // A long name widens the panel to its title + 168.
  const std::string name(60, 'a');
  EXPECT_EQ(measure_npc_panel(name, {"Talk"}).width, width_of(name) + 168);
}

TEST_F(NpcPanel, WantedBoardHasItsOwnGreeting) {
  EXPECT_STREQ(npc_panel_greeting("Wanted Board"), "Outlaws and open bounties are posted here.");
  EXPECT_STREQ(npc_panel_greeting(""), "How can I help you, traveler?");
  // The name is compared with its case, so a small b gets the ordinary greeting.
  EXPECT_STREQ(npc_panel_greeting("Wanted board"), "How can I help you, traveler?");
  draw_npc_interaction_panel(qm::shared::render::get_renderer(), 10, 10, "Wanted Board", {"Cancel"}, 0, 0);
  EXPECT_NE(text.last("Outlaws and open bounties are posted here."), nullptr);
  // The greeting wins here: 42 bytes give 252 + 20 = 272, while the title, measured in capitals,
  // gives 72 + 168 = 240.
  EXPECT_EQ(measure_npc_panel("Wanted Board", {"Cancel"}).width,
            std::max(width_of("Outlaws and open bounties are posted here.") + 20, width_of("WANTED BOARD") + 168));
}

TEST_F(NpcPanel, AnEmptyListStillDrawsTheGreetingAndHeading) {
  const NpcPanelHits hits =
      draw_npc_interaction_panel(qm::shared::render::get_renderer(), 20, 30, "Npc", {}, 0, 0);
  EXPECT_TRUE(hits.options.empty());
  EXPECT_EQ(hits.panel.height, 24 + 45);
  EXPECT_NE(text.last("How can I help you, traveler?"), nullptr);
  EXPECT_NE(text.last("OPTIONS"), nullptr);
  EXPECT_EQ(images("sprites/effects/hrui_tab_line.png").size(), 1u);
}

// The panel is centred on the anchor and then pushed back inside the screen.
TEST_F(NpcPanel, StaysOnScreenNearEveryEdge) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const Labels labels(5, "Talk");
  const NpcPanelMetrics m = measure_npc_panel("Npc", labels);
  struct Case {
    int ax, ay, x, y;
  };
  // Five "Talk" options make a panel 216 by 115, so the anchor 400, 300 puts it at 292, 243.
  // Halves are rounded down. The other anchors would cross an edge on both axes and end flush with
  // it.
  const Case cases[] = {
      {400, 300, 400 - m.width / 2, 300 - m.total_height / 2},
      {screen.logical_width - 3, screen.logical_height - 3, screen.logical_width - m.width,
       screen.logical_height - m.total_height},
      {2, 2, 0, 0},
      {-500, 5000, 0, screen.logical_height - m.total_height},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ax) + "," + std::to_string(c.ay));
    const NpcPanelPosition p = npc_panel_layout("Npc", labels, c.ax, c.ay);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.width, m.width);
    EXPECT_EQ(p.total_height, m.total_height);
  }
  // Wider than the screen: at its left edge.
  const std::string name(static_cast<std::size_t>(screen.logical_width / kChar + 5), 'n');
  // The name alone is wider than the screen, so the right-hand limit is negative. The left limit
  // has to win, or the panel would start off screen.
  EXPECT_EQ(npc_panel_layout(name, labels, 400, 300).x, 0);
}

TEST_F(NpcPanel, SlidesUpForItsFirst180Milliseconds) {
  const std::uint32_t opened = 10000;
  struct Case {
    std::int64_t elapsed;
    int low;
  };
  // The drop shrinks fast at first: half way through, 8 pixels are already down to 1, where an
  // even slide would have 4. A clock 20 ms before the opening counts as the start and gives the
  // full 8.
  const Case cases[] = {{0, 8}, {90, 1}, {179, 0}, {180, 0}, {5000, 0}, {-20, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    now = opened + c.elapsed;
    const NpcPanelHits hits =
        draw_npc_interaction_panel(qm::shared::render::get_renderer(), 100, 200, "Npc", Labels(4, "Talk"), opened, 0);
    // Opened at 0, this panel is long past its slide, so it serves as the resting position. A null
    // renderer still yields the rectangles.
    const NpcPanelHits rested = draw_npc_interaction_panel(nullptr, 100, 200, "Npc", Labels(4, "Talk"), 0, 0);
    // The panel's own rectangle stays put during the slide; the close button and the options move
    // with the drawing, so clicks land on what is seen.
    EXPECT_EQ(hits.panel.y, 200);
    EXPECT_EQ(hits.close.y, rested.close.y + c.low);
    ASSERT_EQ(hits.options.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(hits.options[i].y, rested.options[i].y + c.low);
  }
  EXPECT_EQ(npc_panel_slide_offset(90), 1);
}

// Cells fill row by row. With five labels the columns are 114 wide, so the second cell starts at
// 50 + 10 + 119 = 179, and the fourth starts the second row.
TEST_F(NpcPanel, OptionCellsFollowTheGrid) {
  const Labels labels = {"Buy Item", "Sell Item", "Rest", "Recovery Items", "Cancel"};
  const NpcPanelMetrics m = measure_npc_panel("Npc", labels);
  const NpcPanelHits hits = draw_npc_interaction_panel(nullptr, 50, 60, "Npc", labels, 0, 0);
  ASSERT_EQ(hits.options.size(), labels.size());
  EXPECT_EQ(hits.panel.x, 50);
  EXPECT_EQ(hits.panel.width, m.width);
  EXPECT_EQ(hits.panel.height, m.total_height);
  // Centres heading and grid in the body, which begins 36 below the panel's top. Here body 70,
  // grid 41 and heading 29 leave nothing to share, so gy is 96 and the rows stand at 125 and 148.
  const int gy = 60 + 36 + (m.body_height - m.grid_height - 29) / 2;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i);
    const int c = static_cast<int>(i % 3);
    const int r = static_cast<int>(i / 3);
    EXPECT_EQ(hits.options[i].x, 50 + m.text_x + (m.column_width + 5) * c);
    EXPECT_EQ(hits.options[i].y, gy + 29 + 23 * r);
    EXPECT_EQ(hits.options[i].width, m.column_width);
    EXPECT_EQ(hits.options[i].height, 18);
  }
}

// The disabled mask has 32 bits, one per option from bit 0. Options from 32 on have no bit and
// must be drawn as enabled, without shifting a 32-bit value by 32 or more, which C++ leaves
// undefined.
TEST_F(NpcPanel, DisabledOptionsShowFaintIconsButNeverPast31) {
  const Labels labels(36, "Talk");
  const NpcPanelHits hits =
      draw_npc_interaction_panel(qm::shared::render::get_renderer(), 0, 0, "Npc", labels, 0, 0xFFFFFFFFu);
  const std::vector<std::string> icons = images("sprites/effects/npci_talk.png");
  ASSERT_EQ(icons.size(), labels.size());
  // The first option, the last with a bit, the first without one and the last of all.
  for (std::size_t i : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{35}}) {
    SCOPED_TRACE(i);
    const auto& cell = hits.options[i];
    EXPECT_NE(icons[i].find(at(static_cast<float>(cell.x + 5), static_cast<float>(cell.y) + 2.5f)), std::string::npos)
        << icons[i];
    const std::string alpha = i < 32 ? " a90" : " a255";
    // Compares the end of the recorded call, where the alpha stands: 90 for a disabled option, 255
    // for an enabled one.
    EXPECT_EQ(icons[i].substr(icons[i].size() - alpha.size()), alpha) << icons[i];
  }
}

TEST_F(NpcPanel, IconTableAndUnknownLabels) {
  EXPECT_EQ(npc_option_icon_table().size(), 31u);
  struct Case {
    const char* label;
    const char* icon;
  };
  // An empty or unknown label falls back to the talk icon, so an option is not left without one.
  const Case cases[] = {{"Withdraw", "chest"}, {"Buy Mounts", "horseshoe"}, {"Repair All", "anvil"},
                        {"Bounty Board", "coins"}, {"Search Wanted", "search"}, {"Cancel", "close"},
                        {"talk", "talk"}, {"", "talk"}, {"Something Else", "talk"}};
  for (const Case& c : cases) EXPECT_STREQ(npc_option_icon(c.label), c.icon) << c.label;
  EXPECT_EQ(npc_option_icon_path("Rest"), "sprites/effects/npci_moon.png");
}

TEST_F(NpcPanel, PortraitPathOnlyWhenTheFileExistsAskedOncePerName) {
  // Letters become lower case, and the space and the apostrophe each become an underscore.
  EXPECT_EQ(npc_portrait_file("Old Tom's"), "sprites/effects/npcp_old_tom_s.png");
  EXPECT_EQ(npc_portrait_path("Old Tom's"), "");
  put_file("sprites/effects/npcp_old_tom_s.png");
  // The first answer is kept: the disk is not asked again.
  EXPECT_EQ(npc_portrait_path("Old Tom's"), "");
  // A missing file is remembered as well as a found one, so a portrait added while running appears
  // only after the cache is cleared.
  clear_npc_portrait_cache();
  EXPECT_EQ(npc_portrait_path("Old Tom's"), "sprites/effects/npcp_old_tom_s.png");
  std::filesystem::remove(qm::shared::data::resolve_data_path("sprites/effects/npcp_old_tom_s.png"));
  // A found path is kept too, even though the file has just been removed.
  EXPECT_EQ(npc_portrait_path("Old Tom's"), "sprites/effects/npcp_old_tom_s.png");
  // An empty name never has one, even when "npcp_.png" is there.
  put_file("sprites/effects/npcp_.png");
  EXPECT_EQ(npc_portrait_path(""), "");
}

TEST_F(NpcPanel, PortraitWidensThePanelAndSitsInItsRing) {
  put_file("sprites/effects/npcp_old_tom_s.png");
  const Labels labels(2, "Talk");
  const NpcPanelMetrics m = measure_npc_panel("Old Tom's", labels);
  EXPECT_EQ(m.portrait, 54);
  // The portrait and a 12-pixel gap push the text 66 to the right of its usual 10.
  EXPECT_EQ(m.text_x, 54 + 12 + 10);
  // One row of options needs only 47, so the portrait's 54 sets the body height.
  EXPECT_EQ(m.body_height, 54);
  // The greeting wins with 174 + 66 + 20 = 260 over the title's 54 + 168 = 222.
  EXPECT_EQ(m.width, std::max(width_of("How can I help you, traveler?") + 66 + 20, width_of("OLD TOM'S") + 168));
  now = 50000;
  draw_npc_interaction_panel(qm::shared::render::get_renderer(), 100, 100, "Old Tom's", labels, 0, 0);
  // The portrait's centre: panel edge, 10 of margin and half of 54, which is 137 across and, below
  // the 36 above the body, 163 down.
  const float cx = 100 + 10 + 27;
  const float cy = 100 + 36 + 27;
  const std::vector<std::string> portrait = images("sprites/effects/npcp_old_tom_s.png");
  const std::vector<std::string> ring = images("sprites/effects/npcp_ring.png");
  ASSERT_EQ(portrait.size(), 1u);
  ASSERT_EQ(ring.size(), 1u);
  // Portrait and ring share one corner, 107.868, 133.868, so the two images line up. It lies
  // outside the 54-pixel slot, whose corner is at 110, 136.
  EXPECT_NE(portrait[0].find(at(cx - 29.131578f, cy - 29.131578f)), std::string::npos) << portrait[0];
  EXPECT_NE(portrait[0].find("src 0,0 164x164 a255"), std::string::npos) << portrait[0];
  EXPECT_NE(ring[0].find(at(cx - 29.131578f, cy - 29.131578f)), std::string::npos) << ring[0];
  EXPECT_NE(ring[0].find(" a90"), std::string::npos) << ring[0];
  // No portrait: no ring.
  const std::size_t before = images("sprites/effects/npcp_ring.png").size();
  draw_npc_interaction_panel(qm::shared::render::get_renderer(), 100, 100, "Nobody", labels, 0, 0);
  // Compared with the earlier count, as the record still holds the ring of the first draw.
  EXPECT_EQ(images("sprites/effects/npcp_ring.png").size(), before);
}

TEST_F(NpcPanel, ServerNamesMakeSafePathsAndABoundedCache) {
  // After the fixed prefix a name may add only small letters, digits and underscores, so no slash,
  // dot or drive letter from a server name reaches the path.
  const std::regex safe("sprites/effects/npcp_[a-z0-9_]*\\.png");
  // The length 3 is given by hand because a plain literal would end at the zero byte.
  const std::string names[] = {"../../etc/passwd", std::string("a\0b", 3), "\xFF\xFE\x80 \xE3\x81\x82",
                               "C:\\Windows", "%s%n", std::string(5000, '/')};
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(npc_portrait_file(name), safe)) << npc_portrait_file(name);
    EXPECT_EQ(npc_portrait_path(name), "");
    // Nothing is compared here; measuring such names, and an empty label, just has to return.
    measure_npc_panel(name, {name, ""});
  }
  // 3000 different names, none with a file, show that remembered misses count towards the cache
  // limit too.
  for (int i = 0; i < 3000; ++i) npc_portrait_path("npc " + std::to_string(i));
  EXPECT_LE(npc_portrait_cache_size(), kNpcPortraitCacheLimit);
}

}  // namespace
