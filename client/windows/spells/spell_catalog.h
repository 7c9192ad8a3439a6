// The client's own description of the spells ("spells.json"): display name,
// circle and element by spell id, which the spell book and the magic shop
// group and name them by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SpellEntry {
  std::int32_t id = 0;
  std::string name;
  // 1..10; 0 when missing or out of range.
  std::int32_t circle = 0;
  // Position among the stored entries, file order.
  std::int32_t index = 0;
  // 0 Neutral, 1 Earth, 2 Air, 3 Fire, 4 Water, 5 Holy, 6 Unholy.
  std::int32_t element = 0;
  std::string description;
  std::string formula;
};

class SpellCatalog {
 public:
  static SpellCatalog& instance();

  // False, and the catalogue unchanged, when the file cannot be opened.
  bool load(std::string_view path);
  // Replaces the entries; false (and empty, unloaded) for text that is not
  // JSON of the expected shape. Never throws.
  bool parse(std::string_view text);
  // The first entry of the id, null for none.
  const SpellEntry* find(int id) const;

  const std::vector<SpellEntry>& entries() const { return entries_; }
  bool loaded() const { return loaded_; }
  void reset() {
    entries_.clear();
    loaded_ = false;
  }

 private:
  std::vector<SpellEntry> entries_;
  bool loaded_ = false;
};

inline constexpr const char* kSpellCatalogFile = "spells.json";

// "Earth", "Air", "Fire", "Water", "Holy", "Unholy" for 1..6, else "Neutral".
const char* spell_element_name(int element);
// The element of a name compared without case; 0 for any other text.
int parse_spell_element(std::string_view text);
