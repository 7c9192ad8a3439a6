// The label above a monster, NPC, structure or pet: a matching pet gets its
// own label; everything else its name with level, family, kit progress,
// health bar and trait, in the classic or the plate layout.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/render/renderer.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/label_bars.h"
#include "client/world/render/label_text.h"
#include "client/world/render/object_labels.h"
#include "client/world/screen/screen_on_game.h"

using qm::shared::render::RgbaColor;

namespace {

// Searches in table order and returns the first match. The pointer leads into the player's own
// pet_table, so use it before that table changes and do not keep it.
const PetTableEntry* matching_pet(const CPlayer* player, const std::array<char, 12>& name) {
  if (player == nullptr) return nullptr;
  for (const PetTableEntry& entry : player->pet_table) {
    // An entry with an empty name is passed over before its key is compared.
    if (!bounded_name(entry.name).empty() && pet_key_matches(entry.key, name)) return &entry;
  }
  return nullptr;
}

// Stacks the name at y, the level at y + 14 and the mode at y + 50, with the bars drawn between
// level and mode.
void draw_pet_label(qm::shared::render::IRenderer* renderer, int x, int y,
                    const PetTableEntry& pet) {
  // Both values must be zero: health 0 with a second value of 10 still gives a green name, bars
  // and a mode line.
  const bool spent = pet.health_percent == 0 && pet.second_percent == 0;
  label_text::draw(x, y, bounded_name(pet.name),
                   spent ? RgbaColor{255, 0, 0, 255} : RgbaColor{0, 255, 0, 255}, 0);
  label_text::draw(x, y + 14, "Level: " + std::to_string(pet.level), RgbaColor{255, 255, 255, 255},
                   0);
  if (spent) return;
  // A missing renderer costs only the bars; the text calls do not take one.
  if (renderer != nullptr) draw_pet_bars(*renderer, x, y, pet.health_percent, pet.second_percent);
  label_text::draw(x, y + 50, pet_mode_word(pet.mode), label_text::rgba(pet_mode_colour(pet.mode)),
                   0);
}

// The manifest's slaying category of the type, -1 when it gives none.
int manifest_category(int owner_type) {
  // The cast matches the map's key and wraps values outside 16 bits, so -1 is looked up as 65535.
  const auto it = slaying_categories.find(static_cast<std::uint16_t>(owner_type));
  return it == slaying_categories.end() ? -1 : it->second;
}

// -1 keeps "no entry" apart from a real 0, a difference object_health_bar relies on.
int health_entry(const CGame& game, std::uint16_t object_id) {
  const auto it = game.m_hp_percent_by_object.find(object_id);
  return it == game.m_hp_percent_by_object.end() ? -1 : it->second;
}

}  // namespace

// A matching pet ends the method early. Otherwise the texts and layout are worked out first, then
// name, health bar and trait are drawn. The switches are separate: show_name covers name, family
// and kit bar, show_bar only the health bar, and the trait obeys neither.
void Screen_OnGame::draw_monster_label(int x, int y, int owner_type,
                                       const CEntityRenderState& status, int npc_table_id,
                                       int anchor, bool show_name, bool show_bar) {
  if (!has_object_label(owner_type)) return;
  CGame* game = owner();
  if (game == nullptr) return;
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(game);

  // This comes before the switches are looked at, so a pet's label appears whatever show_name and
  // show_bar say.
  if (const PetTableEntry* pet = matching_pet(game->player, status.name)) {
    draw_pet_label(renderer, x, y, *pet);
    return;
  }

  // The helpers read type and table id from the state, so a copy takes the values passed in and
  // the caller's status stays as it was.
  CEntityRenderState state = status;
  state.owner_type = static_cast<std::int16_t>(owner_type);
  state.npc_table_id = static_cast<std::int16_t>(npc_table_id);
  // Guards the npc_types index below. Id 200 gives the name "Unknown" and level 0, which
  // object_level_text turns into no text.
  const bool table_id_valid = npc_table_id >= 0 && npc_table_id <= 199;
  const std::string npc_name =
      table_id_valid ? game->get_npc_name(static_cast<std::int16_t>(npc_table_id)) : "Unknown";
  const std::string name = object_label_name(state, npc_name);
  const bool peaceful = is_peaceful_npc(npc_table_id, owner_type);
  const int level_byte =
      table_id_valid ? game->npc_types[static_cast<std::size_t>(npc_table_id)].level : 0;
  const std::string level = object_level_text(npc_table_id, peaceful, level_byte);
  const ObjectLabelLayout layout =
      object_label_layout(label_text::effective_plate_style(), peaceful, y, anchor,
                          mouse_cursor::hover_sprite_top());
  const RgbaColor name_colour = label_text::rgba(object_name_colour(state.side));
  const bool kit = is_kit(state);

  // Stays false when no tag is drawn; in the classic layout a true value moves the health bar and
  // the trait down 14 pixels.
  bool family_drawn = false;
  if (show_name) {
    if (peaceful) {
      // The plate is claimed under the drawn object's id; the focus pass labels
      // a candidate that need not be the object loaded for drawing.
      const std::uint16_t loaded_id = game->current_object.object_id;
      game->current_object.object_id = state.object_id;
      game->draw_npc_plate(name, owner_type, npc_table_id, x, y);
      // Put back at once, so later drawing sees the loaded object's own id again.
      game->current_object.object_id = loaded_id;
    } else {
      if (layout.plate) {
        // The widths are measured at sizes 11 and 13, the sizes drawn below; changing one without
        // the other would put the row off centre.
        const int level_width = label_text::width(level, 11);
        const PlateNameRow row = plate_name_row(x, level_width, label_text::width(name, 13));
        label_text::draw(row.level_x, layout.name_y + 2, level, RgbaColor{90, 210, 90, 255}, 11);
        label_text::draw(row.name_x, layout.name_y, name, name_colour, 13);
      } else {
        label_text::draw(x, y, classic_label_name(name, level), name_colour, 0);
      }
      const std::string family =
          family_tag(monster_family(owner_type, manifest_category(owner_type)));
      // The tag "()" is not empty, so it is drawn and takes up a line like a named family.
      if (!family.empty()) {
        const RgbaColor grey{130, 130, 130, 255};
        if (layout.plate) {
          label_text::draw_centred(x, layout.family_y, family, grey, 11);
        } else {
          label_text::draw(x, layout.family_y, family, grey, 11);
        }
        family_drawn = true;
      }
    }
    if (kit) {
      const CPlayer* player = game->player;
      const bool citizen = player != nullptr && player->is_citizen != 0;
      const bool vuzariv = player != nullptr && player->is_vuzariv != 0;
      // Together with the max below this holds progress to 0..100: a missing entry (-1) becomes 0
      // and 130 becomes 100.
      const int progress = std::min(health_entry(*game, state.object_id), 100);
      const KitBar bar = kit_progress_bar(x, y, owner_type, std::max(progress, 0),
                                          kit_bar_colours(citizen, vuzariv, state.side));
      if (renderer != nullptr) draw_kit_bar(*renderer, bar);
      label_text::draw(bar.text_x, bar.text_y, bar.text, RgbaColor{240, 230, 208, 255}, 10);
    }
  }

  HealthBarInput bar_input;
  bar_input.owner_type = owner_type;
  bar_input.side = state.side;
  // Passed on unclamped, because -1 must reach object_health_bar as "no entry".
  bar_input.health = health_entry(*game, state.object_id);
  bar_input.kit = kit;
  bar_input.peaceful = peaceful;
  bar_input.boss = is_boss_owner_type(owner_type);
  bar_input.show_bar = show_bar;
  bar_input.family_drawn = family_drawn;
  const LabelHealthBar bar = object_health_bar(bar_input, layout, x, y);
  if (bar.shown && renderer != nullptr) {
    draw_status_bar(*renderer, bar.x, bar.y, bar.width, bar.height, bar.fill_width,
                    label_text::rgba(bar.background), label_text::rgba(bar.fill));
  }

  // A null name means the trait byte is outside 1 to 8, and no line is drawn.
  if (const char* trait = trait_name(state.trait)) {
    const LabelPoint at = trait_position(layout, x, y, family_drawn);
    const RgbaColor yellow{240, 240, 70, 255};
    if (at.centred) {
      label_text::draw_centred(at.x, at.y, trait, yellow, 11);
    } else {
      label_text::draw(at.x, at.y, trait, yellow, 11);
    }
  }
}
