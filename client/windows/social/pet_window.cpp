// The pet window's life and the order its parts draw and take clicks in:
// slot buttons first, then the picker or the card with its bars, combat
// modes, page and action row, hints last.
#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/social/pet_tables.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kClassMage = 3;
// The row sits 16 lower for a Mage pet that has mana. A Mage pet whose max_mana is 0 keeps the
// ordinary 290.
constexpr int kCombatRowMage = 306;
constexpr int kCombatRow = 290;
constexpr int kFirstSpell = 1;
constexpr int kLastSpell = 99;

}  // namespace

DialogBox_Pet::DialogBox_Pet(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
}

bool DialogBox_Pet::on_enable(int, std::int64_t, int, const char*) {
  // A repeated call on an open window changes nothing, so a half-typed name or an open picker
  // survives it. Otherwise the window starts with no rename and no picker.
  if (enabled) return true;
  if (rename_active) text_input_manager::end_input();
  rename_active = false;
  rename_text.clear();
  picker_slot = -1;
  return true;
}

bool DialogBox_Pet::on_disable() {
  // Gives text input back when the window goes away in the middle of a rename. The typed text
  // stays until the next opening clears it.
  end_rename();
  picker_slot = -1;
  return true;
}

int DialogBox_Pet::shown_slot() const {
  const CPlayer* p = player();
  return p != nullptr ? pet_shown_slot(p->selected_pet_slot) : 0;
}

const PetSlot* DialogBox_Pet::shown_pet() const {
  const CPlayer* p = player();
  // Points into the player's record, not at a copy, and is null only without a player. An empty
  // slot still gives a pointer, so callers must test occupied().
  return p != nullptr ? &p->pets[static_cast<std::size_t>(shown_slot())] : nullptr;
}

bool DialogBox_Pet::equipped(int slot) const {
  const CPlayer* p = player();
  return p != nullptr && p->equipped_pet_slot == static_cast<std::uint32_t>(slot);
}

int DialogBox_Pet::combat_row(const PetSlot& pet) {
  return pet.pet_class == kClassMage && pet.max_mana >= 1 ? kCombatRowMage : kCombatRow;
}

bool DialogBox_Pet::picker_shown() const {
  const PetSlot* pet = shown_pet();
  // picker_slot alone is not enough: switching to a pet that is not a Mage hides the picker at
  // once, even while picker_slot still holds a slot.
  return picker_slot >= 0 && pet != nullptr && pet->pet_class == kClassMage;
}

std::vector<int> DialogBox_Pet::known_spells() const {
  std::vector<int> out;
  const CPlayer* p = player();
  if (p == nullptr || game == nullptr) return out;
  for (int id = kFirstSpell; id <= kLastSpell; ++id) {
    // Both tests matter, as the picker reads the table entry's name without checking it. Ids come
    // out in rising order, from 1 to 99.
    if (p->spells_known[static_cast<std::size_t>(id)] > 0 && game->magic_table[static_cast<std::size_t>(id)] != nullptr) {
      out.push_back(id);
    }
  }
  return out;
}

std::uint32_t DialogBox_Pet::now() const { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void DialogBox_Pet::send(int action, int b, int c, const char* name) {
  // The command goes to the slot shown at this moment. What b and c mean depends on the action:
  // for kSetSpell they are the spell slot and the spell id. The sound plays even without a game.
  if (game != nullptr) game->send_pet_command(action, shown_slot(), b, c, name);
  AudioManager::instance().play_sound(2, 14, 5, 0);
}

void DialogBox_Pet::end_rename() {
  // Ends text input only if this window's rename is active, so calls at other times do not disturb
  // it.
  if (rename_active) text_input_manager::end_input();
  rename_active = false;
}

void DialogBox_Pet::draw_in_host() {
  const PetSlot* pet = shown_pet();
  if (pet == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int slot = shown_slot();
  draw_slot_buttons(mx, my);
  if (picker_shown()) {
    draw_spell_picker(mx, my);
    return;
  }
  draw_card(*pet, slot);
  if (!pet->occupied()) {
    // An empty slot has no pet to describe, so the action row gets null, and the bars, modes, page
    // and hints are skipped.
    draw_actions(nullptr, slot, mx, my);
    return;
  }
  if (rename_active) draw_rename_form(mx, my);
  draw_bars(*pet);
  draw_combat_modes(*pet, mx, my);
  draw_page(*pet, slot, mx, my);
  draw_actions(pet, slot, mx, my);
  draw_hints(*pet, slot, mx, my);
}

bool DialogBox_Pet::click_in_host() {
  const PetSlot* pet = shown_pet();
  if (pet == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The picker goes first and takes every click inside its panel; only clicks outside it reach the
  // slot buttons.
  if (picker_shown() && click_spell_picker(mx, my)) return true;
  if (click_slot_buttons(mx, my)) return true;
  // The picker hides the action row and the combat buttons: clicks on their
  // empty places must not feed, upgrade or switch the pet unseen.
  if (picker_shown()) return false;
  // Read again because the handlers above can run code that changes the selected slot.
  pet = shown_pet();
  if (!pet->occupied()) return false;
  if (rename_active && click_rename_form(mx, my)) return true;
  if (click_page_tabs(*pet, mx, my)) return true;
  const PetLife life = pet_life(*pet, now());
  // Tabs and the rename form come before this test and so work while the pet is respawning;
  // actions, combat modes and the page's own controls do not.
  if (life != PetLife::Alive && life != PetLife::Ready) return false;
  if (click_actions(*pet, shown_slot(), mx, my)) return true;
  if (click_combat_modes(*pet, mx, my)) return true;
  return click_page(*pet, mx, my);
}
