// The last loading stages: mount sprite sets, the equipment sheets spread over
// eleven calls, and the effect sheets with the hand-over of the finished
// tables to the services that draw with them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SpriteTablesState;
class CMapData;
class EffectManager;
namespace qm::shared::render {
class IRenderer;
}
class ItemSpriteMetadata;
class SpriteTable;

namespace sf {
class Image;
class Texture;
}  // namespace sf

namespace qm::loading {

inline constexpr std::int32_t kMountPortraitKey = 31000;
inline constexpr std::int32_t kFirstEquipmentStage = 56;
inline constexpr std::int32_t kLastEquipmentStage = 96;
inline constexpr std::int32_t kEquipmentStageStep = 4;
inline constexpr std::int32_t kEquipmentCalls = 11;
inline constexpr std::int32_t kMasteryAuraBase = 212;
inline constexpr std::int32_t kFirstAuraMastery = 8;
inline constexpr std::int32_t kLastAuraMastery = 13;

// Stage 54: the sets the mount file registers, then the portraits. A set
// whose archive is an enciphered ".vrn" replaces its plain ".pak" in
// sprites/mounts, which is removed. Answers the next stage.
std::int32_t run_mount_stage(SpriteTablesState& tables, const char* mounts_file);

// The plain archive an enciphered mount set replaces, as a path inside
// sprites/mounts; none when the name is not ".vrn" or would leave the folder.
std::optional<std::string> replaced_mount_pak(const std::string& archive);

// Stages 56..96: the equippable entries whose running position lies in
// [cursor, cursor + (N + 10) / 11). Moves the cursor, answers the next stage.
std::int32_t run_equipment_chunk(SpriteTablesState& tables, const ItemSpriteMetadata& metadata,
                                 std::int32_t stage, std::int32_t& cursor);

struct EffectRange {
  const char* archive;
  std::int16_t first;
  std::int16_t count;
  bool follows_quality;
};
extern const std::span<const EffectRange> kEffectRangesBeforeEffect5;
extern const std::span<const EffectRange> kEffectRangesAfterEffect5;
extern const std::span<const EffectRange> kEffectRangesAfterViderid;
extern const std::span<const EffectRange> kEffectRangesAfterSpellHd;

// The textures the effects stage fills; a null pointer is skipped.
struct EffectStageTextures {
  sf::Texture* guild_war = nullptr;
  bool* guild_war_loaded = nullptr;
  sf::Texture* guild_war2 = nullptr;
  sf::Texture* target = nullptr;
  bool* target_loaded = nullptr;
  sf::Texture* flag = nullptr;
  bool* flag_loaded = nullptr;
  std::int32_t* flag_half_width = nullptr;
};

// The services the finished tables go to; each runs once, in this order,
// whatever failed before. An empty one is skipped.
struct EffectStageHandOver {
  std::function<void()> spell_hd;  // between the sheets, before the auras
  std::function<void()> set_extra;
  std::function<void()> bind_weather;
  std::function<void()> load_sound_bank;
  std::function<void()> open_last_3d_map;
};

// The game's services as the hand-over feeds them: the effect sheets to the
// effect manager (when there is one) and the weather layer, the map to the
// weather layer, then the sound bank. spell_hd and the last 3D map stay for
// the caller to add.
EffectStageHandOver standard_hand_over(EffectManager* effects, SpriteTable& effect_sprites, qm::shared::render::IRenderer* renderer,
                                       const std::int32_t* view, CMapData* map);

// The mastery aura archive of a mastery id, or empty when the id has no key.
std::string mastery_aura_archive(std::int32_t mastery_id);

// Decodes the flag picture and clears every pure white opaque pixel. False
// for empty or undecodable bytes; the image is then left as it was.
bool prepare_flag_image(const std::vector<std::uint8_t>& bytes, sf::Image& image);

// Stage 100. Sets `stage` to 99 and `assets_loaded`.
void run_effects_stage(SpriteTablesState& tables, const EffectStageTextures& textures,
                       const EffectStageHandOver& hand_over, std::int32_t& stage, bool& assets_loaded);

}  // namespace qm::loading
