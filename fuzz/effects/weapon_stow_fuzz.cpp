// The effect target's bytes also as the weapon-stow settings file, then the stow question
// for characters of every kind wearing what the file names and what it does
// not: nothing escapes the reader, a service left off stows nothing, only
// the two hand bits are ever answered, and no anchor table is kept for a
// motion no body sprite has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "client/core/game.h"
#include "client/effects/character/weapon_stow.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

namespace {

constexpr int kSword = 1;
constexpr int kClaymore = 2;
constexpr int kRod = 3;
constexpr int kUndefined = 4;

struct World {
  World() : game(0, 0) {
    game.item_table.resize(8);
    define(kSword, 8, 1);
    define(kClaymore, 9, 1);
    define(kRod, 9, 10);
  }
  void define(int id, int position, int kind) {
    auto def = std::make_unique<CItem>();
    def->id = static_cast<std::int16_t>(id);
    def->equip_position = static_cast<std::uint8_t>(position);
    def->item_kind = static_cast<std::uint8_t>(kind);
    game.item_table[static_cast<std::size_t>(id)] = std::move(def);
  }
  CGame game;
};

}  // namespace

// Called by the effect target for every input.
void fuzz_weapon_stow(const std::uint8_t* data, std::size_t size);

void fuzz_weapon_stow(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  // The process's record, read afresh from the input each time.
  WeaponStowConfig& config = WeaponStow::config();
  config = WeaponStowConfig();
  config.loaded = true;
  WeaponStow::load_text(config, std::string_view(reinterpret_cast<const char*>(data), size));

  if (config.enabled && (config.items.empty() || !(config.ppu_m > 0.0f) || !(config.ppu_f > 0.0f))) std::abort();
  std::vector<int> motions;
  for (const auto* anchors : {&config.anchors_m, &config.anchors_f}) {
    for (const auto& entry : *anchors) {
      if (entry.first < 0 || entry.first > 14) std::abort();
      motions.push_back(entry.first);
    }
  }
  motions.push_back(-1);

  std::vector<int> displays = {-1, 0, 0x7FFF};
  for (const auto& entry : config.items) {
    displays.push_back(static_cast<std::int16_t>(entry.first));
    if (displays.size() > 8) break;
  }

  CGame& game = world->game;
  for (const int display : displays) {
    for (const int item : {kSword, kClaymore, kRod, kUndefined, 0, -1}) {
      const float depth = WeaponStow::item_depth(game, display, item);
      if (config.profiles.empty() && depth != -1.0f) std::abort();
    }
  }
  for (int kind = 0; kind <= 7; ++kind) {
    for (const int motion : motions) {
      EquipmentIndices indices;
      indices.body = motion < 0 ? 499 : 380 + kind * 120 + motion * 8;
      for (std::size_t w = 0; w < displays.size(); ++w) {
        CEntityRenderState state;
        state.owner_type = static_cast<std::int16_t>(kind);
        state.direction = static_cast<std::int8_t>(1 + (w % 8));
        state.equipment[kPairRightHand] = {static_cast<std::int16_t>(1 + w % 4),
                                           static_cast<std::int16_t>(displays[w])};
        state.equipment[kPairLeftHand] = {static_cast<std::int16_t>(w % 2 == 0 ? 5 : 0),
                                          static_cast<std::int16_t>(displays[displays.size() - 1 - w])};
        state.combat_mode = static_cast<std::uint8_t>(w % 3 == 2);
        const int bits = WeaponStow::profile_for(game, state, indices);
        if ((bits & ~(WeaponStow::kRightHand | WeaponStow::kLeftHand)) != 0) std::abort();
        if (bits != 0 && (!config.enabled || kind < 1 || kind > 6 || state.combat_mode != 0)) std::abort();
      }
    }
  }
}
