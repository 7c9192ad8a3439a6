// The per-account choice of each character's pet: four bytes, one per slot,
// the pet index 0..2 or 255 for none or an empty slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/frontend/login_reply.h"

namespace qm::client::frontend {

inline constexpr std::uint8_t kNoPet = 255;

// "pet_sel_<account>.dat", or "" when the account name is not plain letters
// and digits (it names a file, so nothing else may shape the path).
std::string pet_selection_file(std::string_view account);

bool pet_exists(const CCharInfo& info, int pet);
// Drops choices naming no existing pet, then takes each slot's byte from
// `bytes` where the slot has no choice left and the byte names an existing pet.
void apply_pet_selection(CharacterSlots& slots, const std::uint8_t* bytes, std::size_t length);
std::array<std::uint8_t, 4> pet_selection_bytes(const CharacterSlots& slots);
// The next existing pet after the slot's choice, or -1 when none follows.
int next_pet(const CCharInfo& info);

// File forms: a short, missing or unreadable file changes nothing more than
// the clean-up; a failed write keeps the old file, is only logged, and
// returns false (as does an empty path).
void load_pet_selection_file(CharacterSlots& slots, const std::string& path);
bool save_pet_selection_file(const CharacterSlots& slots, const std::string& path);

}  // namespace qm::client::frontend
