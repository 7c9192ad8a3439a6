// The pet window's slot buttons, the card of the shown pet (sprite, shadow,
// species, status and class badges, upgrade diamonds) and its three bars.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/social/pet_badges.h"
#include "client/windows/social/pet_draw_kit.h"
#include "client/windows/social/pet_kinds.h"
#include "client/windows/social/pet_texts.h"
#include "client/world/player/player_record.h"

namespace {

using namespace pet_draw;

// The step is the button width plus a 4 px gap, so button 0 starts at 8 and button 1 at 124.
// Drawing and clicking both work from these numbers, which keeps the hit area on the drawn button.
constexpr int kSlotLeft = 8;
constexpr int kSlotStep = 116;
constexpr int kSlotTop = 62;
constexpr int kSlotWidth = 112;
constexpr int kSlotHeight = 28;

constexpr int kCardLeft = 8;
constexpr int kCardTop = 96;
constexpr int kCardWidth = 344;
// Ten bands of 15 px make the card 150 px high, from 96 to 246, which leaves 12 px before the
// first bar at 258.
constexpr int kCardBands = 10;
constexpr int kCardBand = 15;
// The middle of the card: 8 + 344 / 2 = 180. The shadow and the sprite share this point.
constexpr int kSpriteX = 180;
constexpr int kSpriteY = 224;
constexpr std::uint32_t kFrameMs = 120;
constexpr float kAbsentOpacity = 0.45f;
constexpr RgbaColor kShadow{0, 0, 0, 70};
constexpr RgbaColor kRespawning = pet_colour(0xe0503c);
constexpr RgbaColor kReadyColour = pet_colour(0xe8a83a);
constexpr RgbaColor kDiamondOn = pet_colour(0xffcf5a);
constexpr RgbaColor kDiamondOff = pet_colour(0x3a3428);
constexpr int kNameFont = -1;
constexpr int kNameSize = 18;

constexpr int kBarsTop = 258;
constexpr int kBarRow = 16;
constexpr int kBarLeft = 70;
constexpr int kBarWidth = 194;
constexpr int kBarHeight = 8;
constexpr RgbaColor kBarBack = pet_colour(0x1e1e1e, 230);
constexpr RgbaColor kBarBorder = pet_colour(0x544634, 150);
constexpr RgbaColor kHealth = pet_colour(0xd23a2c);
constexpr RgbaColor kManaColour = pet_colour(0x5a8cf0);
constexpr RgbaColor kFed = pet_colour(0x3ab64a);
constexpr RgbaColor kPeckish = pet_colour(0xd8c03a);
constexpr int kFedFrom = 61;
constexpr int kPeckishFrom = 31;
constexpr int kClassMage = 3;

// The name sits in a fixed-size array that may be full to its last byte, so the length search is
// bounded by the array and needs no terminator.
std::string pet_name(const PetSlot& pet) {
  return std::string(pet.name.data(), strnlen(pet.name.data(), pet.name.size()));
}

// Negative values are shown as 0; cast straight to unsigned, -1 would print as a twenty-digit
// number.
std::string grouped(std::int64_t value) {
  return format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0)));
}

}  // namespace

RgbaColor pet_hunger_colour(int hunger) {
  if (hunger >= kFedFrom) return kFed;
  if (hunger >= kPeckishFrom) return kPeckish;
  return kHealth;
}

// Needs a player, since each slot is read through p. The button background is drawn before the
// slot is looked at, so an empty slot still shows as a button that can be picked.
void DialogBox_Pet::draw_slot_buttons(int mx, int my) {
  const CPlayer* p = player();
  auto* renderer = qm::shared::render::get_renderer();
  for (int i = 0; i < static_cast<int>(kPetSlots); ++i) {
    const int left = x + kSlotLeft + kSlotStep * i;
    const bool hovered = inside(mx, my, left, y + kSlotTop, kSlotWidth, kSlotHeight);
    draw_skin_button_bg(renderer, left, y + kSlotTop, kSlotWidth, kSlotHeight, hovered, false, true,
                        i == shown_slot());
    const PetSlot& pet = p->pets[static_cast<std::size_t>(i)];
    if (!pet.occupied()) {
      text_centred(left, y + 68, kSlotWidth, pet_text::kEmptySlot, kDim, small_size());
      continue;
    }
    text(x + 14 + kSlotStep * i, y + 63, pet_name(pet), kName);
    // A species outside the table gives null; the pet's own name is still drawn and only the
    // species line changes.
    const PetKind* kind = pet_kind(pet.species);
    text(x + 14 + kSlotStep * i, y + 76, kind != nullptr ? kind->name : pet_text::kUnknownSpecies, kDim,
         small_size());
    // The tag ends at left + 106, which is 6 px inside the button's right edge.
    if (equipped(i)) text_right(left, y + 76, 106, pet_text::kEquippedTag, kGreen, small_size());
  }
}

// Returns true when the click landed on a button, even if nothing changed; a click in the 4 px
// between two buttons returns false.
bool DialogBox_Pet::click_slot_buttons(int mx, int my) {
  for (int i = 0; i < static_cast<int>(kPetSlots); ++i) {
    if (!inside(mx, my, x + kSlotLeft + kSlotStep * i, y + kSlotTop, kSlotWidth, kSlotHeight)) continue;
    // A click on the slot already shown is taken but leaves a running rename and the spell picker
    // as they are.
    if (i == shown_slot()) return true;
    // The rename ends while selected_pet_slot still holds the old slot. Clearing picker_slot
    // matters as well, because it is a spell row of the pet shown until now.
    end_rename();
    picker_slot = -1;
    player()->selected_pet_slot = static_cast<std::uint8_t>(i);
    AudioManager::instance().play_sound(2, 14, 5, 0);
    return true;
  }
  return false;
}

// Draws from back to front: bands, frame, shadow, sprite, then text and badges. An empty slot
// stops after the frame and two centred lines, so the code below may rely on a pet being there.
void DialogBox_Pet::draw_card(const PetSlot& pet, int slot) {
  auto* renderer = qm::shared::render::get_renderer();
  const int left = x + kCardLeft;
  const int top = y + kCardTop;
  if (renderer != nullptr) {
    for (int i = 0; i < kCardBands; ++i) {
      // Each band is one step lighter than the one above, from (9, 8, 7) at the top to (18, 17,
      // 16) at the bottom.
      const RgbaColor band{static_cast<std::uint8_t>(9 + i), static_cast<std::uint8_t>(8 + i),
                           static_cast<std::uint8_t>(7 + i), 250};
      renderer->fill_rect(left, top + kCardBand * i, kCardWidth, kCardBand, &band);
    }
    renderer->draw_rect(left, top, kCardWidth, kCardBand * kCardBands, &kFrame, 1);
  }
  if (!pet.occupied()) {
    text_centred(x, y + 156, kWidth, pet_text::kEmptySlot, kLabel);
    text_centred(x, y + 176, kWidth, pet_text::kHatchHint, kDim, small_size());
    return;
  }
  // One clock reading serves the life state, the sprite frame and the respawn countdown, so they
  // can't disagree within a draw.
  const std::uint32_t t = now();
  const PetLife life = pet_life(pet, t);
  if (renderer != nullptr) {
    // The shadow is an ellipse built from nine rows one pixel high. The middle row is 92 px wide;
    // at i = 4, r is 0.8, the root is 0.6 and the row is 54 px. Dividing by 5 and not 4 keeps the
    // outer rows from shrinking to nothing.
    for (int i = -4; i <= 4; ++i) {
      const float r = static_cast<float>(i) / 5.0f;
      const int half = static_cast<int>(46.0f * std::sqrt(1.0f - r * r));
      renderer->fill_rect(x + kSpriteX - half, y + kSpriteY + i, 2 * half, 1, &kShadow);
    }
  }
  const PetKind* kind = pet_kind(pet.species);
  if (kind != nullptr && game != nullptr) {
    const std::uint64_t key = pet_sprite_key(pet.species, game->sprites) + kPetCardSheetOffset;
    if (qm::shared::sprite::ISprite* sheet = game->sprites.get(key)) {
      // At least one frame is assumed, since the frame number below is a remainder by this count
      // and zero would divide by zero.
      const int frames = std::max(sheet->frame_count(), 1);
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = life == PetLife::Alive ? 1.0f : kAbsentOpacity;
      // With 4 frames, t = 1100 gives 1100 / 120 = 9, and 9 % 4 picks frame 1.
      sheet->draw(x + kSpriteX, y + kSpriteY, static_cast<int>((t / kFrameMs) % static_cast<std::uint32_t>(frames)),
                  &params);
    }
  }
  text(x + 16, y + 100, pet_name(pet), kName, kNameSize, kNameFont);
  if (kind != nullptr) {
    text(x + 16, y + 122, kind->name, kDim, small_size());
    text(x + 16, y + 136, format_fields(pet_text::kRange, {static_cast<int>(kind->range)}), kDim, small_size());
    if (const PetNamedColour* element = pet_element(kind->element)) {
      draw_badge(renderer, x + 16, y + 152, element->name, element->colour, false);
    }
  }
  // Badges on this side end at the card's right edge and grow to the left, so longer texts need no
  // other position.
  const int right = x + kCardLeft + kCardWidth;
  switch (life) {
    case PetLife::Respawning:
      draw_badge(renderer, right, y + 104,
                 format_fields(pet_text::kRespawning, {static_cast<long long>(pet_respawn_seconds(pet, t))}),
                 kRespawning, true);
      break;
    case PetLife::Alive:
      if (equipped(slot)) {
        draw_badge(renderer, right, y + 104, pet_text::kEquipped, kGreen, true);
      } else {
        draw_badge(renderer, right, y + 104, pet_text::kResting, kLabel, true);
      }
      break;
    // Whatever is neither respawning nor alive gets the ready badge.
    default: draw_badge(renderer, right, y + 104, pet_text::kReady, kReadyColour, true); break;
  }
  if (const PetNamedColour* cls = pet_class_info(pet.pet_class)) {
    draw_badge(renderer, right, y + 124, cls->name, cls->colour, true);
  }
  if (renderer != nullptr) {
    // Level 3 lights diamonds 0, 1 and 2; the rest stay dark.
    for (int i = 0; i < kPetMaxLevel; ++i) {
      const int cx = x + 22 + 15 * i;
      const RgbaColor& colour = i < pet.level ? kDiamondOn : kDiamondOff;
      for (int j = -5; j <= 5; ++j) {
        // Widths run 1, 3, 5 up to 11 and back. They are all odd, so w / 2 rounded down centres
        // each row on cx: the widest covers cx - 5 to cx + 5.
        const int w = 11 - 2 * std::abs(j);
        renderer->fill_rect(cx - w / 2, y + 233 + j, w, 1, &colour);
      }
    }
  }
  const std::string level = pet.level < kPetMaxLevel ? format_fields(pet_text::kLevelPlus, {static_cast<int>(pet.level)})
                                                     : std::string(pet_text::kMaxLevel);
  text(x + 100, y + 226, level, kGold, small_size());
}

void DialogBox_Pet::draw_bars(const PetSlot& pet) {
  auto* renderer = qm::shared::render::get_renderer();
  int ry = y + kBarsTop;
  // Each call moves ry down one row, so a bar that is left out closes the gap: hunger sits at 274
  // without a mana bar and at 290 with one.
  const auto bar = [&](const char* label, std::int64_t value, std::int64_t maximum, RgbaColor colour) {
    draw_currency_text_colored(game, x + 10, ry - 4, label, kLabel);
    // The maximum must not be zero, which the callers see to. Clamping affects only the filled
    // part: 50 of 200 fills 48 of 194 px, and 300 of 200 fills the bar while the text still says
    // 300.
    const float fraction = std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
    if (renderer != nullptr) {
      renderer->fill_rect(x + kBarLeft, ry, kBarWidth, kBarHeight, &kBarBack);
      renderer->fill_rect(x + kBarLeft, ry, static_cast<int>(fraction * kBarWidth), kBarHeight, &colour);
      renderer->draw_rect(x + kBarLeft, ry, kBarWidth, kBarHeight, &kBarBorder, 1);
    }
    text_right(x + 8, ry - 4, 342, format_fields(pet_text::kBarValue, {grouped(value), grouped(maximum)}), kValue);
    ry += kBarRow;
  };
  bar(pet_text::kHealth, pet.hp, std::max(pet.max_hp, 1), kHealth);
  // Requiring max_mana of at least 1 hides an empty bar and also keeps the division in the lambda
  // away from zero.
  if (pet.pet_class == kClassMage && pet.max_mana >= 1) bar(pet_text::kMana, pet.mana, pet.max_mana, kManaColour);
  // Clamped once up front so that the number, the bar and the colour all come from the same value.
  const int hunger = std::clamp(pet.hunger, 0, 100);
  bar(pet_text::kHunger, hunger, 100, pet_hunger_colour(hunger));
}
