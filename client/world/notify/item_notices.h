// What the item notification handlers share: the carried item of a slot,
// creating a new carried item, taking a worn item off, the pickup line and
// the item instance fields the server's records carry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/windows/items/item_fields.h"

class CGame;
class CItem;

inline constexpr int kCarriedSlots = 50;
inline constexpr int kEquipPositions = 16;

// Set by the enchanting window when it asks to recover an item: the next
// picked-up item makes no sound.
bool& silent_pickup_flag();
inline bool& mute_next_item_sound() { return silent_pickup_flag(); }

// The carried item of a slot; null without a player, for a slot outside
// 0..49 or an empty one.
CItem* carried_item(CGame& game, int slot);
// The first carried item with the id, and its slot; null when none.
CItem* find_carried_item(CGame& game, std::int16_t item_id, int* slot = nullptr);
// The equip position a definition's item is worn at (14 for hand kind 1);
// -1 outside 0..15.
int worn_position_of(const CItem& definition);

// Writers of the item instance fields, from the groups the server's item
// messages send them in.
void set_colours(CItem& item, std::uint8_t colour, std::uint8_t dye);
void set_attribute_words_5_to_7(CItem& item, std::int16_t w5, std::int16_t w6, std::int16_t w7);
void set_attribute_words_1_to_4(CItem& item, const std::array<std::int16_t, 4>& words);
void set_attribute_bytes(CItem& item, const std::array<std::uint8_t, 6>& bytes);
void set_gem_ids(CItem& item, const std::array<std::int16_t, 3>& ids);
// The three gem levels, the epic mark and the instance byte, in that order.
void set_gem_levels_and_flags(CItem& item, const std::array<std::uint8_t, 5>& bytes);

// Puts a new item into the first empty slot: placement point, the position
// message, the slot unlocked and written into the inventory order. Returns
// the slot, or -1 when every slot is taken or the id is outside 1..6999
// (nothing is created then).
int create_carried_item(CGame& game, std::int16_t item_id, std::uint64_t count);

// Takes the slot's worn item off: the equip position of its definition is
// emptied when `clear_position` and the definition exists, and the slot's
// equipped flag is cleared. Nothing happens for an item not worn.
void unwear_item(CGame& game, int slot, bool clear_position);

// The pickup line: the name, " x{count}" above a count of 1, colour 43 + kind;
// it carries the item so that the log draws its icon.
void push_item_pickup_line(std::int16_t item_id, std::uint64_t count, const std::string& name,
                           int kind);
// 3 epic, 2 custom, 1 when the second stat byte is set, else 0.
int pickup_kind(bool epic, bool custom, std::uint8_t second_stat_byte);

// The display name of a carried item and the definition name of an id
// ("Unknown" without a definition).
std::string display_name_of(const CItem& item);
std::string definition_name_of(const CGame& game, int item_id);

// Every text of the loss and service notices: colour 10, repeats allowed.
void post_item_notice(CGame& game, const std::string& text);
