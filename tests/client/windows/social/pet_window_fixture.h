// The pet window in the running game screen, shown as the character
// window's PETS tab at scale 100: pets put into the player record by hand,
// frames drawn with a recording renderer at a clock the test sets, taps
// through the game's own input, and the pet commands that reach the server.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/character/hosted_tab_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

inline constexpr std::uint16_t kPetCommand = 2688;

class PetWindowFixture : public HostedTabFixture {
 protected:
  PetWindowFixture() : HostedTabFixture(DialogBox_Pet::kId) {}

  DialogBox_Pet& pets() { return *dynamic_cast<DialogBox_Pet*>(dialogs().get_dialog(DialogBox_Pet::kId)); }
  PetSlot& slot(int i) { return player().pets[static_cast<std::size_t>(i)]; }

  // A living pet of `species` in slot i.
  PetSlot& give_pet(int i, int species, const std::string& name, int pet_class = 0) {
    PetSlot& s = slot(i);
    s = PetSlot{};
    s.species = static_cast<std::uint8_t>(species);
    std::memcpy(s.name.data(), name.data(), std::min(name.size(), s.name.size() - 1));
    s.hp = 80;
    s.max_hp = 100;
    s.hunger = 70;
    s.pet_class = static_cast<std::uint8_t>(pet_class);
    return s;
  }
  // A spell the player knows (with its table entry).
  void know_spell(int id, const std::string& name) {
    auto spell = std::make_unique<CMagic>();
    spell->name = name;
    game.magic_table[static_cast<std::size_t>(id)] = std::move(spell);
    player().spells_known[static_cast<std::size_t>(id)] = 1;
  }

  // The PETS tab chosen the way a player does: the character window opened,
  // then its PETS tab.
  void open_pets() {
    dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
    frame();
    auto& sheet = *dynamic_cast<DialogBox_Character*>(dialogs().get_dialog(DialogBox_Character::kId));
    for (const auto& b : sheet.buttons) {
      if (b.type != kPetsButton) continue;
      const int px = sheet.x + b.x + b.w / 2;
      const int py = sheet.y + b.y + b.h / 2;
      frame_at(px, py);
      tap(px, py);
      break;
    }
    frame();
    ASSERT_TRUE(dialogs().is_enabled(DialogBox_Pet::kId));
  }
  static constexpr int kPetsButton = 5;


  // The pet commands a tap at (dx, dy) of the window sends.
  std::vector<Bytes> pet_commands_by_tap(int dx, int dy, std::size_t expected = 1) {
    return commands(sent_by(expected, [&] { tap_window(dx, dy); }), kPetCommand);
  }

};

}  // namespace qm::test
