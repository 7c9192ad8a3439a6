// The world drawing asks the party window, for every character on screen,
// whether it is a party member: 200 drawn characters (half of them members)
// against a full party of 200, beside a plain hash set of the names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/side_by_side.h"
#include "client/windows/social/dialog_box_party.h"

namespace {

constexpr int kMembers = 200;
constexpr int kDrawn = 200;

std::string member_name(int i) { return "Member" + std::to_string(i); }

// Every other drawn character is a member; the others are strangers.
std::vector<std::string> drawn_names() {
  std::vector<std::string> names;
  for (int i = 0; i < kDrawn; ++i) names.push_back(i % 2 == 0 ? member_name(i) : "Walker" + std::to_string(i));
  return names;
}

void BM_PartyWindow(benchmark::State& state) {
  DialogBox_Party party(nullptr);
  for (int i = 0; i < kMembers; ++i) party.add_member(member_name(i));
  const std::vector<std::string> drawn = drawn_names();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : drawn) found += party.is_party_member(name) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PartyWindow);

void BM_UnorderedSetBaseline(benchmark::State& state) {
  std::unordered_set<std::string> party;
  for (int i = 0; i < kMembers; ++i) party.insert(member_name(i));
  const std::vector<std::string> drawn = drawn_names();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : drawn) found += party.count(name) != 0 ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_UnorderedSetBaseline);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    const double ours = r.time_of("BM_PartyWindow");
    const double base = r.time_of("BM_UnorderedSetBaseline");
    std::printf("\n200 drawn characters against 200 members, per frame:\n");
    std::printf("  party window %10.1f ns   unordered_set %10.1f ns   ratio %5.2f (goal at most 3)\n", ours, base,
                base > 0.0 ? ours / base : 0.0);
  });
}
