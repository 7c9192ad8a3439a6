/*
 * Finds the currency words of a text and keeps the result in a fixed table, where a hash picks a
 * set of eight slots and the least recently found one gives way. The store does the scanning
 * itself but leaves the widths to the caller, who fills them in through the returned pointer. That
 * pointer refers to the slot, so a later find may turn it into another text's layout.
 */
#include "client/ui/hud/currency_text_layout.h"

#include <bit>
#include <functional>

#include "client/ui/hud/currency_words.h"

void scan_currency_words(std::string_view shown, CurrencyTextLayout& layout) {
  layout.words.clear();
  layout.types = 0;
  layout.measured = false;
  for (std::size_t i = 0; i < shown.size();) {
    const CurrencyWordAt found = next_currency_word(shown.data(), shown.size(), i);
    // Type 0 means no further currency word.
    if (found.match.type == 0) break;
    layout.words.push_back({found.pos, found.match.length, found.match.type, 0});
    layout.types |= 1u << static_cast<unsigned>(found.match.type);
    i = found.pos + found.match.length;
  }
}

CurrencyTextLayout* CurrencyTextLayouts::find(std::string_view shown, int font, int size,
                                              std::uint64_t generation) {
  if (shown.size() > kLongestText) return nullptr;
  // The generation is left out of the hash, so after a font change a text still finds its slot and
  // keeps its words.
  const std::size_t hash = std::hash<std::string_view>{}(shown) ^
                           (static_cast<std::size_t>(static_cast<unsigned>(font)) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<std::size_t>(static_cast<unsigned>(size)) << 17);
  // Folds higher bits in, since the remainder by 128 sees just the lowest seven.
  const std::size_t set = (hash ^ (hash >> 29)) % kSets;
  Slot* ways = &slots_[set * kWays];
  const std::size_t* hashes = &hashes_[set * kWays];
  ++finds_;
  // All ways compared at once: a branch per way mispredicts more than the
  // comparisons cost.
  unsigned same = 0;
  for (std::size_t w = 0; w < kWays; ++w) same |= static_cast<unsigned>(hashes[w] == hash) << w;
  // Each round clears the lowest set bit, so 0110 becomes 0100.
  for (; same != 0; same &= same - 1) {
    const auto w = static_cast<std::size_t>(std::countr_zero(same));
    Slot& s = ways[w];
    // Equal hashes do not prove equal texts, and an unused slot can hold a matching hash, so the
    // full key is compared.
    if (!s.used || s.font != font || s.size != size || s.text != shown) continue;
    s.found_at = finds_;
    // The words stay those of the bytes; only the widths depend on the fonts.
    if (s.generation != generation) {
      s.generation = generation;
      s.layout.measured = false;
    }
    return &s.layout;
  }
  // Unsigned ages stay right across the counter's wrap.
  std::size_t victim = 0;
  for (std::size_t w = 0; w < kWays; ++w) {
    if (!ways[w].used) {
      victim = w;
      break;
    }
    // With the counter at 2 after wrapping, a slot last found at 0xFFFFFFFF has age 3.
    if (finds_ - ways[w].found_at > finds_ - ways[victim].found_at) victim = w;
  }
  Slot& s = ways[victim];
  s.used = true;
  hashes_[set * kWays + victim] = hash;
  s.font = font;
  s.size = size;
  s.generation = generation;
  s.text.assign(shown);
  s.found_at = finds_;
  scan_currency_words(shown, s.layout);
  return &s.layout;
}

std::size_t CurrencyTextLayouts::held() const {
  std::size_t n = 0;
  for (const Slot& s : slots_) n += s.used ? 1 : 0;
  return n;
}

// Strings and word lists keep their memory for reuse; stale hashes do no harm because find checks
// `used`.
void CurrencyTextLayouts::clear() {
  for (Slot& s : slots_) s.used = false;
}

// Created on first use and never destroyed, so it stays usable while other statics are torn down
// at exit.
CurrencyTextLayouts& currency_text_layouts() {
  static CurrencyTextLayouts* layouts = new CurrencyTextLayouts();
  return *layouts;
}
