/*
 * Loads the spell catalogue from JSON text into one shared list and looks spells up in it by id.
 * Loading opens the file and hands its whole text to the parser, which starts from a reset and
 * fills the list entry by entry. Bad entries are skipped and bad optional fields keep a default,
 * while broken JSON or a wrong overall shape fails the whole parse with a log message. Element
 * names and numbers are translated by two helpers that share one table, with 0 as the answer for
 * whatever they do not recognise.
 */
#include "client/windows/chat/format_short.h"
#include "client/windows/spells/spell_catalog.h"

#include <array>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/windows/spells/spell_texts.h"

namespace {

using json = nlohmann::json;

// The position is the element's number, so the order must stay in step with kLastElement and with
// numbers used in the data.
constexpr std::array<const char*, 7> kElementNames = {"Neutral", "Earth", "Air", "Fire",
                                                      "Water",   "Holy",  "Unholy"};
constexpr int kLastElement = 6;
constexpr int kLastCircle = 10;

// Only the initialiser's effect matters: it registers the reset when the program starts. The
// lambda asks for the catalogue when it runs, not when it is registered.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { SpellCatalog::instance().reset(); });

void read_text(const json& object, const char* key, std::string& out) {
  const auto found = object.find(key);
  // A missing key or a value that is not a string leaves out as it was, so the caller's default
  // stands.
  if (found != object.end() && found->is_string()) out = found->get<std::string>();
}

// JSON integers only: 5.0 and "5" do not count.
bool read_integer(const json& object, const char* key, std::int64_t& out) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  // Tested first because the library's is_number_integer() is also true for unsigned values, and
  // one above INT64_MAX would turn negative. It is capped instead, and an id that large then fails
  // the 32-bit check in parse().
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    out = value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(value);
    return true;
  }
  if (found->is_number_integer()) {
    out = found->get<std::int64_t>();
    return true;
  }
  return false;
}

int read_element(const json& object) {
  const auto found = object.find("element");
  if (found == object.end()) return 0;
  if (found->is_string()) return parse_spell_element(found->get_ref<const std::string&>());
  std::int64_t number = 0;
  // Accepts a name or a number: "Fire" and 3 both give 3, while 7, -1 and 3.0 give 0.
  if (read_integer(object, "element", number)) return number >= 0 && number <= kLastElement ? static_cast<int>(number) : 0;
  return 0;
}

}  // namespace

SpellCatalog& SpellCatalog::instance() {
  static SpellCatalog catalog;
  return catalog;
}

bool SpellCatalog::load(std::string_view path) {
  const auto in = qm::shared::data::open_data_stream(path, true);
  // Returning here means parse() never ran, so entries from an earlier load stay in place.
  if (!*in) {
    qm::logger::write(0, qm::logger::warn, format_fields(spell_text::kCatalogMissing, {path}));
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  return parse(text);
}

bool SpellCatalog::parse(std::string_view text) {
  reset();
  try {
    const json root = json::parse(text.begin(), text.end());
    if (!root.is_object()) {
      qm::logger::write(0, qm::logger::error, spell_text::kCatalogShape);
      return false;
    }
    const auto spells = root.find("spells");
    if (spells == root.end() || !spells->is_array()) {
      qm::logger::write(0, qm::logger::error, spell_text::kCatalogShape);
      return false;
    }
    entries_.reserve(spells->size());
    for (const json& element : *spells) {
      std::int64_t id = 0;
      // One bad element costs only itself; the loop goes on with the next.
      if (!element.is_object() || !read_integer(element, "id", id)) continue;
      // Checked before the narrowing cast below, which could otherwise turn a large id into that
      // of another spell.
      if (id < INT32_MIN || id > INT32_MAX) continue;
      SpellEntry entry;
      entry.id = static_cast<std::int32_t>(id);
      read_text(element, "name", entry.name);
      std::int64_t circle = 0;
      if (read_integer(element, "circle", circle) && circle >= 1 && circle <= kLastCircle) {
        entry.circle = static_cast<std::int32_t>(circle);
      }
      entry.element = read_element(element);
      read_text(element, "description", entry.description);
      read_text(element, "formula", entry.formula);
      // The position in the kept list, not in the file: if the second of three elements is
      // skipped, the third gets index 1.
      entry.index = static_cast<std::int32_t>(entries_.size());
      entries_.push_back(std::move(entry));
    }
  } catch (const std::exception& e) {
    // Drops entries already added when an exception comes partway, so a failed parse leaves no
    // partial list.
    entries_.clear();
    qm::logger::write(0, qm::logger::error, format_fields(spell_text::kCatalogBad, {e.what()}));
    return false;
  }
  // Set only after the whole text has been read. An empty "spells" array also counts as loaded.
  loaded_ = true;
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log, format_fields(spell_text::kCatalogLoaded, {entries_.size()}));
  }
  return true;
}

const SpellEntry* SpellCatalog::find(int id) const {
  for (const SpellEntry& entry : entries_) {
    // Duplicate ids are all kept in the list, and the first one in file order wins here. The
    // pointer goes into entries_, so do not hold it across another parse() or reset().
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

const char* spell_element_name(int element) {
  return element >= 1 && element <= kLastElement ? kElementNames[static_cast<std::size_t>(element)] : kElementNames[0];
}

int parse_spell_element(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Starts at 1 because "Neutral" and an unknown word both end in 0. Case is ignored for A to Z
  // only, and spaces are not trimmed: "FIRE" gives 3, " fire" gives 0.
  for (int element = 1; element <= kLastElement; ++element) {
    std::string name = kElementNames[static_cast<std::size_t>(element)];
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == name) return element;
  }
  return 0;
}
