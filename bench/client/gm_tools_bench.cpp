// The game-master tools, each beside a plain way of doing the same work; one
// run prints every pair. The Create Items list filtered again for each
// keystroke over a full catalogue of 7,000 items, beside a filter that
// lower-cases every name each time. One frame of the tester menu on its
// Players tab with 2,000 players listed, beside the same frame with 20: only
// the rows in view are drawn, so the two should cost nearly the same. Its
// text goes to the recording text back-end (fixed widths) and its shapes to a
// renderer that keeps nothing, so the figure is the window's own work. The
// map canvas' blocked buffers rebuilt from a full 752 x 752 map, beside
// clearing the same two buffers with memset, and its look over the still map
// that now stands between changes. One
// frame of the Map tab with 100 spots (boxes, polygons, paths, each with its
// monster) and 200 door tiles on the canvas, beside the same map empty, its
// text and figures kept by nothing (and, apart, recorded as the Players
// frame's text is). A
// rectangle over a whole 752 x 752 map painted and cut into batches, beside
// cutting it with a queue that erases each batch from its front, and the
// cost a tile of strokes of 10 and of 200,000 tiles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/ui/discarding_renderer.h"
#include "bench/ui/discarding_sheet.h"
#include "bench/ui/discarding_text.h"
#include "client/core/loading/sprite_keys.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_filter.h"
#include "client/gm/tester_menu/item_selection.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "tests/client/ui/hud/hud_test_support.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

constexpr int kItems = 7000;

struct Family {
  const char* name;
  std::int16_t effect;
  std::uint8_t position;
};

// Every id from 1 up holds an item, named the way the server's tables name
// them: a word, a kind and often a "+n" or a gender mark.
std::vector<tester_menu::catalog_item> full_catalog() {
  const char* words[] = {"Iron",   "Steel", "Ancient", "Blessed", "Dark",   "Elven", "Giant",
                         "Royal",  "Knight's", "Demon", "Crystal", "Hunter's", "Storm", "Bone"};
  const Family families[] = {{"Long Sword", 1, 8},   {"Battle Axe", 1, 9},  {"Bow", 24, 9},
                             {"Plate Mail", 2, 2},   {"Helm", 2, 1},        {"Cape", 2, 12},
                             {"Robe", 2, 13},        {"Hood", 2, 1},        {"Wand", 13, 8},
                             {"Ring", 2, 10},        {"Necklace", 2, 6},    {"Potion", 0, 0},
                             {"Boots", 2, 5},        {"Shield", 2, 7},      {"Leggings", 2, 4},
                             {"Dagger", 19, 8},      {"Hammer", 20, 9},     {"Scroll", 0, 0}};
  std::vector<std::unique_ptr<CItem>> table(kItems + 1);
  for (int id = 1; id <= kItems; ++id) {
    auto d = std::make_unique<CItem>();
    const Family& f = families[id % std::size(families)];
    std::string name = std::string(words[(id / 7) % std::size(words)]) + " " + f.name;
    if (id % 3 == 0) name += " +" + std::to_string(id % 16);
    if (id % 11 == 0) name += " (M)";
    if (id % 13 == 0) name += " (W)";
    d->id = static_cast<std::int16_t>(id);
    d->name = name;
    d->effect_type = f.effect;
    d->equip_position = f.position;
    d->display_id = 1;
    table[static_cast<std::size_t>(id)] = std::move(d);
  }
  return tester_menu::make_catalog_entries([&table](int id) -> const CItem* {
    return id >= 1 && id <= kItems ? table[static_cast<std::size_t>(id)].get() : nullptr;
  });
}

const std::vector<tester_menu::catalog_item>& catalog() {
  static const std::vector<tester_menu::catalog_item> entries = full_catalog();
  return entries;
}

// What the search box holds after each keystroke: words typed and taken back
// letter by letter, ids, mixed case. Neighbours always differ, the last and
// the first too, so every keystroke filters.
std::vector<std::string> keystrokes() {
  std::vector<std::string> out;
  for (const std::string word : {"Sword", "plate mail", "12", "robe +", "HeLm", "4711", "ring"}) {
    for (std::size_t n = 1; n <= word.size(); ++n) out.push_back(word.substr(0, n));
    for (std::size_t n = word.size() - 1; n >= 1; --n) out.push_back(word.substr(0, n));
    out.push_back("");
  }
  return out;
}

// The same rule with every name lowered again for each keystroke.
void filter_lowering_names(const std::vector<tester_menu::catalog_item>& entries,
                           const std::string& search, std::vector<std::int32_t>& positions) {
  positions.clear();
  const std::string s = to_lower_copy(search);
  std::int32_t n = -1;
  if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 6) {
    n = std::stoi(s);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const tester_menu::catalog_item& e = entries[i];
    if (!s.empty() && e.id != n && to_lower_copy(e.name).find(s) == std::string::npos) continue;
    positions.push_back(static_cast<std::int32_t>(i));
  }
}

void BM_RefilterPerKeystroke(benchmark::State& state) {
  const auto& entries = catalog();
  const auto typed = keystrokes();
  tester_menu::items_tab_state items;
  std::string key = "?";
  std::size_t k = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    items.item_search = typed[k];
    k = (k + 1) % typed.size();
    benchmark::DoNotOptimize(tester_menu::refilter_items(entries, items, key));
    kept += items.filtered_items.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
  state.counters["kept_per_keystroke"] =
      static_cast<double>(kept) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_LowerCaseEveryNamePerKeystroke(benchmark::State& state) {
  const auto& entries = catalog();
  const auto typed = keystrokes();
  std::vector<std::int32_t> positions;
  std::size_t k = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    filter_lowering_names(entries, typed[k], positions);
    k = (k + 1) % typed.size();
    benchmark::DoNotOptimize(positions.data());
    kept += positions.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
  state.counters["kept_per_keystroke"] =
      static_cast<double>(kept) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// The Players tab.

constexpr int kFewPlayers = 20;
constexpr int kManyPlayers = 2000;

// Clips go nowhere too: the recording renderer would keep each.
class NullRenderer : public qm::bench::DiscardingPictureRenderer {
 public:
  std::int32_t push_scissor(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    sink += x + y + w + h;
    return 0;
  }
  void pop_scissor() override {}
};

// Names as players pick them: syllables, a number now and then, a lower-case
// start now and then, at most the ten bytes the list carries.
std::string player_name(int i) {
  const char* const heads[] = {"Ar", "Bel", "Cor", "Dra", "El", "Fen", "Gor", "Hal", "Ire", "Jor", "Kael", "Lu"};
  const char* const tails[] = {"ric", "wyn", "dan", "mir", "ok", "vald", "is", "thas", "en", "ia"};
  std::string name = std::string(heads[i % 12]) + tails[(i / 12) % 10];
  if (i % 3 == 0) name += std::to_string(i % 1000);
  if (i % 7 == 0) name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name.substr(0, 10);
}

// Reply 21 as the server sends it: a 14-byte head, then 84 bytes a player.
// Long map names and guilds make the second line and the pills cut.
qm::test::MessageBuilder player_list_reply(int count) {
  const char* const maps[] = {"aresden", "elvine", "middleland", "huntzone1", "dungeon2", "arena"};
  const char* const guilds[] = {"", "Iron Wolves", "Night Watch of Vale", "", "Red Hand"};
  qm::test::MessageBuilder m(gm_message::kReplyId, 21);
  m.u8(6, 0).u8(7, 0).u16(8, static_cast<std::uint16_t>(count)).u32(10, 0);
  for (int k = 0; k < count; ++k) {
    const std::size_t at = 14 + 84 * static_cast<std::size_t>(k);
    std::uint8_t flags = 0;
    if (k % 17 == 0) flags |= tester_menu::kPlayerGameMaster;
    if (k % 5 == 0) flags |= tester_menu::kPlayerMuted;
    if (k % 23 == 0) flags |= tester_menu::kPlayerBanned;
    m.text(at, player_name(k), 11).u8(at + 11, static_cast<std::uint8_t>(k % 3));
    m.i16(at + 12, static_cast<std::int16_t>(1 + (k * 37) % 180)).text(at + 14, maps[k % 6], 11);
    m.u8(at + 25, flags).i16(at + 26, static_cast<std::int16_t>(k % 300));
    m.i16(at + 28, static_cast<std::int16_t>((k * 7) % 300)).text(at + 30, guilds[k % 5], 21);
    m.i32(at + 52, (flags & tester_menu::kPlayerMuted) != 0 ? 60 + k * 13 : 0);
    m.i32(at + 56, (flags & tester_menu::kPlayerBanned) != 0 ? (k % 2 == 0 ? -1 : 90'000) : 0);
    m.text(at + 60, "acct_" + player_name(k * 31 + 5), 21);
  }
  m.length(14 + 84 * static_cast<std::size_t>(count));
  return m;
}

// The window open on its Players tab with the list in and a player picked.
struct PlayersScene {
  qm::test::HudFixture hud;
  qm::test::RecordingText texts;
  DialogBox_TesterMenu* window = nullptr;

  explicit PlayersScene(int count) {
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.player.is_game_master = 1;
    hud.player.level = 42;
    hud.manager.create_all();
    hud.manager.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    window = dynamic_cast<DialogBox_TesterMenu*>(hud.manager.get_dialog(dialog_id::kTesterMenu));
    if (window == nullptr) return;
    window->select_tab(tester_menu::kPlayersTab);
    const qm::test::MessageBuilder m = player_list_reply(count);
    window->apply_player_list(m.data(), m.size());
    // Most names hold an "r", so at either size the search keeps more rows
    // than the view shows.
    window->players.player_search = "r";
    const auto& list = window->players.player_list;
    // Far down the list, as a game master picks a player after scrolling.
    if (!list.empty()) window->select_player(list[list.size() * 3 / 4].name);
  }
  ~PlayersScene() {
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
};

void players_frame(benchmark::State& state, int count) {
  PlayersScene scene(count);
  if (scene.window == nullptr || scene.window->players.player_list.empty()) {
    state.SkipWithError("no tester menu");
    return;
  }
  DialogBox_TesterMenu& w = *scene.window;
  auto* input = qm::shared::render::get_input();
  // The pointer rests on the third row, as it does while a game master reads.
  const int mx = w.x + 12 + 60;
  const int my = w.y + 64 + 41 + 27 * 2 + 13;
  for (auto _ : state) {
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    w.on_draw();
    scene.texts.draws.clear();
    benchmark::DoNotOptimize(w.hit_regions.data());
  }
  state.counters["regions"] = static_cast<double>(w.hit_regions.size());
}

void BM_PlayersFrame2000(benchmark::State& state) { players_frame(state, kManyPlayers); }
void BM_PlayersFrame20(benchmark::State& state) { players_frame(state, kFewPlayers); }

constexpr int kCanvasMapSide = 752;

// Woods and walls as a real map has them: runs of blocked tiles, not noise.
std::unique_ptr<CMapData> canvas_bench_map() {
  auto map = std::make_unique<CMapData>(nullptr);
  map->map_size_x = kCanvasMapSide;
  map->map_size_y = kCanvasMapSide;
  for (int x = 0; x < kCanvasMapSide; ++x) {
    for (int y = 0; y < kCanvasMapSide; ++y) {
      const bool blocked = ((x / 7) * 31 + (y / 5) * 17) % 10 < 3 || x == 0 || y == 0;
      map->tiles[static_cast<std::size_t>(x) * kCanvasMapSide + static_cast<std::size_t>(y)].walkable =
          blocked ? 0 : 1;
    }
  }
  return map;
}

void BM_CanvasBlockedBuffers752(benchmark::State& state) {
  const auto map = canvas_bench_map();
  map_editor::MapEditorState s;
  for (auto _ : state) {
    map_editor::build_blocked_pixels(s, *map, kCanvasMapSide, kCanvasMapSide);
    benchmark::DoNotOptimize(s.tile_base_pixels.data());
    benchmark::DoNotOptimize(s.blocked_overlay_pixels.data());
  }
}

// What the canvas does now between changes: its look over a still map
// every 700 ms, which compares the tiles with those shown and rewrites none.
void BM_CanvasStillMapLook752(benchmark::State& state) {
  const auto map = canvas_bench_map();
  map_editor::MapEditorState s;
  map_editor::build_blocked_pixels(s, *map, kCanvasMapSide, kCanvasMapSide);
  map_editor::TileArea whole;
  whole.add_all();
  for (auto _ : state) {
    const map_editor::TileArea changed =
        map_editor::refresh_blocked_pixels(s, *map, kCanvasMapSide, kCanvasMapSide, whole);
    benchmark::DoNotOptimize(changed);
  }
}

void BM_CanvasBuffersMemset752(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(kCanvasMapSide) * kCanvasMapSide * 4;
  std::vector<std::uint8_t> base(bytes);
  std::vector<std::uint8_t> overlay(bytes);
  for (auto _ : state) {
    std::memset(base.data(), 0, bytes);
    std::memset(overlay.data(), 0, bytes);
    benchmark::DoNotOptimize(base.data());
    benchmark::DoNotOptimize(overlay.data());
  }
}
// The Map tab.

constexpr int kMapSide = 200;
constexpr int kBusySpots = 100;
constexpr int kBusyDoors = 200;
constexpr int kMonsterKinds = 8;
constexpr std::int32_t kFirstAppearance = 20;

// Spots as a game master lays out a hunting map: mostly boxes, a quarter
// polygons, some paths through the map's waypoints; every one with a monster.
void fill_map(map_editor::MapEditorState& s) {
  for (int i = 0; i < 40; ++i) {
    s.waypoints.push_back({i, 10 + (i * 37) % 180, 10 + (i * 53) % 180});
  }
  for (int i = 0; i < kBusySpots; ++i) {
    map_editor::MapSpot spot;
    spot.id = i;
    spot.monster = i % kMonsterKinds;
    spot.max_alive = 5 + i % 20;
    const int x = 5 + (i * 41) % 170;
    const int y = 5 + (i * 67) % 170;
    if (i % 4 == 1) {
      spot.shape = 3;
      spot.corners = {{x, y}, {x + 12, y + 2}, {x + 16, y + 9}, {x + 9, y + 16}, {x + 2, y + 13},
                      {x + 5, y + 7}};
      spot.x = x;
      spot.y = y;
      spot.w = 17;
      spot.h = 17;
    } else if (i % 7 == 3) {
      spot.shape = 2;
      for (int k = 0; k < 5; ++k) spot.waypoints.push_back((i + k * 3) % 40);
      spot.x = 10;
      spot.y = 10;
      spot.w = 180;
      spot.h = 180;
    } else {
      spot.x = x;
      spot.y = y;
      spot.w = 6 + i % 15;
      spot.h = 5 + (i * 3) % 12;
    }
    s.spots.push_back(std::move(spot));
  }
  // Doors of three tiles side by side, leading to a few maps.
  const char* const destinations[] = {"aresden", "elvine", "middleland", "fightzone9"};
  for (int i = 0; i < kBusyDoors; ++i) {
    map_editor::MapTeleport t;
    t.id = i;
    t.x = 3 + ((i / 3) * 29) % 190 + i % 3;
    t.y = 3 + ((i / 3) * 43) % 190;
    t.dest_x = 100 + i;
    t.dest_y = 120;
    t.dest_map = destinations[(i / 3) % 4];
    s.teleports.push_back(std::move(t));
  }
  s.selected_spot = 9;
  s.spot_edit = s.spots[9];
}

// The window on its Map tab with a snapshot in, the whole map in view. Its
// text and its figures' sheets go to back-ends that keep nothing, as its
// shapes do, so the figure is the window's own work; `record` records every
// text and figure instead, as the tests' back-ends do, for the figure the
// first runs gave.
struct MapScene {
  qm::test::HudFixture hud;
  std::unique_ptr<qm::test::RecordingText> recorded;
  std::unique_ptr<qm::bench::DiscardingText> discarded;
  DialogBox_TesterMenu* window = nullptr;
  std::vector<qm::test::RecordingSprite*> figures;

  MapScene(bool busy, bool record) {
    if (record) {
      recorded = std::make_unique<qm::test::RecordingText>();
    } else {
      discarded = std::make_unique<qm::bench::DiscardingText>();
    }
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.player.is_game_master = 1;
    hud.player.level = 42;
    hud.game.map_key = "huntzone1";
    hud.game.map_data = std::make_unique<CMapData>(nullptr);
    for (int k = 0; k < kMonsterKinds; ++k) {
      qm::test::RecordingSprite* sheet = record ? new qm::test::RecordingSprite(8, 48, 64)
                                                : new qm::bench::DiscardingSheet(8, 48, 64);
      hud.game.sprites.set(
          static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kFirstAppearance + k) + 4),
          sheet);
      hud.game.map_data->frame_table[static_cast<std::size_t>(kFirstAppearance + k)][0] = {7, 120};
      figures.push_back(sheet);
    }
    hud.manager.create_all();
    hud.manager.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    window = dynamic_cast<DialogBox_TesterMenu*>(hud.manager.get_dialog(dialog_id::kTesterMenu));
    if (window == nullptr) return;
    window->select_tab(map_editor::kMapTab);
    window->on_draw();
    if (!window->map_state) return;
    map_editor::MapEditorState& s = *window->map_state;
    s.loaded = true;
    s.monsters_received = true;
    s.map_key = "huntzone1";
    s.map_width = kMapSide;
    s.map_height = kMapSide;
    s.zoom = 1;
    s.view_center_x = kMapSide * 0.5f;
    s.view_center_y = kMapSide * 0.5f;
    for (int k = 0; k < kMonsterKinds; ++k) {
      s.appearance_by_monster[static_cast<std::size_t>(k)] = kFirstAppearance + k;
    }
    if (busy) fill_map(s);
  }
  ~MapScene() {
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
};

void map_frame(benchmark::State& state, bool busy, bool monsters = true,
               bool record = false) {
  MapScene scene(busy, record);
  if (scene.window == nullptr || !scene.window->map_state) {
    state.SkipWithError("no map tab");
    return;
  }
  scene.window->map_state->show_layers[map_editor::kMonstersLayer] = monsters;
  DialogBox_TesterMenu& w = *scene.window;
  auto* input = qm::shared::render::get_input();
  // The pointer rests on the canvas, as it does while a game master looks.
  const int mx = w.x + 12 + 140;
  const int my = w.y + 64 + 22 + 120;
  for (auto _ : state) {
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    w.on_draw();
    if (scene.recorded) {
      scene.recorded->draws.clear();
      for (auto* sheet : scene.figures) sheet->clear();
    }
    benchmark::DoNotOptimize(w.hit_regions.data());
  }
}

void BM_MapFrame100Spots200Doors(benchmark::State& state) { map_frame(state, true); }
void BM_MapFrameEmptyMap(benchmark::State& state) { map_frame(state, false); }
// The same busy map with its monster figures and their counts hidden: what
// the zones, ids and doors cost apart from the animated figures.
void BM_MapFrame100Spots200DoorsNoMonsters(benchmark::State& state) {
  map_frame(state, true, false);
}
void BM_MapFrame100Spots200DoorsRecorded(benchmark::State& state) {
  map_frame(state, true, true, true);
}
void BM_MapFrameEmptyMapRecorded(benchmark::State& state) {
  map_frame(state, false, true, true);
}

// Painting: every tile of a w x h rectangle from the map's corner, stamped
// one by one as the rectangle tool does; each stroke flips every tile, so
// none is skipped as already painted.
struct PaintScene {
  std::unique_ptr<CMapData> map = std::make_unique<CMapData>(nullptr);
  map_editor::MapEditorState s;

  PaintScene() {
    map->map_size_x = kCanvasMapSide;
    map->map_size_y = kCanvasMapSide;
    s.loaded = true;
    s.map_width = kCanvasMapSide;
    s.map_height = kCanvasMapSide;
    s.section = map_editor::kTilesSection;
    s.tile_action = 1;
  }
  void stroke(int w, int h) {
    s.tile_action = s.tile_action == 0 ? 1 : 0;
    s.blocked_layer.change_log.clear();
    s.blocked_layer.stroke_marks.clear();
    s.blocked_layer.pending.clear();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) map_editor::stamp_brush(s, map.get(), x, y, 1);
    }
  }
};

void paint_and_cut(benchmark::State& state, int w, int h) {
  PaintScene scene;
  for (auto _ : state) {
    scene.stroke(w, h);
    std::size_t messages = 0;
    while (auto m = map_editor::take_paint_batch(scene.s.blocked_layer.pending, false)) {
      benchmark::DoNotOptimize(m->data());
      ++messages;
    }
    benchmark::DoNotOptimize(messages);
  }
}

void BM_PaintWholeMapBatched(benchmark::State& state) {
  paint_and_cut(state, kCanvasMapSide, kCanvasMapSide);
}
void BM_PaintTenTiles(benchmark::State& state) { paint_and_cut(state, 10, 1); }
void BM_Paint200kTiles(benchmark::State& state) { paint_and_cut(state, 500, 400); }

// The strokes alone, their queue emptied uncut: what both sides above share.
void BM_PaintWholeMapStampOnly(benchmark::State& state) {
  PaintScene scene;
  for (auto _ : state) {
    scene.stroke(kCanvasMapSide, kCanvasMapSide);
    benchmark::DoNotOptimize(scene.s.blocked_layer.pending.data());
  }
}

// The same strokes cut from a plain vector that drops each batch by erasing
// it from the front, moving everything behind it every time.
void BM_PaintWholeMapFrontErase(benchmark::State& state) {
  PaintScene scene;
  std::vector<map_editor::PaintChange> queue;
  for (auto _ : state) {
    scene.stroke(kCanvasMapSide, kCanvasMapSide);
    queue.swap(scene.s.blocked_layer.change_log);
    while (!queue.empty()) {
      const std::uint8_t value = queue.front().new_value;
      std::size_t run = 1;
      while (run < queue.size() && run < map_editor::kBatchTiles && queue[run].new_value == value) {
        ++run;
      }
      const map_editor::Bytes m = map_editor::blocked_batch_request(value, queue.data(), run);
      benchmark::DoNotOptimize(m.data());
      queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(run));
    }
  }
}

BENCHMARK(BM_RefilterPerKeystroke);
BENCHMARK(BM_LowerCaseEveryNamePerKeystroke);
BENCHMARK(BM_PlayersFrame2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayersFrame20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasBlockedBuffers752)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasBuffersMemset752)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasStillMapLook752)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrame100Spots200Doors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrameEmptyMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrame100Spots200DoorsNoMonsters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrame100Spots200DoorsRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrameEmptyMapRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWholeMapBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWholeMapFrontErase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWholeMapStampOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintTenTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint200kTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double ours = times.time_of("BM_RefilterPerKeystroke");
    const double lowering = times.time_of("BM_LowerCaseEveryNamePerKeystroke");
    if (ours > 0.0 && lowering > 0.0) {
      std::printf(
          "\nItem list over %d entries per keystroke: refilter %.1f us, lower-casing every name "
          "%.1f us (x%.2f; goal x0.2 or less)\n",
          kItems, ours / 1000.0, lowering / 1000.0, ours / lowering);
    }
    const double many = times.time_of("BM_PlayersFrame2000");
    const double few = times.time_of("BM_PlayersFrame20");
    if (many > 0.0 && few > 0.0) {
      std::printf("Players frame: 2,000 entries %.1f us, %d entries %.1f us (x%.2f; goal x1.5 or less)\n",
                  many, kFewPlayers, few, many / few);
    }
    const double rebuild = times.time_of("BM_CanvasBlockedBuffers752");
    const double cleared = times.time_of("BM_CanvasBuffersMemset752");
    if (rebuild > 0.0 && cleared > 0.0) {
      std::printf("Canvas blocked buffers of %d x %d: rebuilt %.1f us, memset %.1f us (x%.2f; goal x8 or less)\n",
                  kCanvasMapSide, kCanvasMapSide, rebuild, cleared, rebuild / cleared);
      const double look = times.time_of("BM_CanvasStillMapLook752");
      if (look > 0.0) {
        std::printf("  the look over a still map every 700 ms: %.1f us (x%.2f of memset), nothing rewritten or sent\n",
                    look, look / cleared);
      }
    }
    const double busy = times.time_of("BM_MapFrame100Spots200Doors");
    const double empty = times.time_of("BM_MapFrameEmptyMap");
    if (busy > 0.0 && empty > 0.0) {
      std::printf("Map frame: %d spots and %d doors %.1f us, empty map %.1f us (x%.2f; goal x3 or "
                  "less)\n",
                  kBusySpots, kBusyDoors, busy, empty, busy / empty);
      const double hidden = times.time_of("BM_MapFrame100Spots200DoorsNoMonsters");
      if (hidden > 0.0) {
        std::printf("  with the monster figures and their counts hidden: %.1f us (x%.2f)\n", hidden,
                    hidden / empty);
      }
      const double busy_recorded = times.time_of("BM_MapFrame100Spots200DoorsRecorded");
      const double empty_recorded = times.time_of("BM_MapFrameEmptyMapRecorded");
      if (busy_recorded > 0.0 && empty_recorded > 0.0) {
        std::printf("  with every text and figure recorded as the tests' back-ends do: %.1f us against %.1f us "
                    "(x%.2f)\n",
                    busy_recorded, empty_recorded, busy_recorded / empty_recorded);
      }
    }
    const double batched = times.time_of("BM_PaintWholeMapBatched");
    const double erased = times.time_of("BM_PaintWholeMapFrontErase");
    if (batched > 0.0 && erased > 0.0) {
      const double tiles = static_cast<double>(kCanvasMapSide) * kCanvasMapSide;
      std::printf("Painting a %d x %d rectangle (%.0f tiles) and cutting its batches: %.1f us, "
                  "erasing each batch from the front %.1f us (x%.3f; goal x0.05 or less)\n",
                  kCanvasMapSide, kCanvasMapSide, tiles, batched, erased, batched / erased);
      const double stamped = times.time_of("BM_PaintWholeMapStampOnly");
      if (stamped > 0.0 && batched > stamped && erased > stamped) {
        std::printf("  of which stamping %.1f us; the cutting alone %.1f us against %.1f us (x%.3f)\n",
                    stamped, batched - stamped, erased - stamped,
                    (batched - stamped) / (erased - stamped));
      }
    }
    const double ten = times.time_of("BM_PaintTenTiles");
    const double many_tiles = times.time_of("BM_Paint200kTiles");
    if (ten > 0.0 && many_tiles > 0.0) {
      std::printf("Painting per tile: %.1f ns at 10 tiles, %.1f ns at 200,000 tiles\n",
                  ten * 1000.0 / 10.0, many_tiles * 1000.0 / 200000.0);
    }
  });
}
