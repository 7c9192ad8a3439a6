// The pet window's controls under the card: the combat-mode buttons, the
// page tabs, the action row with its hints, and the rename form over the card.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/social/pet_badges.h"
#include "client/windows/social/pet_draw_kit.h"
#include "client/windows/social/pet_texts.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/player/player_record.h"

namespace {

using namespace pet_draw;
using qm::shared::render::IntRect;

// Draws the pet window's lower controls and turns clicks on them into pet actions, page changes or
// a rename. Drawing, clicking and hinting each rebuild the same rectangles from these offsets and
// the window's x and y, so a control moved in one place must move in the others. A click handler
// returns true once it has consumed the click, even when nothing was sent. Renaming spans several
// calls: the action row fills rename_text, binds the text box to it and sets rename_active, and
// the form's buttons later end the input and send the result.
constexpr int kScreenWidth = 800;
constexpr int kModeLeft = 142;
// Equal to kModeWidth, so the mode buttons touch without overlapping: button 0 covers 142 to 211
// and button 1 starts at 212.
constexpr int kModeStep = 70;
constexpr int kModeWidth = 70;
constexpr int kModeHeight = 20;
constexpr int kTabLeft = 8;
constexpr int kTabStep = 114;
constexpr int kTabDrop = 26;
constexpr int kTabHeight = 19;
constexpr int kActionLeft = 8;
// Four pixels more than kActionWidth, which leaves a gap between action buttons where a click hits
// none of them.
constexpr int kActionStep = 87;
// A fixed drop from the window's top, unlike the mode buttons and tabs, whose row comes from
// combat_row(pet).
constexpr int kActionTop = 463;
constexpr int kActionWidth = 83;
constexpr int kActionHeight = 22;
constexpr int kLabelShrinkWidth = 78;
constexpr int kActions = 4;
constexpr int kRenameChars = 20;
constexpr IntRect kConfirm{90, 200, 86, 20};
constexpr IntRect kCancel{184, 200, 86, 20};
constexpr int kRenameBoxX = 90;
constexpr int kRenameBoxY = 170;
constexpr RgbaColor kRenameShade{0, 0, 0, 170};
constexpr std::array<const char*, 3> kTabLabels{pet_text::kBonusesTab, pet_text::kClassTab, pet_text::kSpellsTab};

// These values are also the positions in the array action_buttons returns and the k that
// action_rect takes, so the order here sets the order on screen.
enum Action { kFeedButton = 0, kRenameButton = 1, kUpgradeButton = 2, kEquipButton = 3 };

// Used only for the pressed look of a button under the pointer; without an input backend it reads
// as not held.
bool left_held() {
  auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_mouse_down(0);
}

}  // namespace

void DialogBox_Pet::draw_combat_modes(const PetSlot& pet, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int row = y + combat_row(pet);
  draw_currency_text_colored(game, x + 10, row + 2, pet_text::kCombatMode, kLabel);
  for (int j = 0; j < kPetCombatModes; ++j) {
    const IntRect r{x + kModeLeft + kModeStep * j, row, kModeWidth, kModeHeight};
    const bool hovered = inside(mx, my, r.x, r.y, r.width, r.height);
    const RgbaColor colour =
        draw_skin_button_bg(renderer, r.x, r.y, r.width, r.height, hovered, hovered && left_held(), true,
                            j == pet.combat_mode);
    // The width limit of 1000 is far beyond the 70-pixel button, so in practice mode labels are
    // not shrunk to fit. The colour comes from the background call, which must therefore run
    // first.
    button_label(r, kPetCombatModeTable[static_cast<std::size_t>(j)].label, colour, mode_size(), 1000);
  }
  // The strip gets its vertical offset relative to the window, while click_page_tabs adds y
  // itself. It is not given kTabLeft, kTabStep or kTabHeight, so those must agree with the strip's
  // own layout for clicks to land on the drawn tabs.
  window_drawing::draw_tab_strip(renderer, x, y, kTabLabels.data(), static_cast<int>(kTabLabels.size()), page,
                                 mx, my, combat_row(pet) + kTabDrop, true);
}

bool DialogBox_Pet::click_combat_modes(const PetSlot& pet, int mx, int my) {
  const int row = y + combat_row(pet);
  for (int j = 0; j < kPetCombatModes; ++j) {
    if (!inside(mx, my, x + kModeLeft + kModeStep * j, row, kModeWidth, kModeHeight)) continue;
    // Sends the mode's index in kPetCombatModeTable. The slot is const here, so the highlight
    // stays on the old mode until pet.combat_mode is changed elsewhere.
    send(pet_action::kCombatMode, j);
    return true;
  }
  return false;
}

bool DialogBox_Pet::click_page_tabs(const PetSlot& pet, int mx, int my) {
  const int top = y + combat_row(pet) + kTabDrop;
  for (int j = 0; j < static_cast<int>(kTabLabels.size()); ++j) {
    if (!inside(mx, my, x + kTabLeft + kTabStep * j, top, kTabStep, kTabHeight)) continue;
    // Clicking the open tab is consumed without a sound. Changing page is local to the window and
    // sends nothing.
    if (j != page) {
      page = j;
      AudioManager::instance().play_sound(2, 14, 5, 0);
    }
    return true;
  }
  return false;
}

namespace {

struct ActionButton {
  const char* label;
  bool enabled;
};

// Decides label and enabled state for both the row and its hints, so the two agree. At
// kPetMaxLevel the upgrade button turns into a disabled kMax. A null pet is accepted; with
// PetLife::Empty, as draw_actions passes it, all four buttons come out disabled.
std::array<ActionButton, kActions> action_buttons(const PetSlot* pet, PetLife life, bool is_equipped) {
  const bool alive = life == PetLife::Alive;
  const bool at_top = pet != nullptr && pet->level >= kPetMaxLevel;
  return {{{pet_text::kFeed, alive},
           {pet_text::kRename, alive},
           {at_top ? pet_text::kMax : pet_text::kUpgrade, alive && !at_top},
           {is_equipped ? pet_text::kUnequip : pet_text::kEquip, alive || life == PetLife::Ready}}};
}

IntRect action_rect(int x, int y, int k) {
  return {x + kActionLeft + kActionStep * k, y + kActionTop, kActionWidth, kActionHeight};
}

}  // namespace

void DialogBox_Pet::draw_actions(const PetSlot* pet, int slot, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  // The null test comes first so that equipped(slot) is not asked about a slot without a pet.
  const bool is_equipped = pet != nullptr && equipped(slot);
  const PetLife life = pet != nullptr ? pet_life(*pet, now()) : PetLife::Empty;
  const auto buttons = action_buttons(pet, life, is_equipped);
  for (int k = 0; k < kActions; ++k) {
    const IntRect r = action_rect(x, y, k);
    const ActionButton& b = buttons[static_cast<std::size_t>(k)];
    const bool hovered = b.enabled && inside(mx, my, r.x, r.y, r.width, r.height);
    // Equip is highlighted only while it is available and the pet is not yet equipped; the other
    // three are never drawn active.
    const bool active = k == kEquipButton && b.enabled && !is_equipped;
    const RgbaColor colour =
        draw_skin_button_bg(renderer, r.x, r.y, r.width, r.height, hovered, hovered && left_held(), b.enabled, active);
    // Labels may take 77 of the button's 83 pixels, about 3 free on each side, before button_label
    // reduces the size.
    button_label(r, b.label, colour, button_size(), kLabelShrinkWidth - 1);
  }
}

bool DialogBox_Pet::click_actions(const PetSlot& pet, int slot, int mx, int my) {
  const bool alive = pet_life(pet, now()) == PetLife::Alive;
  for (int k = 0; k < kActions; ++k) {
    const IntRect r = action_rect(x, y, k);
    if (!inside(mx, my, r.x, r.y, r.width, r.height)) continue;
    switch (k) {
      case kFeedButton:
        if (alive) send(pet_action::kFeed);
        return true;
      case kRenameButton:
        if (!alive) return true;
        // The name sits in a fixed-size buffer that may be full with no terminator, so strnlen
        // stops at its size instead of reading past the end.
        rename_text.assign(pet.name.data(), strnlen(pet.name.data(), pet.name.size()));
        text_input_manager::end_input();
        text_input_manager::instance().start_input(x + kRenameBoxX, y + kRenameBoxY, kRenameChars, rename_text);
        rename_active = true;
        AudioManager::instance().play_sound(2, 14, 5, 0);
        return true;
      case kUpgradeButton:
        if (alive && pet.level < kPetMaxLevel) send(pet_action::kUpgrade);
        return true;
      default: send(equipped(slot) ? pet_action::kUnequip : pet_action::kEquip); return true;
    }
  }
  return false;
}

void DialogBox_Pet::draw_rename_form(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer != nullptr) renderer->fill_rect(x + 9, y + 97, 342, 148, &kRenameShade);
  text_centred(x, y + 148, kWidth, pet_text::kNewName, kLabel);
  text_input_manager& box = text_input_manager::instance();
  // The text box is a single shared instance. It is moved along with the window only while bound
  // to rename_text; otherwise this would drag another field's input to the pet card.
  if (box.is_bound_to(rename_text)) box.set_position(x + kRenameBoxX, y + kRenameBoxY);
  const auto button = [&](const IntRect& at, const char* label, bool active) {
    const IntRect r{x + at.x, y + at.y, at.width, at.height};
    draw_skin_button(renderer, r, label, inside(mx, my, r.x, r.y, r.width, r.height), true, active);
  };
  button(kConfirm, pet_text::kConfirm, true);
  button(kCancel, pet_text::kCancel, false);
}

// Clicks outside both buttons return false and leave the form open. Either button closes it.
bool DialogBox_Pet::click_rename_form(int mx, int my) {
  const bool confirm = inside(mx, my, x + kConfirm.x, y + kConfirm.y, kConfirm.width, kConfirm.height);
  const bool cancel = inside(mx, my, x + kCancel.x, y + kCancel.y, kCancel.width, kCancel.height);
  if (!confirm && !cancel) return false;
  // The box writes its text into the bound string as it ends.
  text_input_manager::end_input();
  rename_active = false;
  // Checked after end_input, since only then does rename_text hold what was typed. size() counts
  // bytes: 20 are sent, while 21 or an empty name close the form with just the click sound, as
  // cancel does.
  if (confirm && !rename_text.empty() && rename_text.size() <= static_cast<std::size_t>(kRenameChars)) {
    send(pet_action::kRename, 0, 0, rename_text.c_str());
  } else {
    AudioManager::instance().play_sound(2, 14, 5, 0);
  }
  return true;
}

void DialogBox_Pet::draw_hints(const PetSlot& pet, int slot, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int row = y + combat_row(pet);
  for (int j = 0; j < kPetCombatModes; ++j) {
    const IntRect r{x + kModeLeft + kModeStep * j, row, kModeWidth, kModeHeight};
    if (!inside(mx, my, r.x, r.y, r.width, r.height)) continue;
    const PetCombatMode& mode = kPetCombatModeTable[static_cast<std::size_t>(j)];
    draw_hint_box(renderer, r, mode.label, mode.hint, kScreenWidth);
  }
  const auto buttons = action_buttons(&pet, pet_life(pet, now()), equipped(slot));
  for (int k = 0; k < kActions; ++k) {
    const IntRect r = action_rect(x, y, k);
    // Tests the pointer alone, not the enabled flag, so disabled buttons still explain themselves,
    // such as the upgrade button at top level.
    if (!inside(mx, my, r.x, r.y, r.width, r.height)) continue;
    std::string body;
    switch (k) {
      case kFeedButton: body = pet_text::kFeedHint; break;
      case kRenameButton: body = pet_text::kRenameHint; break;
      case kUpgradeButton:
        if (pet.level < kPetMaxLevel) {
          const PetUpgradeCost cost = pet_upgrade_cost(pet.level);
          char line[160];
          // The arguments must keep the order and types of the conversions in kUpgradeHint. A
          // level 3 pet shows 4 as its next level, with the cost looked up for 3. snprintf cuts
          // the line at 159 characters.
          std::snprintf(line, sizeof line, pet_text::kUpgradeHint, pet.level + 1, cost.ek, cost.contribution);
          body = line;
        } else {
          body = pet_text::kMaxLevelHint;
        }
        break;
      default: body = equipped(slot) ? pet_text::kUnequipHint : pet_text::kEquipHint; break;
    }
    draw_hint_box(renderer, r, buttons[static_cast<std::size_t>(k)].label, body, kScreenWidth);
  }
}
