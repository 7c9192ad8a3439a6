// Cost of taking chat lines in: 1,000 link-form lines that name items in
// brackets, resolved against a 7,000-item table, beside the same lines sent
// in the plain form (the same text, no link records).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/items/item.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/chat_lines.h"

namespace {

// Feeds prepared chat messages to a game object's message handler, once with link records and once
// as plain text. Game, item table and both message sets live in one fixture built on first use,
// before timing starts, so the loops measure receiving alone.
constexpr int kLines = 1000;
constexpr int kItems = 7000;

using Message = std::vector<std::uint8_t>;

Message make_line(int i, bool links) {
  // Stays within 1 to 6,999, so it never names the empty slot 0: i = 0 gives items 1 and 3001, and
  // i = 190 wraps round to 32 for the first.
  const int a = 1 + (i * 37) % (kItems - 1);
  const int b = 1 + (i * 101 + 3000) % (kItems - 1);
  const std::string text = "selling [Item " + std::to_string(a) + "] and [Item " +
                           std::to_string(b) + "], no [Junk], ask me";
  const std::size_t at = links ? kChatLinkTextOffset : kChatHeaderSize;
  // The extra byte stays zero and ends the text.
  Message m(at + text.size() + 1, 0);
  write_chat_header(m.data(), links ? kMsgChatLinks : kMsgChatPlain, 100, 200, "Trader");
  qm::shared::net::put_u16(m.data() + 4, static_cast<std::uint16_t>(100 + i % 50));
  if (links) {
    // Two records follow, one for each bracketed item; [Junk] has none. Their ids match the
    // numbers in the text.
    m[22] = 2;
    qm::shared::net::put_u16(m.data() + 23, static_cast<std::uint16_t>(a));
    qm::shared::net::put_u16(m.data() + 23 + kChatLinkRecordSize, static_cast<std::uint16_t>(b));
  }
  std::memcpy(m.data() + at, text.data(), text.size());
  return m;
}

struct Fixture {
  Fixture() : game(0, 0) {
    // Translation is switched off so that its work does not enter the figures.
    ConfigManager::get().display.translateChat = false;
    game.item_table.resize(kItems);
    for (int id = 1; id < kItems; ++id) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(id);
      // Has to match the bracketed names that make_line writes.
      item->name = "Item " + std::to_string(id);
      game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    }
    for (int i = 0; i < kLines; ++i) {
      linked.push_back(make_line(i, true));
      plain.push_back(make_line(i, false));
    }
    // Clears the shared chat manager so that the first run starts without old lines.
    ChatManager::instance().reset();
  }
  CGame game;
  std::vector<Message> linked;
  std::vector<Message> plain;
};

// Both benchmarks use this one instance, so lines received by the first are still in the chat
// manager when the second starts.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void run(benchmark::State& state, const std::vector<Message>& lines) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (const Message& m : lines) f.game.on_chat_message(m.data(), m.size());
    benchmark::DoNotOptimize(qm::test::chat_lines().size());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ChatReceiveLinkForm(benchmark::State& state) { run(state, fixture().linked); }
void BM_ChatReceivePlainForm(benchmark::State& state) { run(state, fixture().plain); }

BENCHMARK(BM_ChatReceiveLinkForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatReceivePlainForm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
