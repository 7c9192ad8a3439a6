// Which sprites hold pixels while playing: a sweep gives back the pixels of
// sheets unused for a while (longer on machines with more graphics memory),
// and a preload queues the sheets the objects in view will soon need.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class SpriteTable;
struct MountDef;

namespace qm::shared::net {

inline constexpr int kOwnPlayerPoses = 13;
inline constexpr int kOtherPlayerPoses = 5;
inline constexpr std::size_t kAppearanceBytes = 68;

// How long a sheet may go unused before the sweep gives its pixels back.
std::uint32_t idle_limit_ms(int gpu_tier);

// The game's sprite tables the two jobs work through; any may be null.
struct ResidencyTables {
  SpriteTable* sprites = nullptr;
  SpriteTable* tile_sprites = nullptr;
  SpriteTable* effect_sprites = nullptr;
  SpriteTable* equipment_sprites = nullptr;
};

// Unloads every loaded, not-drawing sheet of the sprite, tile and effect
// tables last used more than the tier's limit before `now_ms` (32-bit
// wrapping difference). Effect sheets `keeps_effect_sheet` answers true for
// stay.
void unload_idle_sprites(const ResidencyTables& tables, int gpu_tier, std::uint32_t now_ms,
                         const std::function<bool(std::int32_t)>& keeps_effect_sheet);

// Queues the body, hair, underwear and equipment sheets of a player body
// model (types 1..6) for poses 0..poses-1. `block` holds kAppearanceBytes.
void preload_player_sprites(const ResidencyTables& tables, std::int16_t type,
                            const std::uint8_t* block, int poses, bool bleed);

// Queues a mount's sheets; nothing without a definition or with a negative first key.
void preload_mount_sprites(const ResidencyTables& tables, const MountDef* def, bool female,
                           bool bleed);

using MountLookup = const MountDef* (*)(int type);

// What the preload needs of the own player.
struct OwnPlayerView {
  std::int16_t type = 0;
  const std::uint8_t* appearance = nullptr;
  bool mount_summoned = false;
  std::int32_t mount_type = 0;
};

// One preload pass: feed every living object of the window in storage order,
// then finish. Players are queued as they are seen; NPC types and mounts are
// gathered once each and queued at the end, then the own player.
class VisiblePreload {
 public:
  VisiblePreload(const ResidencyTables& tables, MountLookup find_mount, bool bleed);

  void visit_object(std::int16_t type, const std::uint8_t* appearance);
  // `own` null: no player record.
  void finish(const OwnPlayerView* own);

 private:
  struct MountWanted {
    std::int32_t type;
    bool female;
  };
  void want_mount(std::int32_t type, bool female);

  ResidencyTables tables_;
  MountLookup find_mount_;
  bool bleed_;
  std::vector<std::int16_t> npc_types_;
  std::vector<bool> npc_seen_;
  std::vector<MountWanted> mounts_;
};

}  // namespace qm::shared::net
