// The hotbar's contents and shape for the character being played, kept in a
// small text file per character under "save/layouts/". Every edit saves at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::hud {

struct HotbarSlot {
  static constexpr std::uint8_t kEmpty = 0;
  static constexpr std::uint8_t kItem = 1;
  static constexpr std::uint8_t kSpell = 2;
  std::uint8_t kind = kEmpty;
  std::int32_t id = 0;  // item definition id or spell id; 0 when empty
  bool operator==(const HotbarSlot&) const = default;
};

inline constexpr int kHotbarSlots = 10;
inline constexpr int kHotbarMinSlots = 6;

struct HotbarLayout {
  std::string name;
  bool loaded = false;
  int slot_count = kHotbarSlots;
  bool small = true;
  bool hidden = false;
  std::array<HotbarSlot, kHotbarSlots> slots{};
  std::array<std::uint32_t, kHotbarSlots> flash_ms{};  // not saved
};

// "save/layouts/" + the name's ASCII letters, digits and "_" (else "default")
// + "_hotbar.cfg". Creates the folder (failures ignored).
std::string hotbar_layout_path(std::string_view name);

// Applies the file's lines to `layout` (which the caller has reset).
void read_hotbar_layout_text(std::string_view text, HotbarLayout& layout);
std::string write_hotbar_layout_text(const HotbarLayout& layout);

// The process-wide record, reloaded when it is not loaded or belongs to
// another character.
HotbarLayout& hotbar_layout(std::string_view character_name);
// The record as it stands, without loading.
HotbarLayout& hotbar_layout_record();
void load_hotbar_layout(std::string_view name);
// False (logged) when the file could not be replaced; the old file and the
// record in memory both stay as they are.
bool save_hotbar_layout();
// Back to the empty, not-loaded record (tests).
void reset_hotbar_layout();

// Edits of the current record; each saves the file. The caller maps an
// inventory position to the item definition id (0 or less: nothing).
void set_hotbar_item(int slot, int item_id);
void set_hotbar_spell(int slot, int spell);
void swap_hotbar_slots(int a, int b);
void clear_hotbar_slot(int slot);
void set_hotbar_slot_count(int n);
void set_hotbar_small(bool on);
void set_hotbar_hidden(bool on);

HotbarSlot bar_slot_entry(int slot);
int bar_slot_count();
bool bar_is_small();
bool bar_is_hidden();
std::uint32_t hotbar_flash_time(int slot);

}  // namespace qm::hud
