/*
 * Decides which sprite sheets hold pixels. The sweep walks the sprite, tile and effect tables and
 * unloads sheets that were idle longer than the graphics tier allows. The preload turns body
 * types, appearance blocks and mount definitions into sheet keys and starts asynchronous loads
 * through one helper, which drops null tables, negative keys and sheets the table does not have.
 * In a VisiblePreload pass the objects come first and finish comes last, because NPC types and
 * mounts are only gathered until then.
 */
#include "client/core/engine_glue/sprite_residency.h"

#include <array>
#include <limits>

#include "client/assets/sprite.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/sprite_tables.h"
#include "client/windows/mounts/mount_data.h"

namespace qm::shared::net {
namespace {

namespace keys = qm::loading_keys;

constexpr std::int16_t kFirstNpcType = 10;
// Mount ids above this in an appearance block name no mount.
constexpr std::uint8_t kLastBlockMount = 24;
constexpr std::size_t kHairOffset = 0;
constexpr std::size_t kUnderwearOffset = 2;
constexpr std::size_t kSkipFirstLayerOffset = 8;
constexpr std::size_t kMountOffset = 26;
// Equipment layers by the offset of their present word; the display id follows it.
constexpr std::array<std::size_t, 8> kLayerOffsets{32, 36, 40, 44, 56, 28, 48, 52};
constexpr std::array<std::int32_t, 4> kMountAnimations{0, 1, 2, 4};

bool is_player_type(std::int16_t type) { return type >= 1 && type <= 6; }
bool is_female_type(std::int16_t type) { return type >= 4 && type <= 6; }

// Reads the low byte first: 0x2C 0x01 gives 300, and 0xFF 0xFF gives -1. The caller must make sure
// that offset + 1 still lies in the block.
std::int16_t read_i16(const std::uint8_t* block, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(block[offset]) |
                                   static_cast<std::uint16_t>(block[offset + 1] << 8));
}

void queue(SpriteTable* table, std::int64_t key, bool bleed) {
  if (table == nullptr || key < 0) return;
  if (auto* sprite = table->get(static_cast<std::uint64_t>(key))) sprite->load_async(bleed);
}

void sweep(SpriteTable* table, std::uint32_t limit, std::uint32_t now_ms,
           const std::function<bool(std::int32_t)>* keeps) {
  if (table == nullptr) return;
  table->for_each([&](std::uint64_t number, qm::shared::sprite::ISprite* sprite) {
    if (sprite == nullptr || !sprite->is_loaded() || sprite->is_drawing()) return;
    // The wrapping difference survives a clock overflow: last used at 4294967000 and now 704 gives
    // 1000 ms. A sheet exactly at the limit stays.
    if (static_cast<std::uint32_t>(now_ms - sprite->last_used_ms()) <= limit) return;
    // The keep test takes a 32-bit key, so sheets with larger numbers are unloaded without asking.
    // An empty function is skipped, since calling it would throw.
    if (keeps != nullptr && *keeps && number <= std::numeric_limits<std::int32_t>::max() &&
        (*keeps)(static_cast<std::int32_t>(number))) {
      return;
    }
    sprite->unload();
  });
}

}  // namespace

// Gives ten minutes, three minutes or 30 seconds; a negative tier is treated like tier 0.
std::uint32_t idle_limit_ms(int gpu_tier) {
  if (gpu_tier >= 2) return 600000;
  if (gpu_tier == 1) return 180000;
  return 30000;
}

void unload_idle_sprites(const ResidencyTables& tables, int gpu_tier, std::uint32_t now_ms,
                         const std::function<bool(std::int32_t)>& keeps_effect_sheet) {
  const std::uint32_t limit = idle_limit_ms(gpu_tier);
  sweep(tables.sprites, limit, now_ms, nullptr);
  sweep(tables.tile_sprites, limit, now_ms, nullptr);
  sweep(tables.effect_sprites, limit, now_ms, &keeps_effect_sheet);
}

// Hair and underwear use the body-part keys the loaders fill.
void preload_player_sprites(const ResidencyTables& tables, std::int16_t type,
                            const std::uint8_t* block, int poses, bool bleed) {
  if (poses < 1 || block == nullptr || !is_player_type(type)) return;
  const bool female = is_female_type(type);
  // Types count from 1, so type 1 starts at the base itself and type 3 two strides above it.
  const std::int64_t body = keys::kBodyModelBase + keys::kBodyModelStride * (type - 1);
  const std::int64_t hair_base = female ? keys::kFemaleHairBase : keys::kMaleHairBase;
  const std::int64_t underwear_base =
      female ? keys::kFemaleUnderwearBase : keys::kMaleUnderwearBase;
  const std::int64_t hair = keys::kPartGroupStride * std::int64_t{block[kHairOffset]} + hair_base;
  const std::int64_t underwear =
      keys::kPartGroupStride * std::int64_t{block[kUnderwearOffset]} + underwear_base;
  const bool skip_first_layer = block[kSkipFirstLayerOffset] != 0;
  const std::int64_t equip_base = female ? keys::kEquipSecondSet : 0;
  for (int pose = 0; pose < poses; ++pose) {
    for (int direction = 0; direction < 8; ++direction) {
      // A body has one sheet per pose and direction: pose 2 with direction 3 is body + 19. Hair,
      // underwear and equipment have one sheet per pose.
      queue(tables.sprites, body + 8 * pose + direction, bleed);
    }
    queue(tables.sprites, hair + pose, bleed);
    queue(tables.sprites, underwear + pose, bleed);
    for (std::size_t i = 0; i < kLayerOffsets.size(); ++i) {
      if (i == 0 && skip_first_layer) continue;
      const std::size_t offset = kLayerOffsets[i];
      // The present word must be positive, while display id 0 is valid. For the layer at 36 the
      // present word is bytes 36 and 37 and the display id bytes 38 and 39.
      if (read_i16(block, offset) <= 0) continue;
      const std::int16_t display = read_i16(block, offset + 2);
      if (display < 0) continue;
      queue(tables.equipment_sprites, keys::kEquipPoses * std::int64_t{display} + pose + equip_base,
            bleed);
    }
  }
}

void preload_mount_sprites(const ResidencyTables& tables, const MountDef* def, bool female,
                           bool bleed) {
  if (def == nullptr || def->sprite_base < 0) return;
  // Only the third variant depends on the rider: 2 for male, 3 for female. The others are shared.
  const std::array<std::int64_t, 4> variants{0, 1, 2 + (female ? 1 : 0), 4};
  for (const std::int32_t animation : kMountAnimations) {
    // An animation number at or above the mount's count would give a key inside the next variant's
    // sheets.
    if (animation >= def->animation_count) continue;
    for (const std::int64_t variant : variants) {
      for (int direction = 0; direction < 8; ++direction) {
        // With 5 animations, variant 2, animation 1 and direction 3 the key is sprite_base + 8 *
        // 11 + 3, so sprite_base + 91.
        const std::int64_t key =
            def->sprite_base + 8 * (variant * def->animation_count + animation) + direction;
        queue(tables.sprites, key, bleed);
      }
    }
  }
}

VisiblePreload::VisiblePreload(const ResidencyTables& tables, MountLookup find_mount, bool bleed)
    : tables_(tables), find_mount_(find_mount), bleed_(bleed) {}

// Keeps each pair of mount and rider sex once; the sex counts because it picks a different
// variant.
void VisiblePreload::want_mount(std::int32_t type, bool female) {
  for (const MountWanted& wanted : mounts_) {
    if (wanted.type == type && wanted.female == female) return;
  }
  mounts_.push_back({type, female});
}

void VisiblePreload::visit_object(std::int16_t type, const std::uint8_t* appearance) {
  if (type >= kFirstNpcType) {
    // Made on the first NPC only. 32768 entries cover every positive 16-bit type, so the index
    // below always fits.
    if (npc_seen_.empty()) npc_seen_.resize(std::size_t{1} << 15);
    const auto index = static_cast<std::size_t>(type);
    if (!npc_seen_[index]) {
      npc_seen_[index] = true;
      npc_types_.push_back(type);
    }
    return;
  }
  if (!is_player_type(type) || appearance == nullptr) return;
  preload_player_sprites(tables_, type, appearance, kOtherPlayerPoses, bleed_);
  const std::uint8_t mount = appearance[kMountOffset];
  if (mount != 0 && mount <= kLastBlockMount) want_mount(mount, is_female_type(type));
}

void VisiblePreload::finish(const OwnPlayerView* own) {
  // Goes through want_mount, so a mount another player in view already rides is not listed twice.
  if (own != nullptr && own->mount_summoned && own->mount_type != 0) {
    want_mount(own->mount_type, is_female_type(own->type));
  }
  for (const MountWanted& wanted : mounts_) {
    const MountDef* def = find_mount_ != nullptr ? find_mount_(wanted.type) : nullptr;
    preload_mount_sprites(tables_, def, wanted.female, bleed_);
  }
  for (const std::int16_t type : npc_types_) {
    const std::int64_t first = keys::npc_block_key(type);
    for (std::int32_t j = 0; j < keys::kNpcBlockSize; ++j) queue(tables_.sprites, first + j, bleed_);
  }
  if (own != nullptr && is_player_type(own->type)) {
    preload_player_sprites(tables_, own->type, own->appearance, kOwnPlayerPoses, bleed_);
  }
}

}  // namespace qm::shared::net
