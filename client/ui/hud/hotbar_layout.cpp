/*
 * Keeps one character's hotbar in a single process-wide record and saves it to that character's
 * layout file from every setter. hotbar_layout loads the record when the name differs; the setters
 * and bar readers take no name and act on whichever character is loaded, so it has to be called
 * first.
 */
#include "client/ui/hud/hotbar_layout.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/ui/character_layout_path.h"

namespace qm::hud {

namespace {

HotbarLayout& record() {
  static HotbarLayout instance;
  return instance;
}

// The cast turns a negative slot into a huge number, so one comparison rejects both ends.
bool in_slots(int slot) { return static_cast<unsigned>(slot) < static_cast<unsigned>(kHotbarSlots); }

int clamp_count(int n) { return std::clamp(n, kHotbarMinSlots, kHotbarSlots); }

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Marks the record loaded before any file is read, so a character without a file keeps the
// defaults and is not looked up again on each call.
void reset_for(HotbarLayout& layout, std::string_view name) {
  layout = HotbarLayout{};
  layout.name = std::string(name);
  layout.loaded = true;
}

void save_changed() { save_hotbar_layout(); }

}  // namespace

// Creates the folder as a side effect and ignores failure. The returned path is not yet mapped;
// save_hotbar_layout maps it before writing.
std::string hotbar_layout_path(std::string_view name) {
  std::error_code ignored;
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged("save/layouts"), ignored);
  return character_layout_path(name, "hotbar");
}

void load_hotbar_layout(std::string_view name) {
  HotbarLayout& layout = record();
  reset_for(layout, name);
  const std::string path = hotbar_layout_path(name);
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes)) return;
  read_hotbar_layout_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), layout);
}

bool save_hotbar_layout() {
  const HotbarLayout& layout = record();
  const std::string path = qm::shared::data::map_path_if_packaged(hotbar_layout_path(layout.name));
  return qm::shared::write_file_atomic(path, write_hotbar_layout_text(layout));
}

// The reference is to the shared record, so asking for another name replaces the contents behind
// references already held.
HotbarLayout& hotbar_layout(std::string_view character_name) {
  HotbarLayout& layout = record();
  if (!layout.loaded || layout.name != character_name) load_hotbar_layout(character_name);
  return layout;
}

HotbarLayout& hotbar_layout_record() { return record(); }

// Writes nothing to disk; with loaded back at its default, the next hotbar_layout call reads the
// file again.
void reset_hotbar_layout() { record() = HotbarLayout{}; }

void set_hotbar_item(int slot, int item_id) {
  if (!in_slots(slot) || item_id <= 0) return;
  HotbarLayout& layout = record();
  layout.slots[static_cast<std::size_t>(slot)] = {HotbarSlot::kItem, item_id};
  layout.flash_ms[static_cast<std::size_t>(slot)] = now_ms();
  save_changed();
}

void set_hotbar_spell(int slot, int spell) {
  // Accepts 0 to 99: spell 0 is valid, unlike item id 0.
  if (!in_slots(slot) || static_cast<unsigned>(spell) > 99u) return;
  HotbarLayout& layout = record();
  layout.slots[static_cast<std::size_t>(slot)] = {HotbarSlot::kSpell, spell};
  layout.flash_ms[static_cast<std::size_t>(slot)] = now_ms();
  save_changed();
}

void swap_hotbar_slots(int a, int b) {
  if (!in_slots(a) || !in_slots(b) || a == b) return;
  HotbarLayout& layout = record();
  std::swap(layout.slots[static_cast<std::size_t>(a)], layout.slots[static_cast<std::size_t>(b)]);
  save_changed();
}

void clear_hotbar_slot(int slot) {
  if (!in_slots(slot)) return;
  record().slots[static_cast<std::size_t>(slot)] = {};
  save_changed();
}

void set_hotbar_slot_count(int n) {
  // Entries beyond a smaller count are not cleared, so they reappear when the bar grows again.
  record().slot_count = clamp_count(n);
  save_changed();
}

void set_hotbar_small(bool on) {
  record().small = on;
  save_changed();
}

void set_hotbar_hidden(bool on) {
  record().hidden = on;
  save_changed();
}

HotbarSlot bar_slot_entry(int slot) { return in_slots(slot) ? record().slots[static_cast<std::size_t>(slot)] : HotbarSlot{}; }
int bar_slot_count() { return record().slot_count; }
bool bar_is_small() { return record().small; }
bool bar_is_hidden() { return record().hidden; }
std::uint32_t hotbar_flash_time(int slot) {
  return in_slots(slot) ? record().flash_ms[static_cast<std::size_t>(slot)] : 0u;
}

}  // namespace qm::hud
