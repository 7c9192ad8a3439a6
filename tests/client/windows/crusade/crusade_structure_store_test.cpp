// The war's structure lists as the server sends them in chunks, the guide
// map's refresh requests against a scripted server on 127.0.0.1 with a fake
// clock, the marker under the mouse and the tooltip's text and place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/hud/guide_map.h"
#include "client/ui/hud/minimap_projection.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/crusade/guide_map_crusade_layer.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using Entries = std::vector<CrusadeStructure>;

// Follows the war's structure lists from arrival to tooltip. Chunks gather in a staging area, the
// last one publishes the list under its map's name, and drawing the guide map turns the current
// map's list into visible markers and picks the one under the mouse. The guide map also sends the
// requests for lists, which are read back at the scripted server while a fake clock moves time.
// Tests of the layer alone set the minimap projection by hand and call the layer's drawing
// directly.
CrusadeStructure at(std::uint8_t kind, std::int16_t x, std::int16_t y, std::uint8_t side = 1) {
  return CrusadeStructure{kind, x, y, side};
}

// `first` is the position of the chunk's first entry in the whole transfer; 0 starts a new one.
void chunk(const std::string& map, int first, const Entries& e, bool last) {
  store_crusade_structures(map, first, e.data(), static_cast<int>(e.size()), last);
}

// Gives 0 both for a map without a list and for an empty list; tests that must tell them apart ask
// published() themselves.
std::size_t published_size(const std::string& map) {
  const auto* list = crusade_structure_store().published(map);
  return list != nullptr ? list->size() : 0;
}

class CrusadeStructureStoreTest : public qm::test::GameScreenNoticeTest {
 protected:
  CrusadeStructureStoreTest() {
    // The source reads the member on each call, so a test moves time by adding to `clock`.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    game.renderer = qm::shared::render::get_renderer();
    screen->crusade_active = 1;
    game.map_key = "2ndmiddle";
  }
  // The time source holds `this` and the renderer belongs to a member, so both are let go before
  // the members are destroyed.
  ~CrusadeStructureStoreTest() override {
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
  }
  // Scale 1 with the tile centres shifted so the hover targets fall on whole
  // pixels: ties between markers are then exact.
  static void flat_projection() {
    // The added lift cancels the one taken off a marker of size 10 * 0.85, so a tile's target has
    // the tile's own y. For tile 4: 3.325 + 4.5 - 3.825 = 4.
    const float lift = 0.45f * 10.0f * 0.85f;
    set_minimap_projection({true, 0, 0, 128, 128, 0.0f, lift - 0.5f, 1.0f, 1.0f});
  }
  // The requests for structure lists the server got since the last look.
  std::vector<std::string> list_requests() {
    std::vector<std::string> out;
    // A fixed number of rounds rather than a wait for a message, because several steps expect none
    // to come.
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
    for (const qm::test::Bytes& m : server.received()) {
      // Other traffic is passed over: only the 2642 command whose value at byte 11 is 3 asks for a
      // list, with the map's name starting at byte 23.
      if (m.size() != 69 || qm::shared::net::get_u16(m.data() + 4) != 2642 || m[11] != 3) continue;
      out.emplace_back(reinterpret_cast<const char*>(m.data()) + 23);
    }
    // Emptied so that the next step sees only its own requests.
    server.clear_received();
    return out;
  }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
  qm::test::NetScriptedServer server;
  qm::test::RecordingText text;
  std::int64_t clock = 500000;
};

TEST_F(CrusadeStructureStoreTest, AListInChunksIsPublishedOnceCompleteAtItsLastChunk) {
  // Each chunk starts where the one before ended: 0 with two entries, 2 with one, then 3.
  chunk("2ndmiddle", 0, {at(40, 1, 1), at(41, 2, 2)}, false);
  EXPECT_EQ(crusade_structure_store().published("2ndmiddle"), nullptr);
  chunk("2ndmiddle", 2, {at(42, 3, 3)}, false);
  EXPECT_EQ(crusade_structure_store().published("2ndmiddle"), nullptr);
  chunk("2ndmiddle", 3, {at(40, 4, 4, 2)}, true);
  const auto* list = crusade_structure_store().published("2ndmiddle");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[2].kind, 42);
  EXPECT_EQ((*list)[3].side, 2);

  // A new transfer replaces the list; a first chunk restarts the staging even
  // when the last transfer never ended.
  chunk("2ndmiddle", 0, {at(40, 9, 9), at(40, 8, 8)}, false);
  // This chunk is first and last at once. The two entries staged just before must be gone, leaving
  // one entry and not three.
  chunk("2ndmiddle", 0, {at(41, 7, 7)}, true);
  ASSERT_EQ(published_size("2ndmiddle"), 1u);
  EXPECT_EQ(crusade_structure_store().published("2ndmiddle")->front().x, 7);
}

TEST_F(CrusadeStructureStoreTest, OnlyTheWarsFixedStructuresAreKept) {
  // Kinds on both sides of the kept range are sent, so 39 and 43 test its edges; only 40, 41 and
  // 42 remain.
  chunk("vuzariv", 0, {at(36, 1, 1), at(37, 1, 2), at(38, 1, 3), at(39, 1, 4), at(40, 2, 1),
                       at(41, 2, 2), at(42, 2, 3), at(43, 2, 4), at(0, 3, 3)},
        true);
  const auto* list = crusade_structure_store().published("vuzariv");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  for (const CrusadeStructure& s : *list) EXPECT_TRUE(s.kind >= 40 && s.kind <= 42) << int(s.kind);
  // A last chunk without a map name publishes nothing.
  chunk("", 0, {at(40, 1, 1)}, true);
  EXPECT_EQ(crusade_structure_store().lists.size(), 1u);
}

TEST_F(CrusadeStructureStoreTest, TheStoreStaysBoundedWhateverTheServerSends) {
  // The first chunk alone is over the limit. What does not fit is dropped, and the list is still
  // published at the last chunk.
  Entries many(static_cast<std::size_t>(kCrusadeStoreListLimit) + 50, at(40, 5, 5));
  chunk("big", 0, many, false);
  chunk("big", 350, many, true);
  EXPECT_EQ(published_size("big"), kCrusadeStoreListLimit);

  crusade_structure_store().clear();
  // Names count from 0, so the first map over the limit is the one numbered with the limit itself.
  // It is turned away and the maps already held stay.
  for (std::size_t i = 0; i < kCrusadeStoreMapLimit + 10; ++i) {
    chunk("map" + std::to_string(i), 0, {at(41, 1, 1)}, true);
  }
  EXPECT_EQ(crusade_structure_store().lists.size(), kCrusadeStoreMapLimit);
  EXPECT_EQ(published_size("map" + std::to_string(kCrusadeStoreMapLimit)), 0u);
  // A map already kept still gets its new list.
  chunk("map0", 0, {at(41, 1, 1), at(42, 2, 2)}, true);
  EXPECT_EQ(published_size("map0"), 2u);
}

TEST_F(CrusadeStructureStoreTest, TheWarsEndForgetsEverything) {
  // One published list, one unfinished transfer, a remembered request and a hover: every part
  // checked below holds something before the war ends.
  chunk("2ndmiddle", 0, {at(40, 1, 1)}, true);
  chunk("vuzariv", 0, {at(41, 1, 1)}, false);
  crusade_structure_store().last_requested_map = "2ndmiddle";
  crusade_structure_store().hover.kind = 40;
  // The 0 at byte 6 marks the end of the war; the same notice with 1 there starts one.
  notify_world_events(game, 2964,
                      reader(qm::test::MessageBuilder(0x0FA314D0, 2964).i32(6, 0).i32(10, 0).i32(14, 0).i32(18, 0)));
  EXPECT_TRUE(crusade_structure_store().lists.empty());
  EXPECT_TRUE(crusade_structure_store().staging.empty());
  EXPECT_TRUE(crusade_structure_store().last_requested_map.empty());
  EXPECT_FALSE(guide_map_crusade_hovered());
}

TEST_F(CrusadeStructureStoreTest, TheGuideMapAsksForTheListOnAMapChangeAndEveryTenSeconds) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, 60, 60, 20, 20, 128));
  game.map_index = 3;
  ConfigManager::get().display.zoomMap = false;
  DialogBox_GuideMap map(&game);
  struct Step {
    const char* what;
    std::int64_t advance_ms;
    const char* map_key;
    std::vector<std::string> requests;
  };
  // Each advance counts from the step before: 16 + 9983 = 9999 ms is still too early, and 1 ms
  // more asks again. Going back to the first map after 5 ms also asks, because only the last map
  // requested is remembered, not a time for each map.
  const Step steps[] = {
      {"the first drawing", 0, "2ndmiddle", {"2ndmiddle"}},
      {"the next frame", 16, "2ndmiddle", {}},
      {"9999 ms after the request", 9999 - 16, "2ndmiddle", {}},
      {"10000 ms after it", 1, "2ndmiddle", {"2ndmiddle"}},
      {"another map at once", 5, "vuzariv", {"vuzariv"}},
      {"back again at once", 5, "2ndmiddle", {"2ndmiddle"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock += s.advance_ms;
    game.map_key = s.map_key;
    map.on_draw();
    EXPECT_EQ(list_requests(), s.requests);
  }
  // Without the war the layer asks for nothing.
  screen->crusade_active = 0;
  // Twice the waiting time has passed, so only the missing war can hold the request back.
  clock += 20000;
  map.on_draw();
  EXPECT_TRUE(list_requests().empty());
}

TEST_F(CrusadeStructureStoreTest, TheGuideMapHoversTheMarkerUnderTheMouse) {
  ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, 60, 60, 20, 20, 128));
  game.map_index = 3;
  ConfigManager::get().display.zoomMap = false;
  chunk("2ndmiddle", 0, {at(42, 40, 30, 2), at(40, 90, 90, 1)}, true);
  DialogBox_GuideMap map(&game);
  // The first drawing sets the projection that the mouse position is worked out from; the hover
  // itself is found by the second.
  map.on_draw();
  const MinimapProjection& p = minimap_projection();
  ASSERT_TRUE(p.shown);
  // The mana stone's hover target: its tile centre, lifted by 0.45 of its size.
  const int mx = static_cast<int>(p.base_x + 40.5f * p.scale_x);
  const int my = static_cast<int>(p.base_y + 30.5f * p.scale_y - 3.0f);
  qm::shared::render::get_input()->feed_mouse_position(mx, my);
  map.on_draw();
  EXPECT_TRUE(guide_map_crusade_hovered());
  EXPECT_EQ(crusade_structure_store().hover.kind, 42);
  EXPECT_EQ(crusade_structure_store().hover.side, 2);
  EXPECT_EQ(crusade_structure_store().visible.size(), 2u);
  // The window draws the marker's tooltip; the map lies at the screen's top,
  // so below the marker.
  const qm::test::RecordedText* title = text.last("Mana Stone");
  ASSERT_NE(title, nullptr);
  const CrusadeMarkerHover& hover = crusade_structure_store().hover;
  // The box goes above the marker only if its top, 24 above the anchor, is at 2 or lower on the
  // screen. Here it is not, so the box starts 4 below the anchor and the title 3 further down.
  ASSERT_LT(hover.anchor_y - 24.0f, 2.0f);
  EXPECT_EQ(title->y, static_cast<int>(std::lround(hover.anchor_y + 4.0f + 3.0f)));
  EXPECT_EQ(title->size, 7);
  const qm::test::RecordedText* line = text.last("Build Mana Collectors within 5 tiles");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colour.b, 0xFF) << "in the Zazuvi colour";
  EXPECT_EQ(line->colour.g, 0xB6);
  text.clear();
  // Off the map window nothing is hovered.
  qm::shared::render::get_input()->feed_mouse_position(10, 300);
  map.on_draw();
  EXPECT_FALSE(guide_map_crusade_hovered());
  EXPECT_EQ(text.last("Mana Stone"), nullptr);
}

TEST_F(CrusadeStructureStoreTest, HoverPicksTheNearestMarkerAndTheHigherOfTwoEquallyNear) {
  struct Case {
    const char* what;
    Entries list;
    int mouse_x, mouse_y;
    int kind;  // 0: none
    int side;
  };
  // In the first row both targets are 1.5 pixels across and 1 up or down from the mouse, an exact
  // tie that the marker higher on the map wins although it is listed second. Tile 130 lies outside
  // the 128-tile view, so it is not hovered even with the mouse on it. The generator is caught
  // from about 4.5 pixels away.
  const Case cases[] = {
      {"equally near: the higher one, whatever the list order", {at(40, 101, 4, 2), at(40, 98, 2, 1)},
       100, 3, 40, 1},
      {"the nearer one", {at(40, 101, 4, 2), at(41, 98, 2, 1)}, 101, 4, 40, 2},
      {"too far from both", {at(40, 101, 4, 2), at(40, 98, 2, 1)}, 100, 20, 0, 0},
      {"off the minimap", {at(40, 130, 4, 2)}, 130, 4, 0, 0},
      {"a generator's wider reach", {at(41, 50, 50, 2)}, 55, 50, 41, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row's list replaces the one before, under the same name as the game's current map,
    // which is where the layer looks.
    chunk("2ndmiddle", 0, c.list, true);
    flat_projection();
    draw_guide_map_crusade_layer(game, c.mouse_x, c.mouse_y);
    EXPECT_EQ(crusade_structure_store().hover.kind, c.kind);
    EXPECT_EQ(crusade_structure_store().hover.side, c.side);
  }
}

TEST_F(CrusadeStructureStoreTest, VisibleMarkersAreSortedDownwardsAndOffViewOnesSkipped) {
  chunk("2ndmiddle", 0, {at(40, 10, 90), at(41, 20, 10), at(42, 200, 10), at(40, 30, 50)}, true);
  flat_projection();
  // The mouse is kept far outside, since only the order matters here. The marker at x 200 is
  // beyond the 128 tiles shown and drops out.
  draw_guide_map_crusade_layer(game, -50, -50);
  const auto& visible = crusade_structure_store().visible;
  ASSERT_EQ(visible.size(), 3u);
  EXPECT_EQ(visible[0].structure.y, 10);
  EXPECT_EQ(visible[1].structure.y, 50);
  EXPECT_EQ(visible[2].structure.y, 90);
}

TEST_F(CrusadeStructureStoreTest, TooltipTextsByKindAndSide) {
  // The 3 and 4 are the charges of sides 1 and 2. The 0 after them is the charge needed, and the
  // texts then fall back to 10.
  CrusadeHud::update(crusade_hud_state(), 60, 8, 8, 3, 4, 0, 0, 0, 0, 0);
  struct Case {
    int kind, side;
    const char* title;
    const char* line;
  };
  // A side other than 1 or 2 has no city name, yet the dot stays in front of the text, and its
  // charge reads 0. The escaped bytes are the middle dot in UTF-8.
  const Case cases[] = {
      {40, 1, "Energy Shield Generator", "Vuzariv \xC2\xB7 Shields within 10 tiles"},
      {40, 3, "Energy Shield Generator", " \xC2\xB7 Shields within 10 tiles"},
      {41, 1, "Grand Magic Generator", "Vuzariv \xC2\xB7 Charge 3/10"},
      {41, 2, "Grand Magic Generator", "Zazuvi \xC2\xB7 Charge 4/10"},
      {41, 0, "Grand Magic Generator", " \xC2\xB7 Charge 0/10"},
      {41, 3, "Grand Magic Generator", " \xC2\xB7 Charge 0/10"},
      {42, 2, "Mana Stone", "Build Mana Collectors within 5 tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.side));
    const CrusadeTooltipText t = crusade_tooltip_text(c.kind, c.side);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.line, c.line);
  }
  // With the needed charge now given as 12, the text uses it in place of the fallback.
  CrusadeHud::update(crusade_hud_state(), 60, 8, 8, 3, 4, 12, 0, 0, 0, 0);
  EXPECT_EQ(crusade_tooltip_text(41, 0).line, " \xC2\xB7 Charge 0/12");
}

TEST_F(CrusadeStructureStoreTest, TheTooltipStaysOnScreen) {
  struct Case {
    const char* what;
    float anchor_x, anchor_y;
    float x, y;
  };
  // The box is 100 wide on a screen of 800, so x is the anchor less 50, held between 4 and 696.
  // Its top is the anchor less 24: an anchor of 26 gives 2 and stays above, while 25 gives 1 and
  // moves the box to 25 + 4 = 29.
  const Case cases[] = {
      {"in the open: centred above", 400, 300, 350, 276},
      {"near the left edge: 4 px inside", 10, 300, 4, 276},
      {"near the right edge: 4 px inside", 795, 300, 696, 276},
      {"near the top: below the marker", 400, 25, 350, 29},
      {"exactly at 2: still above", 400, 26, 350, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CrusadeTooltipBox box = crusade_tooltip_box(c.anchor_x, c.anchor_y, 100, 800);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
  }
}

}  // namespace
