// The chat window's line list under a busy chat: one frame of 200 lines
// with two item links each over a 6,999-item table, and the links' lookups
// through the item-name index beside a walk of the table in id order.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/side_by_side.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/items/item.h"

namespace {

// Times three things over one shared set of items and chat lines: drawing the line list, finding
// each link with parse_item_link, and finding the same links by a plain walk. The set is built on
// the first fixture() call, ahead of the timed loops, and reused by the later benchmarks. Both
// lookups read the same token list, so their times compare directly, and main prints the ratio.
constexpr int kItems = 7000;
constexpr int kLines = 200;

std::string item_name(int id) { return "Item " + std::to_string(id); }

// Links near the end of the table, where a walk in id order takes longest.
int first_link(int line) { return kItems - 1 - (line * 7) % 400; }
int second_link(int line) { return kItems - 401 - (line * 13) % 400; }

struct Fixture {
  Fixture() : game(0, 0), window(&game) {
    game.item_table.resize(kItems);
    // Slot 0 stays empty; ids start at 1, so a lookup result above 0 means found.
    for (int id = 1; id < kItems; ++id) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(id);
      item->name = item_name(id);
      game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    }
    // Comes after the table is filled, so that the name index is not left describing the table as
    // it was before.
    game.item_name_index.mark_stale();
    ChatManager& chat = ChatManager::instance();
    // The chat manager is a single shared instance, so lines already in it would add to the 200.
    chat.clear_lines();
    chat.active_tab = ChatManager::kAllTab;
    for (int i = 0; i < kLines; ++i) {
      const std::string line = "Ann: selling [" + item_name(first_link(i)) + "] and [" + item_name(second_link(i)) + "]";
      chat.add_line(line, 2, nullptr, 0, {}, i + 1);
      // The same bracketed text as in the line above; a change to the link format has to be made
      // in both places.
      tokens.push_back("[" + item_name(first_link(i)) + "]");
      tokens.push_back("[" + item_name(second_link(i)) + "]");
    }
    window.expanded = true;
    window.line_height = 15;
    window.visible_rows = kLines;
    window.lines_rect = {1, 0, 298, static_cast<std::int16_t>(kLines * 15), 0};
  }
  CGame game;
  DialogBox_ChatHistory window;
  std::vector<std::string> tokens;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// What a link lookup costs without the index: the definitions walked in id
// order for the first exact name.
int scan_link(const CGame& game, std::string_view token) {
  // Under three characters there is no name between the brackets: "[]" gives -1.
  if (token.size() < 3 || token.front() != '[' || token.back() != ']') return -1;
  const std::string_view name = token.substr(1, token.size() - 2);
  for (int id = 1; id < kItems; ++id) {
    const CItem* item = game.get_item_config(id);
    if (item != nullptr && item->name == name) return id;
  }
  return -1;
}

void BM_DrawLinesFrame(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.window.draw_lines(1, 0, true);
    benchmark::DoNotOptimize(f.window.item_hits.size());
  }
}

void BM_LinkLookupIndex(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& token : f.tokens) {
      int length = 0;
      // Counting the hits gives DoNotOptimize a result that depends on every lookup.
      found += parse_item_link(f.game, token, length) > 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.tokens.size()));
}

void BM_LinkLookupScan(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& token : f.tokens) found += scan_link(f.game, token) > 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.tokens.size()));
}

}  // namespace

BENCHMARK(BM_DrawLinesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkLookupIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkLookupScan)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double frame = times.time_of("BM_DrawLinesFrame");
    const double index = times.time_of("BM_LinkLookupIndex");
    const double scan = times.time_of("BM_LinkLookupScan");
    // A time that is not positive drops the whole summary, which also keeps the division below
    // from a zero index time.
    if (frame <= 0.0 || index <= 0.0 || scan <= 0.0) return;
    std::printf("\n%d lines with two links: a frame of the line list %.1f us (goal under 1000 us)\n", kLines, frame);
    std::printf("%d link lookups: index %.1f us, id-order scan %.1f us (x%.1f faster; goal x20 or more)\n", 2 * kLines,
                index, scan, scan / index);
  });
}
