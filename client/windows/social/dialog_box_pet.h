// The pet window (55), the character window's PETS tab: the three pet slots,
// the card of the selected pet with its bars, combat mode and commands, the
// rename form, the BONUSES / CLASS / SPELLS pages and the spell picker. The
// pets themselves live in the player record; the window only picks a slot
// and sends pet commands, and the next pet list shows their effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"

struct PetSlot;

class DialogBox_Pet : public IDialogBox, public f5_hosted {
 public:
  static constexpr int kId = 55;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr int kPickerRows = 19;

  explicit DialogBox_Pet(CGame* owner);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  void draw_in_host() override;
  bool click_in_host() override;

  // The slot shown (0..2) and its record; null without a player.
  int shown_slot() const;
  const PetSlot* shown_pet() const;
  // The spells the player knows that the spell table defines, by id.
  std::vector<int> known_spells() const;
  // Distance from the window top to the combat-mode row: lower for a Mage
  // with mana, whose mana bar takes a row.
  static int combat_row(const PetSlot& pet);
  // Whether the spell picker takes the card's place.
  bool picker_shown() const;

  bool rename_active = false;
  std::string rename_text;
  std::int32_t picker_slot = -1;
  std::int32_t picker_scroll = 0;
  std::int32_t page = 0;

 private:
  bool equipped(int slot) const;
  void send(int action, int b = 0, int c = 0, const char* name = nullptr);
  void end_rename();
  std::uint32_t now() const;

  void draw_slot_buttons(int mx, int my);
  void draw_card(const PetSlot& pet, int slot);
  void draw_bars(const PetSlot& pet);
  void draw_combat_modes(const PetSlot& pet, int mx, int my);
  void draw_actions(const PetSlot* pet, int slot, int mx, int my);
  void draw_rename_form(int mx, int my);
  void draw_hints(const PetSlot& pet, int slot, int mx, int my);
  void draw_page(const PetSlot& pet, int slot, int mx, int my);
  void draw_bonuses_page(const PetSlot& pet, bool is_equipped);
  void draw_class_page(const PetSlot& pet, int mx, int my);
  void draw_spells_page(const PetSlot& pet, int mx, int my);
  void draw_spell_picker(int mx, int my);

  bool click_slot_buttons(int mx, int my);
  bool click_rename_form(int mx, int my);
  bool click_actions(const PetSlot& pet, int slot, int mx, int my);
  bool click_combat_modes(const PetSlot& pet, int mx, int my);
  bool click_page_tabs(const PetSlot& pet, int mx, int my);
  bool click_page(const PetSlot& pet, int mx, int my);
  bool click_class_page(const PetSlot& pet, int mx, int my);
  bool click_spells_page(const PetSlot& pet, int mx, int my);
  bool click_spell_picker(int mx, int my);
};
