// The character window in the running game screen: a few worn-item
// definitions, the window at scale 100 and taps on its boxes and buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"

namespace qm::test {

inline constexpr int kHelm = 140;
inline constexpr int kBody = 141;
inline constexpr int kRobe = 142;
inline constexpr int kSword = 143;
inline constexpr int kAxe = 144;
inline constexpr int kArrows = 145;
inline constexpr int kCape = 146;
inline constexpr int kBoots = 147;
inline constexpr int kLongLeggings = 479;

class CharacterWindow : public qm::test::BagWindowFixture {
 protected:
  CharacterWindow() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    ConfigManager::get().display.f5ScalePct = 100;
    game.equip_slots.fill(-1);
    player().strength = 50;
    player().level = 50;
    player().appearance_type = 1;
    // The worn atlas: demo items have no sheets of their own, so worn layers
    // draw their pack pictures (the shared sheet).
    game.item_sprites.set(0, new qm::test::RecordingSprite(64, qm::test::kBagFrame, qm::test::kBagFrame));
    define(kHelm, "Leather Helm", 5, 1);
    define(kBody, "Tunic", 6, 2);
    define(kRobe, "Robe", 7, 13);
    define(kSword, "Long Sword", 8, 8);
    define(kAxe, "Great Axe", 9, 9);
    CItem& arrows = define(kArrows, "Arrows", 10, 0);
    arrows.use_kind = 1;
    arrows.stackable = 1;
    define(kCape, "Cape", 11, 12);
    define(kBoots, "Boots", 12, 5);
    define(kLongLeggings, "Long Leggings", 13, 4);
    EventMessageLog::instance().clear();
  }
  ~CharacterWindow() override { ConfigManager::get().display.f5ScalePct = 88; }

  DialogBox_Character& sheet() {
    return *dynamic_cast<DialogBox_Character*>(dialogs().get_dialog(DialogBox_Character::kId));
  }
  bool open(int id) const { return const_cast<CharacterWindow*>(this)->dialogs().is_enabled(id); }
  // A worn item: carried at `slot` and marked worn at its entry.
  CItem& wear(int slot, int id, int entry) {
    CItem& item = carry(slot, id, 0, 0);
    game.equipped[static_cast<std::size_t>(slot)] = 1;
    game.equip_slots[static_cast<std::size_t>(entry)] = static_cast<std::int16_t>(slot);
    return item;
  }
  void frame() {
    input()->begin_frame();
    sheet().on_draw();
  }
  // The centre of slot box `box` on the screen.
  int box_x(int box) const { return const_cast<CharacterWindow*>(this)->sheet().x + equipment::box_at(box).x + 14; }
  int box_y(int box) const { return const_cast<CharacterWindow*>(this)->sheet().y + equipment::box_at(box).y + 14; }
  // A tap on a button drawn in the last frame.
  void tap_button(int type) {
    for (const auto& b : sheet().buttons) {
      if (b.type != type) continue;
      tap(sheet().x + b.x + b.w / 2, sheet().y + b.y + b.h / 2);
      return;
    }
    ADD_FAILURE() << "no button of type " << type;
  }
};

}  // namespace qm::test
