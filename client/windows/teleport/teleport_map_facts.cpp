/*
 * Reads the JSON file of map facts once, on the first lookup, and answers later lookups from a
 * table in memory. The lookup hands the file's text to the parser, which turns each member of the
 * root object into an entry and leaves defaults where a value has the wrong shape. The loaded flag
 * and the table sit together in one function-local static, so replacing it brings back the
 * first-call path. Pointers handed out lead into that table and must not be kept across a reset.
 */
#include "client/windows/teleport/teleport_map_facts.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/ui/frontend/map_preview.h"

namespace qm::client::teleport_panel {

namespace {

using nlohmann::json;

// Two numbers, else false: a pair of another shape leaves the member unset.
bool number_pair(const json& value, double& a, double& b) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    return false;
  }
  a = value[0].get<double>();
  b = value[1].get<double>();
  return true;
}

std::int32_t saturated_i32(double v) {
  // NaN is the one value unequal to itself. It needs its own exit because clamp would let it
  // through, and casting it to an integer is undefined.
  if (!(v == v)) return 0;
  v = std::clamp(v, -2147483648.0, 2147483647.0);
  return static_cast<std::int32_t>(v);
}

TeleportMapFacts read_entry(const json& value) {
  TeleportMapFacts facts;
  if (!value.is_object()) return facts;
  double a = 0.0;
  double b = 0.0;
  if (const auto it = value.find("size"); it != value.end() && number_pair(*it, a, b)) {
    facts.width = saturated_i32(a);
    facts.height = saturated_i32(b);
  }
  if (const auto it = value.find("arrival"); it != value.end() && number_pair(*it, a, b)) {
    facts.has_arrival = true;
    facts.arrival_x = static_cast<float>(a);
    facts.arrival_y = static_cast<float>(b);
  }
  if (const auto it = value.find("slides"); it != value.end()) {
    // Unsigned is asked first because is_number_integer is true for unsigned numbers too, and a
    // huge one read as int64 could turn negative. A count of 40 gives 16, -3 gives 0, and 2.5
    // matches neither branch and leaves 0.
    if (it->is_number_unsigned()) {
      const std::uint64_t count = it->get<std::uint64_t>();
      facts.slides = static_cast<std::int32_t>(std::min<std::uint64_t>(count, kMaxExtraSlides));
    } else if (it->is_number_integer()) {
      const std::int64_t count = it->get<std::int64_t>();
      facts.slides = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, kMaxExtraSlides));
    }
  }
  return facts;
}

struct FactsState {
  bool loaded = false;
  TeleportMapFactsTable table;
};

FactsState& state() {
  static FactsState s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_teleport_map_facts);

}  // namespace

bool parse_teleport_map_facts(std::string_view text, TeleportMapFactsTable& out) {
  out.clear();
  // The last argument turns parse exceptions off, so broken text comes back as a discarded value
  // for the next line to test.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  for (const auto& [key, value] : root.items()) out.insert_or_assign(key, read_entry(value));
  return true;
}

const TeleportMapFacts* teleport_map_facts(std::string_view map) {
  FactsState& s = state();
  if (!s.loaded) {
    s.loaded = true;
    const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kTeleportFactsFile, true);
    std::string text;
    if (in && *in) text.assign(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
    // An empty file ends up here too, since empty text isn't valid JSON.
    if (!in || in->bad() || !parse_teleport_map_facts(text, s.table)) {
      s.table.clear();
      if (qm::logger::is_enabled(qm::logger::log)) {
        qm::logger::write(0, qm::logger::log, std::string("[Teleport] sin ") + kTeleportFactsFile);
      }
    }
  }
  // Only the searched name is lower-cased, so the keys in the file have to be lower-case to match.
  const auto it = s.table.find(qm::client::frontend::lower_map_key(map));
  return it != s.table.end() ? &it->second : nullptr;
}

void reset_teleport_map_facts() { state() = FactsState{}; }

}  // namespace qm::client::teleport_panel
