// The pet window's pages below the combat modes: what the class gives at
// this level and the next, the one-time class choice with the Hunter's
// Quest Mode, and a Mage's three spell slots.
#include <algorithm>
#include <array>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/social/pet_draw_kit.h"
#include "client/windows/social/pet_texts.h"
#include "client/world/player/player_record.h"

namespace {

using namespace pet_draw;
using qm::shared::render::IntRect;

// Added to combat_row(pet), which depends on the pet, so each page works out its top anew. The
// draw and click methods must use the same sum or clicks will miss what is drawn.
constexpr int kPageDrop = 52;
constexpr int kClassMage = 3;
constexpr int kClassHunter = 2;
constexpr int kClasses = 3;
constexpr std::uint8_t kDimmedAlpha = 100;

constexpr int kCardStep = 116;
constexpr int kCardWidth = 112;
constexpr int kCardHeight = 78;
// The x is relative to the window and the y to the page's top, not to the screen.
constexpr IntRect kQuestToggle{260, 84, 92, 16};

constexpr int kSpellRows = 3;
constexpr int kSpellRowStep = 24;
constexpr int kSpellRowDrop = 16;
// Only x and the size are used from these three; y comes from the row. kChange and kUnlock overlap
// between 278 and 318, which works because a row is either open or locked and shows just one of
// them.
constexpr IntRect kChange{248, 0, 70, 20};
constexpr IntRect kClear{322, 0, 26, 20};
constexpr IntRect kUnlock{278, 0, 70, 20};
constexpr RgbaColor kRowFill = pet_colour(0x0f0e0c, 245);
constexpr RgbaColor kRowBorder = pet_colour(0x54462e, 180);
constexpr RgbaColor kQuestHover = pet_colour(0xece4d2);
constexpr RgbaColor kQuestText = pet_colour(0xc8c8cc);

// Replaces the alpha and keeps the hue; the colour is a copy, so the palette constants don't
// change.
RgbaColor dimmed(RgbaColor colour, bool dim) {
  if (dim) colour.a = kDimmedAlpha;
  return colour;
}

// A stored count of 0 still gives one open row, and a count above 3 is cut so that it can't run
// past the rows drawn.
int usable_spell_slots(const PetSlot& pet) { return std::clamp<int>(pet.spell_slots, 1, kSpellRows); }

void click_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }

}  // namespace

void DialogBox_Pet::draw_page(const PetSlot& pet, int slot, int mx, int my) {
  switch (page) {
    case 0: draw_bonuses_page(pet, equipped(slot)); break;
    case 1: draw_class_page(pet, mx, my); break;
    case 2: draw_spells_page(pet, mx, my); break;
    default: break;
  }
}

// False means that nothing on the page took the click. The bonuses page has nothing to click, so
// it falls to the default.
bool DialogBox_Pet::click_page(const PetSlot& pet, int mx, int my) {
  switch (page) {
    case 1: return click_class_page(pet, mx, my);
    case 2: return click_spells_page(pet, mx, my);
    default: return false;
  }
}

// Lists each bonus at the pet's level with the next level's value beside it. A class with no
// bonuses, such as none chosen yet, gets two lines of advice instead.
void DialogBox_Pet::draw_bonuses_page(const PetSlot& pet, bool is_equipped) {
  const int top = y + combat_row(pet) + kPageDrop;
  const PetClassBonuses bonuses = pet_class_bonuses(pet.pet_class);
  if (bonuses.count == 0) {
    text_centred(x + 8, top + 30, 344, pet_text::kChooseClassFirst, kLabel);
    text_centred(x + 8, top + 48, 344, pet_text::kClassTabFree, kDim, small_size());
    return;
  }
  text(x + 10, top - 2, is_equipped ? pet_text::kGivingNow : pet_text::kWhenEquipped, kDim, small_size());
  // At the top level the heading and the second value are both left out, so pet_bonus_value is not
  // asked for a level past the maximum.
  const bool has_next = pet.level < kPetMaxLevel;
  if (has_next) {
    text_right(x + 8, top - 2, 342, format_fields(pet_text::kNextUpgrade, {pet.level + 1}), kDim, small_size());
  }
  for (int i = 0; i < bonuses.count; ++i) {
    const bool left = i < bonuses.left_column;
    const int cx = left ? x + 8 : x + 186;
    const int ry = top + 14 + 16 * (left ? i : i - bonuses.left_column);
    const PetBonusRow& row = bonuses.rows[i];
    draw_currency_text_colored(game, cx + 2, ry, kPetBonusLabels[static_cast<std::size_t>(row.stat)], kLabel);
    const int now_value = pet_bonus_value(pet.pet_class, row.stat, pet.level);
    // The present value ends at cx + 116, the arrow starts at cx + 120 and the next value ends at
    // cx + 164, so the three share a line without meeting.
    text_right(cx, ry, 116, format_fields(pet_text::kBonusValue, {now_value}), kBonusNow);
    if (!has_next) continue;
    const int next_value = pet_bonus_value(pet.pet_class, row.stat, pet.level + 1);
    // A bonus that doesn't grow at the next level shows no arrow.
    if (next_value <= now_value) continue;
    text(cx + 120, ry, pet_text::kArrow, kGold, small_size());
    text_right(cx, ry, 164, format_fields(pet_text::kBonusValue, {next_value}), kBonusNext, small_size());
  }
  if (auto* renderer = qm::shared::render::get_renderer()) {
    // The divider is as tall as the left column, 48 px for three rows.
    renderer->fill_rect(x + 180, top + 14, 1, 16 * bonuses.left_column, &kLine);
  }
}

// Cards 0 to 2 stand for class ids 1 to 3. Once a class is set, no card reacts to the mouse, the
// chosen one is drawn active and the other two are dimmed.
void DialogBox_Pet::draw_class_page(const PetSlot& pet, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int top = y + combat_row(pet) + kPageDrop;
  const bool chosen = pet_class_info(pet.pet_class) != nullptr;
  for (int h = 0; h < kClasses; ++h) {
    const int left = x + 8 + kCardStep * h;
    const bool hovered = !chosen && inside(mx, my, left, top, kCardWidth, kCardHeight);
    const bool active = pet.pet_class == h + 1;
    const bool dim = chosen && !active;
    draw_skin_button_bg(renderer, left, top, kCardWidth, kCardHeight, hovered, false, true, active);
    // Dereferenced without a test, so pet_class_info must know every id from 1 to kClasses;
    // raising kClasses calls for a matching entry there.
    const PetNamedColour& cls = *pet_class_info(h + 1);
    const auto name_style = [&] {
      qm::shared::text::TextStyle s;
      s.color = dimmed(cls.colour, dim);
      s.size = button_size();
      return s;
    }();
    qm::shared::text::draw_text_in_rect(kButtonFont, left, top + 4, kCardWidth, 16, cls.name, &name_style, 1);
    qm::shared::text::TextStyle body;
    body.color = dimmed(kLabel, dim);
    body.size = small_size();
    qm::shared::text::draw_text_wrapped(0, left + 6, top + 22, 100, 30, pet_class_description(h + 1), &body, 1);
    const PetClassBonuses bonuses = pet_class_bonuses(h + 1);
    // Takes the first two bonus rows without looking at count, so each class must have at least
    // two. The values shown are the base ones, not those at the pet's level.
    const std::array<std::string, 4> pieces{kPetBonusLabels[static_cast<std::size_t>(bonuses.rows[0].stat)],
                                            format_fields(pet_text::kBonusValue, {bonuses.rows[0].base}),
                                            kPetBonusLabels[static_cast<std::size_t>(bonuses.rows[1].stat)],
                                            format_fields(pet_text::kBonusValue, {bonuses.rows[1].base})};
    int width = 0;
    std::array<int, 4> widths{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      widths[i] = text_width(pieces[i], small_size());
      width += widths[i];
    }
    // Centres the line in the 112 px card; 96 is 112 less the 16 px of gaps. Texts of 60 px in
    // total start at left + 18 and end at left + 94, with 18 px to spare on both sides.
    int px = left + (96 - width) / 2;
    const std::array<int, 4> gaps{3, 10, 3, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Even pieces are labels and odd ones their values, hence the two colours.
      text(px, top + 56, pieces[i], dimmed(i % 2 == 0 ? kDim : kBonusNow, dim), small_size());
      px += widths[i] + gaps[i];
    }
  }
  text(x + 10, top + 84, chosen ? pet_text::kClassPermanent : pet_text::kChooseOne, kDim, small_size());
  if (pet.pet_class == kClassHunter) {
    draw_skin_checkbox(renderer, x + kQuestToggle.x, top + 86, 12, pet.quest_mode != 0, false, false);
    // The hover area spans the box and its label, and click_class_page tests the same rectangle.
    const bool over = inside(mx, my, x + kQuestToggle.x, top + kQuestToggle.y, kQuestToggle.width, kQuestToggle.height);
    text(x + 278, top + 84, pet_text::kQuestMode, over ? kQuestHover : kQuestText);
  }
}

// Nothing is changed here: the pet is const and the click only sends a request. The page looks
// different once the pet's own class or quest_mode has changed.
bool DialogBox_Pet::click_class_page(const PetSlot& pet, int mx, int my) {
  const int top = y + combat_row(pet) + kPageDrop;
  // The same test as in drawing, so the cards stop taking clicks as soon as a class is set.
  if (pet_class_info(pet.pet_class) == nullptr) {
    for (int h = 0; h < kClasses; ++h) {
      if (!inside(mx, my, x + 8 + kCardStep * h, top, kCardWidth, kCardHeight)) continue;
      send(pet_action::kChooseClass, h + 1);
      return true;
    }
  }
  if (pet.pet_class == kClassHunter &&
      inside(mx, my, x + kQuestToggle.x, top + kQuestToggle.y, kQuestToggle.width, kQuestToggle.height)) {
    // No wanted state is passed along, just the action.
    send(pet_action::kQuestMode);
    return true;
  }
  return false;
}

namespace {

// The order of the tests matters: the pointer and the range 1..99 are checked before the table is
// indexed, and an id whose entry is null counts as undefined.
bool spell_defined(const CGame* game, int id) {
  return game != nullptr && id >= 1 && id <= 99 && game->magic_table[static_cast<std::size_t>(id)] != nullptr;
}

// The background goes first because it returns the colour for the label. A disabled button never
// shows as hovered.
void page_button(const IntRect& r, const char* label, bool enabled, int mx, int my, int shrink_over) {
  const bool hovered = enabled && inside(mx, my, r.x, r.y, r.width, r.height);
  const RgbaColor colour = draw_skin_button_bg(qm::shared::render::get_renderer(), r.x, r.y, r.width, r.height,
                                               hovered, false, enabled, false);
  button_label(r, label, colour, button_size(), shrink_over);
}

}  // namespace

// Always draws three rows. With one usable slot, row 0 is open, row 1 shows its price with a live
// unlock button, and row 2 is only marked as locked, so slots open in order.
void DialogBox_Pet::draw_spells_page(const PetSlot& pet, int mx, int my) {
  const int top = y + combat_row(pet) + kPageDrop;
  if (pet.pet_class != kClassMage) {
    text_centred(x, top + 30, kWidth, pet_text::kOnlyMages, kLabel);
    text_centred(x, top + 48, kWidth, pet_text::kMagesUseYourSpells, kDim, small_size());
    return;
  }
  auto* renderer = qm::shared::render::get_renderer();
  text(x + 10, top - 2, pet_text::kCastRule, kDim, small_size());
  const int count = usable_spell_slots(pet);
  for (int j = 0; j < kSpellRows; ++j) {
    const int ry = top + kSpellRowDrop + kSpellRowStep * j;
    if (renderer != nullptr) {
      renderer->fill_rect(x + 8, ry - 1, 344, 22, &kRowFill);
      renderer->draw_rect(x + 8, ry - 1, 344, 22, &kRowBorder, 1);
    }
    text(x + 16, ry + 3, pet_text::kSpellSlotLabels[j], kLabel);
    if (j < count) {
      const int id = pet.spells[static_cast<std::size_t>(j)];
      // Decides both the text and whether the clear button is enabled; an id without a spell
      // behind it reads as an empty row.
      const bool filled = spell_defined(game, id);
      if (filled) {
        text(x + 78, ry + 3, game->magic_table[static_cast<std::size_t>(id)]->name, kName);
      } else {
        text(x + 78, ry + 3, pet_text::kEmptySpell, kDim);
      }
      // The label may take 64 of the 70 px before it shrinks, leaving 3 px on either side; the
      // clear button keeps the same margin with 20 of 26.
      page_button({x + kChange.x, ry, kChange.width, kChange.height}, pet_text::kChange, true, mx, my, 64);
      page_button({x + kClear.x, ry, kClear.width, kClear.height}, pet_text::kClear, filled, mx, my, 20);
    } else {
      const bool first_locked = j == count;
      draw_currency_text_colored(game, x + 78, ry + 3, first_locked ? pet_text::kLockPrices[j] : pet_text::kLocked,
                                 first_locked ? kGold : kDim);
      page_button({x + kUnlock.x, ry, kUnlock.width, kUnlock.height}, pet_text::kUnlock, first_locked, mx, my, 64);
    }
  }
}

// Finds the row by height first, then the button by x. Rows are 20 px tall in steps of 24 and
// can't overlap, so once a row matches, no other needs to be tried.
bool DialogBox_Pet::click_spells_page(const PetSlot& pet, int mx, int my) {
  if (pet.pet_class != kClassMage) return false;
  const int top = y + combat_row(pet) + kPageDrop;
  const int count = usable_spell_slots(pet);
  for (int j = 0; j < kSpellRows; ++j) {
    const int ry = top + kSpellRowDrop + kSpellRowStep * j;
    if (my < ry || my >= ry + 20) continue;
    if (j < count) {
      if (mx >= x + kChange.x && mx < x + kChange.x + kChange.width) {
        // Notes which row the picker is for and puts its list back to the start; no request goes
        // out at this point.
        picker_slot = j;
        picker_scroll = 0;
        click_sound();
        return true;
      }
      if (mx >= x + kClear.x && mx < x + kClear.x + kClear.width &&
          static_cast<std::int8_t>(pet.spells[static_cast<std::size_t>(j)]) > 0) {
        // Sends spell id 0, which spell_defined never accepts, so the row then reads as empty.
        send(pet_action::kSetSpell, j, 0);
        return true;
      }
    } else if (j == count && mx >= x + kUnlock.x && mx < x + kUnlock.x + kUnlock.width) {
      send(pet_action::kUnlockSpellSlot);
      return true;
    }
    return false;
  }
  return false;
}
