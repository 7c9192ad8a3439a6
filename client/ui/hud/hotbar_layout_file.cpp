/*
 * Converts a hotbar layout to lines of text and back. The reader splits the text at newlines,
 * takes the first word of a line as its key and changes only what a complete line names, so the
 * defaults the caller put in the layout stand for the rest. The writer uses the same keys, and a
 * slot line starts with the slot's number.
 */
#include <algorithm>
#include <limits>
#include <sstream>

#include "client/ui/hud/hotbar_layout.h"

namespace qm::hud {

namespace {

// The cast turns a negative slot into a huge unsigned number, so one comparison rejects both -1
// and 10.
bool in_slots(int slot) { return static_cast<unsigned>(slot) < static_cast<unsigned>(kHotbarSlots); }

// A slot number: optional sign then digits. A word that is not a number is no
// slot at all (it must not land on slot 0).
bool slot_number(const std::string& word, int& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i >= word.size() || word[i] < '0' || word[i] > '9') return false;
  long long value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
    // Saturating at each digit keeps a long run of digits from overflowing or wrapping round into
    // a valid slot.
    value = std::min<long long>(value * 10 + (word[i] - '0'), std::numeric_limits<int>::max());
  }
  out = static_cast<int>(negative ? -value : value);
  return true;
}

}  // namespace

void read_hotbar_layout_text(std::string_view text, HotbarLayout& layout) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::istringstream line{std::string(text.substr(start, end - start))};
    // On the last line end equals text.size(), so start becomes one more than the size and the
    // loop ends.
    start = end + 1;
    std::string word;
    if (!(line >> word)) continue;
    int value = 0;
    if (word == "slots") {
      // "slots 3" gives 6 and "slots 40" gives 10; without a readable number the count stays as it
      // was.
      if (line >> value) layout.slot_count = std::clamp(value, kHotbarMinSlots, kHotbarSlots);
    } else if (word == "small") {
      if (line >> value) layout.small = value != 0;
    } else if (word == "hidden") {
      if (line >> value) layout.hidden = value != 0;
    } else {
      int slot = 0;
      if (!slot_number(word, slot) || !in_slots(slot)) continue;
      std::string kind;
      int id = 0;
      if (!(line >> kind >> id)) continue;
      if (kind == "item") layout.slots[static_cast<std::size_t>(slot)] = {HotbarSlot::kItem, id};
      else if (kind == "spell") layout.slots[static_cast<std::size_t>(slot)] = {HotbarSlot::kSpell, id};
    }
  }
}

std::string write_hotbar_layout_text(const HotbarLayout& layout) {
  std::string out = "slots " + std::to_string(layout.slot_count) + "\n";
  out += std::string("small ") + (layout.small ? "1" : "0") + "\n";
  if (layout.hidden) out += "hidden 1\n";
  // Slots past slot_count are written too, so shrinking the bar keeps their entries.
  for (int i = 0; i < kHotbarSlots; ++i) {
    const HotbarSlot& slot = layout.slots[static_cast<std::size_t>(i)];
    if (slot.kind == HotbarSlot::kItem) out += std::to_string(i) + " item " + std::to_string(slot.id) + "\n";
    else if (slot.kind == HotbarSlot::kSpell) out += std::to_string(i) + " spell " + std::to_string(slot.id) + "\n";
  }
  return out;
}

}  // namespace qm::hud
