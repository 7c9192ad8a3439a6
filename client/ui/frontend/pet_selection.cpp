/*
 * Keeps each character slot's chosen pet valid and stores the choices in a small file per account.
 * Loading reads four bytes and passes them to a merge that first drops choices without a matching
 * pet and then fills the gaps, so a choice already held in memory wins over the file. Saving turns
 * the slots back into the same four bytes and replaces the file atomically.
 */
#include "client/ui/frontend/pet_selection.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"

namespace qm::client::frontend {

std::string pet_selection_file(std::string_view account) {
  if (account.empty()) return {};
  for (const char c : account) {
    // The cast is needed because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return {};
  }
  return qm::shared::data::map_path_if_packaged("pet_sel_" + std::string(account) + ".dat");
}

bool pet_exists(const CCharInfo& info, int pet) {
  // The range test must come first, as it guards the array index. A pet exists when its first
  // element is non-zero.
  return pet >= 0 && pet <= 2 && info.pets[static_cast<std::size_t>(pet)][0] != 0;
}

void apply_pet_selection(CharacterSlots& slots, const std::uint8_t* bytes, std::size_t length) {
  for (auto& slot : slots) {
    if (slot != nullptr && !pet_exists(*slot, slot->selected_pet)) slot->selected_pet = -1;
  }
  if (bytes == nullptr || length < slots.size()) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    CCharInfo* slot = slots[i].get();
    // After the first pass a slot holds either an existing pet or -1, so this skips valid choices.
    if (slot == nullptr || slot->selected_pet != -1) continue;
    if (bytes[i] <= 2 && pet_exists(*slot, bytes[i])) slot->selected_pet = bytes[i];
  }
}

std::array<std::uint8_t, 4> pet_selection_bytes(const CharacterSlots& slots) {
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const CCharInfo* slot = slots[i].get();
    // A selection of -1 becomes 255 in the cast, the same value as kNoPet.
    out[i] = slot == nullptr ? kNoPet : static_cast<std::uint8_t>(slot->selected_pet);
  }
  return out;
}

int next_pet(const CCharInfo& info) {
  // The search starts after the current choice: with pets 0 and 2, -1 leads to 0, 0 to 2, and 2 to
  // -1.
  const int from = info.selected_pet < -1 ? -1 : info.selected_pet;
  for (int pet = from + 1, tries = 0; pet <= 2 && tries < 4; ++pet, ++tries) {
    if (pet_exists(info, pet)) return pet;
  }
  return -1;
}

void load_pet_selection_file(CharacterSlots& slots, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      char buffer[4] = {};
      in.read(buffer, sizeof buffer);
      // A partial read leaves bytes empty, so a truncated file never fills just some of the slots.
      if (in.gcount() == sizeof buffer) bytes.assign(buffer, buffer + sizeof buffer);
    }
  }
  apply_pet_selection(slots, bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

bool save_pet_selection_file(const CharacterSlots& slots, const std::string& path) {
  if (path.empty()) return false;
  const std::array<std::uint8_t, 4> bytes = pet_selection_bytes(slots);
  return qm::shared::write_file_atomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace qm::client::frontend
