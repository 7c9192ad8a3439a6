// Feeds arbitrary bytes to the static-data table decoders, the balance-formula
// reader and evaluator, the item-list decoder and the item record decoder on
// its own. The first byte picks the decoder; the rest is the message. Cache
// files go to a scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "client/core/static_data/balance_formulas.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/game_state.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/core/static_data/item_list.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

struct Fixture {
  Fixture() {
    std::string pattern = "/tmp/qm-fuzz-static-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    ConfigCache::get().init_at(pattern + "/cache");
  }
  CPlayer record;
  CoreGameState core;
  StaticDataState state;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Fixture& f = fixture();
  const std::uint8_t choice = data[0] % 12;
  const std::uint8_t* message = data + 1;
  const std::size_t length = size - 1;
  StaticDataTables tables(f.core, f.state);
  f.core.player = &f.record;
  if (choice < 8) {
    tables.read_table(choice, message, length);
    if (choice == kTableItems) tables.relink_equipment();
  } else if (choice == 8) {
    qm::shared::net::apply_item_list(f.core, f.state, f.record, message, length);
  } else if (choice == 11) {
    // Each whole record as the table reader hands it over; the name never
    // holds more than its field allows or a NUL.
    for (std::size_t at = 0; at + kItemRecordSize <= length; at += kItemRecordSize) {
      CItem item;
      decode_item(message + at, item);
      if (item.name.size() > kItemNameKept || item.name.find('\0') != std::string::npos) __builtin_trap();
    }
  } else if (choice == 9) {
    BalanceFormulas formulas;
    formulas.load(message, length);
  } else {
    // An expression and a variable set from the bytes, evaluated once.
    BalanceFormulas formulas;
    const std::string text(reinterpret_cast<const char*>(message), length);
    if (formulas.compile_formula("f", text, "")) {
      formulas.compile_formula("g", "f * 2 + sum(1, 3, f)", "");
      formulas.evaluate("g", {{"level", 7}, {"i", 2}});
    }
  }
  for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
  return 0;
}
