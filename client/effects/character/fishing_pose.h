// The angler's cast and wait poses: per body type their own sprite packs and
// a small file of frame timings and rod tips. Applied just before a standing
// character's layers are drawn; anything missing leaves the ordinary look.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CGame;
class SpriteTable;
struct CEntityRenderState;
struct EquipmentIndices;

namespace fishing {

struct body_row {
  const char* stem;
  std::array<const char*, 3> skins;
  std::int32_t body_base;
  std::int32_t underwear_base;
  std::int32_t hair_base;
  std::int32_t rod_base;
  std::int32_t worn_base;
};

inline constexpr std::array<body_row, 2> kBodyRows{{
    {"pesca_m", {"black-man", "white-man", "yellow-man"}, 70000, 70100, 70200, 70300, 70000},
    {"pesca_f", {"black-woman", "white-woman", "yellow-woman"}, 70400, 70500, 70600, 70700, 75000},
}};

int row_of(int owner_type);
// -1 when the owner type has no pose.
int skin_of(int owner_type);

struct tip_point {
  float x = 0.0f;
  float y = 0.0f;
};

struct pose_set {
  bool loaded = false;
  bool valid = false;
  std::vector<std::int32_t> cast_ticks;
  std::vector<std::int32_t> wait_ticks;
  std::unordered_map<std::string, std::vector<tip_point>> tips;
};

// The pose file's record, read from its bytes; an invalid shape leaves it invalid.
pose_set parse_pose_file(std::string_view bytes);
// The row's pose file, read on first use.
pose_set& pose_data(int row);

int frame_at_tick(const std::vector<std::int32_t>& ticks, std::int64_t t);

// True: draw the character with the rewritten layers, direction, frame and
// frames per direction.
bool apply_pose(CGame& game, CEntityRenderState& entity, EquipmentIndices& layers, int& frames_per_direction);
bool compose_pose_layers(CGame& game, const CEntityRenderState& entity, EquipmentIndices& layers, int variant,
                         int& row_out);

// Each name is tried once per process; later calls answer from that try.
bool load_pose_pack(SpriteTable& table, const std::string& name, std::int32_t base_id, std::int32_t count);
// Logs a text once; always false.
bool warn_pose_once(const std::string& text);

// The pack name of a worn item's sprite pack for a prefix; empty when the
// pack name could reach outside the effects folder.
std::string worn_pack_name(const std::string& prefix, const std::string& pak_file);

// Forgets pose files, pack results and warnings (tests).
void reset_poses();

}  // namespace fishing
