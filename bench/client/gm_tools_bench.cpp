// The game-master tools, each beside a plain way of doing the same work; one
// run prints every pair. The Create Items list filtered again for each
// keystroke over a full catalogue of 7,000 items, beside a filter that
// lower-cases every name each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/side_by_side.h"
#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_filter.h"
#include "client/gm/tester_menu/item_selection.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/items/item.h"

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

BENCHMARK(BM_RefilterPerKeystroke);
BENCHMARK(BM_LowerCaseEveryNamePerKeystroke);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double ours = times.time_of("BM_RefilterPerKeystroke");
    const double lowering = times.time_of("BM_LowerCaseEveryNamePerKeystroke");
    if (ours <= 0.0 || lowering <= 0.0) return;
    std::printf(
        "\nItem list over %d entries per keystroke: refilter %.1f us, lower-casing every name "
        "%.1f us (x%.2f; goal x0.2 or less)\n",
        kItems, ours / 1000.0, lowering / 1000.0, ours / lowering);
  });
}
