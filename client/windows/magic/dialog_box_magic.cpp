/*
 * Decides which spells the spell book lists, what a click or press on them does, and how likely a
 * circle's spells are to succeed. Clicks, presses and drawing each rebuild the list from the
 * player's known spells, clamp first_row to it and only then pick entries by row, so no list is
 * kept between calls. Choices made by on_click and cycle_view go back to the settings the
 * constructor reads. Circles count from 0 in selected_circle, but from 1 in the settings, the
 * catalog and casting_probability.
 */
#include "client/windows/magic/dialog_box_magic.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/magic/spell_book_texts.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

// The drawing code has its own copy of this height; both feed window_close_button_rect, so they
// must agree or the close button is clicked away from where it is drawn.
constexpr int kHeaderHeight = 27;
constexpr int kMagicSkill = 4;
constexpr int kCastProbabilityType = 10;
constexpr std::size_t kAngelicIntelligence = 2;
constexpr int kCallOfTheGods = 98;
constexpr int kHeldSpell = 3;
constexpr int kCircles = 10;
constexpr int kElementCount = 6;
constexpr int kTypeCircle = 1;
constexpr int kTypeElement = 4;

// Both tables are indexed by circle - 1. Base chances above 100 leave room for penalties, since
// the cap comes after them: circle 1 at skill 50 starts from 150.
constexpr int kBaseChance[kCircles] = {300, 250, 200, 150, 100, 80, 70, 60, 50, 40};
constexpr int kPenaltyStep[kCircles] = {5, 5, 8, 8, 10, 14, 28, 32, 36, 40};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int view_from_setting(const std::string& name) {
  for (int v = 0; v < 3; ++v) {
    if (name == spell_book::kViewNames[v]) return v;
  }
  return DialogBox_Magic::kClassic;
}

}  // namespace

DialogBox_Magic::DialogBox_Magic(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kLeft, kTop, kWidth, kHeight);
  close_on_right_click = true;
  SpellCatalog& catalog = SpellCatalog::instance();
  if (!catalog.loaded()) catalog.load(kSpellCatalogFile);
  const ConfigManager& settings = ConfigManager::get();
  if (settings.spellbook.selectedElement >= 1 && settings.spellbook.selectedElement <= kElementCount) {
    selected_element = settings.spellbook.selectedElement;
  }
  if (settings.spellbook.selectedCircle >= 1 && settings.spellbook.selectedCircle <= kCircles) {
    selected_circle = static_cast<std::int16_t>(settings.spellbook.selectedCircle - 1);
  }
  view_mode = view_from_setting(settings.spellbook.viewMode);
}

// The box must not outlive the search text it writes into.
DialogBox_Magic::~DialogBox_Magic() { text_input_manager::release_if_bound(search_text); }

// Does nothing unless this window marked an input as started, so closing a book that never showed
// its search box leaves text input alone.
void DialogBox_Magic::end_search_input() {
  if (search_input_active == 0) return;
  text_input_manager::end_input();
  search_input_active = 0;
}

// Type 1 opens a circle given as 0..9, type 4 takes an element given as 1..6; any other type or
// value leaves the selection as it was.
bool DialogBox_Magic::on_enable(int type, std::int64_t value1, int, const char*) {
  if (type == kTypeCircle && value1 >= 0 && value1 < kCircles) {
    selected_circle = static_cast<std::int16_t>(value1);
    view_mode = kClassic;
    first_row = 0;
    end_search_input();
  } else if (type == kTypeElement && value1 >= 1 && value1 <= kElementCount) {
    selected_element = static_cast<std::int32_t>(value1);
    first_row = 0;
    end_search_input();
  }
  return true;
}

bool DialogBox_Magic::on_disable() {
  end_search_input();
  return true;
}

// Typing ends first because the next view may have no search box; draw_search_box starts it again
// when it is needed.
void DialogBox_Magic::cycle_view() {
  end_search_input();
  view_mode = (view_mode + 1) % 3;
  first_row = 0;
  ConfigManager& settings = ConfigManager::get();
  settings.spellbook.viewMode = spell_book::kViewNames[view_mode];
  settings.dirty = true;
  settings.flush();
}

std::vector<const SpellEntry*> DialogBox_Magic::build_spell_list() const {
  std::vector<const SpellEntry*> out;
  const CPlayer* record = game != nullptr ? game->player : nullptr;
  if (record == nullptr) return out;
  const SpellCatalog& catalog = SpellCatalog::instance();
  const std::string query = lower(search_text);
  // The index is the spell id, bounded by both tables. Entries without a magic_table record are
  // dropped here, and on_click and row_colour index that table by entry id without a bounds check
  // of their own.
  for (std::size_t id = 0; id < record->spells_known.size() && id < game->magic_table.size(); ++id) {
    if (record->spells_known[id] == 0 || game->magic_table[id] == nullptr) continue;
    const SpellEntry* entry = catalog.find(static_cast<int>(id));
    if (entry == nullptr) continue;
    switch (view_mode) {
      case kClassic:
        if (entry->circle != selected_circle + 1) continue;
        break;
      case kElements:
        if (entry->element != selected_element) continue;
        break;
      default:
        if (!query.empty() && lower(entry->name).find(query) == std::string::npos) continue;
        break;
    }
    out.push_back(entry);
  }
  const auto by_circle_then_index = [](const SpellEntry* a, const SpellEntry* b) {
    return a->circle != b->circle ? a->circle < b->circle : a->index < b->index;
  };
  const auto by_circle_then_name = [](const SpellEntry* a, const SpellEntry* b) {
    return a->circle != b->circle ? a->circle < b->circle : a->name < b->name;
  };
  if (view_mode == kClassic) {
    std::stable_sort(out.begin(), out.end(), [](const SpellEntry* a, const SpellEntry* b) { return a->index < b->index; });
  } else if (view_mode == kElements) {
    std::stable_sort(out.begin(), out.end(), by_circle_then_index);
  } else {
    std::stable_sort(out.begin(), out.end(), by_circle_then_name);
  }
  return out;
}

int DialogBox_Magic::total_intelligence() const {
  if (game == nullptr || game->player == nullptr) return 0;
  return game->player->intelligence + game->accessory_bonuses[kAngelicIntelligence];
}

// The order of steps matters: weather scales what skill, intelligence and level gave, the item
// bonus is added unscaled, then comes the cap at 100, and last the cut for having no sp, which
// therefore leaves 90 at most. The 0 for a bad circle or missing player is the only result outside
// 1..100.
int DialogBox_Magic::casting_probability(int circle) const {
  if (circle < 1 || circle > kCircles || game == nullptr || game->player == nullptr) return 0;
  const CPlayer& p = *game->player;
  const std::size_t c = static_cast<std::size_t>(circle - 1);
  const int mastery = p.skill_levels[kMagicSkill] == 0 ? 1 : p.skill_levels[kMagicSkill];
  int chance = static_cast<int>(kBaseChance[c] * (mastery / 100.0));
  const int s = total_intelligence();
  // One point for every two above 50: 80 gives +15.
  if (s > 50) chance += (s - 50) / 2;
  const int lc = p.level / 10;
  if (circle > lc) {
    const int d = circle - lc;
    const int r = p.level - lc * 10;
    const int k = kPenaltyStep[c];
    // The penalty for a circle above level / 10 shrinks with each level gained. Level 25, circle
    // 4: d = 2, r = 5, k = 8, so 16 - 16 * 5 / 20 = 12 is taken off.
    const int q = k * d - static_cast<int>((k * d) * (r / (d * 10.0)));
    chance -= std::abs(q);
  } else if (circle < lc) {
    chance += 5 * (lc - circle);
  }
  // Integer division by a negative takes off a share, rounded toward zero: from 100, kinds 1 to 3
  // leave 96, 92 and 80.
  switch (WeatherFx::instance().kind()) {
    case 1: chance += chance / -24; break;
    case 2: chance += chance / -12; break;
    case 3: chance += chance / -5; break;
    default: break;
  }
  const auto* multipliers = ItemTextBuilder::instance().primary_table();
  // Only the first equipped item of this type counts; the break ignores later ones. Without the
  // multiplier table it adds nothing.
  for (std::size_t slot = 0; slot < p.inventory.size() && slot < game->equipped.size(); ++slot) {
    const CItem* item = p.inventory[slot].get();
    if (item == nullptr || game->equipped[slot] == 0 || item->attribute_bytes[1] != kCastProbabilityType) continue;
    const int multiplier = multipliers != nullptr ? (*multipliers)[kCastProbabilityType][0] : 0;
    chance += item->attribute_bytes[2] * multiplier;
    break;
  }
  chance = std::min(chance, 100);
  if (p.sp < 1) chance = chance * 9 / 10;
  return std::max(chance, 1);
}

bool DialogBox_Magic::cooling(int spell) const {
  return game != nullptr && spell_cooldowns().remaining_seconds(spell, game->game_time_ms) > 0;
}

int DialogBox_Magic::shown_count(std::size_t listed) const {
  const int rest = static_cast<int>(listed) - first_row;
  return std::clamp(rest, 0, kMaxRows);
}

// Keeps the last page full: 15 spells allow a first row of 0..4, and 11 or fewer force it to 0.
void DialogBox_Magic::clamp_first_row(std::size_t listed) {
  first_row = std::clamp(first_row, 0, std::max(0, static_cast<int>(listed) - kMaxRows));
}

const SpellEntry* DialogBox_Magic::row_under_mouse(const std::vector<const SpellEntry*>& list, int my) const {
  // Needed because division rounds toward zero: a mouse one pixel above the rows would give -1 /
  // 19 = 0 and hit the first row. The caller checks x.
  if (my < y + kRowTop) return nullptr;
  const int row = (my - (y + kRowTop)) / kRowHeight;
  if (row >= shown_count(list.size())) return nullptr;
  return list[static_cast<std::size_t>(first_row + row)];
}

bool DialogBox_Magic::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect button = window_close_button_rect(static_cast<float>(w), kHeaderHeight);
  if (is_mouse_in(button.x, button.y, button.width, button.height)) {
    AudioManager::instance().play_sound(2, 14, 5, 0);
    close();
    return true;
  }
  std::vector<const SpellEntry*> list = build_spell_list();
  clamp_first_row(list.size());
  if (const SpellEntry* entry = row_under_mouse(list, my)) {
    // A cooling spell swallows the click anywhere on its row, with no message and no sound.
    if (cooling(entry->id)) return true;
    if (mx >= x + kRowLeft && mx <= x + kRowPressRight) {
      const CMagic* magic = game->magic_table[static_cast<std::size_t>(entry->id)].get();
      if (magic != nullptr && magic->required_intelligence > total_intelligence()) {
        game->add_event_message(spell_book::kLowIntelligence, 10, true);
      } else {
        SpellCaster::instance().cast_spell(entry->id);
        AudioManager::instance().play_sound(2, 14, 5, 0);
      }
      return true;
    }
  }
  if (my >= y + kStripTop && my < y + kStripBottom) {
    if (view_mode == kClassic) {
      // The same positions stand in draw_strip and have to change together. The tabs touch: 57 +
      // 25 = 82 is where the next begins, so a mouse at x + 12 + 60 picks index 2.
      static constexpr int kTabX[kCircles] = {16, 39, 57, 82, 102, 117, 138, 166, 198, 218};
      static constexpr int kTabW[kCircles] = {23, 18, 25, 20, 15, 21, 28, 32, 20, 22};
      for (int i = 0; i < kCircles; ++i) {
        const int tx = x + 12 + kTabX[i];
        if (mx >= tx && mx < tx + kTabW[i]) {
          selected_circle = static_cast<std::int16_t>(i);
          first_row = 0;
          ConfigManager::get().set_selected_circle(i + 1);
          return true;
        }
      }
    } else if (view_mode == kElements) {
      for (int e = 1; e <= kElementCount; ++e) {
        const int bx = x + 9 + 45 * (e - 1);
        if (mx >= bx && mx < bx + 36) {
          selected_element = e;
          first_row = 0;
          ConfigManager::get().set_selected_element(e);
          return true;
        }
      }
    }
  }
  return false;
}

// Returns 1 once the spell is on the cursor, 0 when the press hit no row. Cooldown and
// intelligence are not asked, so an uncastable spell can still be picked up.
int DialogBox_Magic::on_press() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (mx < x + kRowLeft || mx > x + kRowPressRight) return 0;
  std::vector<const SpellEntry*> list = build_spell_list();
  clamp_first_row(list.size());
  const SpellEntry* entry = row_under_mouse(list, my);
  if (entry == nullptr) return 0;
  // Picked up at its own point: the ghost centres on the mouse anyway.
  mouse_cursor::select(kHeldSpell, entry->id, 0, 0);
  return 1;
}

// Relies on on_draw having checked game and player. The tests run from strongest to weakest:
// uncastable beats hovering, and hovering beats the cooldown mark.
std::uint32_t DialogBox_Magic::row_colour(int spell, bool hovered) const {
  namespace b = spell_book;
  const CMagic* magic = game->magic_table[static_cast<std::size_t>(spell)].get();
  const int needed = magic != nullptr ? magic->required_intelligence : 0;
  const bool uncastable = needed > total_intelligence() ||
                          SpellCaster::instance().mana_cost(spell) > game->player->mp || cooling(spell) ||
                          (spell == kCallOfTheGods && !wears_godly_mage_set(*game));
  if (uncastable) return b::kUncastable;
  if (hovered && spell != kCallOfTheGods) return b::kHovered;
  if (spell_cooldowns().contains(spell)) return b::kCooledDown;
  return spell == kCallOfTheGods ? b::kSetSpell : b::kCastable;
}

// Outside the classic view the first listed spell stands for the list, its circle taken from the
// id: 34 gives 34 / 10 + 1 = 4. Ids 75, 79 and 89 break that rule and are answered before it. An
// empty list gives 0.
int DialogBox_Magic::probability_circle(const std::vector<const SpellEntry*>& list) const {
  if (view_mode == kClassic) return selected_circle + 1;
  if (list.empty()) return 0;
  const int s = list.front()->id;
  if (s == 75) return 9;
  if (s == 79 || s == 89) return 10;
  return std::clamp(s / 10 + 1, 1, kCircles);
}
