// Turning an object's render state into sprite numbers, the layer-selection
// word, the head heights and type predicates every drawing shares, and the
// fitted NPC portrait.
#include <array>
#include <cstdint>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/windows/boss/boss_bar.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"

namespace sprite = qm::shared::sprite;

namespace {

// Type 1 starts at 380 + 120 = 500, and type 6 ends at 1219, below the underwear sheets. The 120
// is 15 motions times 8 directions, as the monsters' 56 is 7 times 8.
constexpr std::int32_t kPlayerBodyBase = 380;
constexpr std::int32_t kPlayerMotionsPerType = 120;
constexpr std::int32_t kMonsterBodyBase = 16440;
constexpr std::int32_t kMonsterSheetsPerType = 56;
constexpr std::int32_t kPortraitOffset = 4;  // motion 0, direction 5
constexpr std::int32_t kUnderwearBase = 1400;
constexpr std::int32_t kHairBase = 1600;
constexpr std::int32_t kSheetsPerStyle = 15;
constexpr std::int32_t kSheetsPerAppearance = 13;
constexpr std::int32_t kFemaleOffset = 10000;
constexpr int kDirections = 8;
// Players have 15 motions of 8 directions, monsters 7.
constexpr int kPlayerMotions = 15;
constexpr int kMonsterMotions = 7;
// Types at and above this may come from the NPC manifest with fewer motions.
constexpr int kFirstManifestType = 92;
constexpr int kDefaultLabelHeight = 35;

// Shared by everything that reads layer_flags(). The initial -1 has every bit set, so a test for
// any single layer bit succeeds until set_draw_flags stores something narrower.
int g_layer_flags = -1;

void reset_layer_flags() { g_layer_flags = -1; }
// Exists for its initialiser, which registers the reset before main code runs; the value itself is
// not read here.
[[maybe_unused]] const bool kLayerFlagsReset = qm::shared::register_static_reset(reset_layer_flags);

// Indexed by owner type, 0 to 91, so type 66 gives 190. The length is fixed at 92: an entry
// dropped by mistake would still compile, shift the later types and leave a 0 at the end.
constexpr std::array<std::uint8_t, 92> kLabelHeights = {
    0,   35, 35, 35,  35, 35,  35,  0,   0,  0,    //
    5,   35, 40, 45,  35, 35,  5,   8,   35, 35,   //
    35,  35, 10, 38,  35, 35,  35,  35,  50, 45,   //
    55,  65, 46, 49,  55, 35,  75,  75,  50, 50,   //
    50,  50, 50, 40,  35, 40,  35,  60,  40, 70,   //
    85,  50, 85, 70,  40, 20,  20,  40,  80, 85,   //
    50,  50, 80, 90,  40, 80,  190, 35,  35, 35,   //
    100, 90, 75, 200, 80, 120, 100, 100, 80, 100,  //
    25,  200, 60, 60, 70, 60,  50,  60,  60, 60,   //
    35,  35};

bool is_player_type(int owner_type) { return owner_type >= 1 && owner_type <= 6; }
bool is_female_look(int owner_type) { return owner_type >= 4 && owner_type <= 6; }

// One worn layer: appearance x 13 + motion when something with a picture is
// equipped.
std::int32_t equipment_sprite(const EquipmentPair& pair, std::int32_t motion) {
  if (pair.item_id <= 0 || pair.appearance < 0) return -1;
  return std::int32_t{pair.appearance} * kSheetsPerAppearance + motion;
}

std::int32_t monster_block(int owner_type) {
  return kMonsterBodyBase + owner_type * kMonsterSheetsPerType;
}

}  // namespace

int layer_flags() { return g_layer_flags; }
void set_draw_flags(int flags) { g_layer_flags = flags; }

sprite::ISprite& null_sprite_instance() { return sprite::NullSprite::instance(); }

// Monsters have a body layer alone. The index names the motion's first direction: type 20 in
// motion 2 gives 16440 + 1120 + 16 = 17576. Out-of-range input leaves the freshly reset indices.
void build_npc_equipment_indices(EquipmentIndices& indices, const CEntityRenderState& state,
                                 int motion) {
  indices = EquipmentIndices{};
  // A type or motion outside the sheets would name another type's block.
  if (state.owner_type < 0 || motion < 0 || motion >= kMonsterMotions) return;
  indices.body = monster_block(state.owner_type) + motion * kDirections;
}

// Bodies have a block per type, while the other layers are shared by the three types of a look, so
// just those take the female offset. Type 5, motion 2, underwear style 3: the body is 380 + 600 +
// 16 = 996 and the underwear 1400 + 45 + 10002 = 11447.
EquipmentIndices& build_player_equipment_indices(EquipmentIndices& indices,
                                                 const CEntityRenderState& state, int motion,
                                                 bool right_hand, bool left_hand) {
  indices = EquipmentIndices{};
  if (!is_player_type(state.owner_type) || motion < 0 || motion >= kPlayerMotions) {
    return indices;
  }
  const bool female = is_female_look(state.owner_type);
  indices.body = kPlayerBodyBase + state.owner_type * kPlayerMotionsPerType + motion * kDirections;
  const std::int32_t m = motion + (female ? kFemaleOffset : 0);
  indices.underwear = kUnderwearBase + std::int32_t{state.underwear_style} * kSheetsPerStyle + m;
  indices.hair = kHairBase + std::int32_t{state.hair_style} * kSheetsPerStyle + m;

  const auto& pairs = state.equipment;
  indices.head = equipment_sprite(pairs[kPairHead], m);
  indices.body_item =
      state.hide_body_item != 0 ? -1 : equipment_sprite(pairs[kPairBody], m);
  indices.arms = equipment_sprite(pairs[kPairArms], m);
  indices.leggings = equipment_sprite(pairs[kPairLeggings], m);
  indices.boots = equipment_sprite(pairs[kPairBoots], m);
  indices.back = equipment_sprite(pairs[kPairBack], m);
  // With a hand switched off, its sprite and the right hand's item id keep their reset values,
  // whatever is equipped.
  if (right_hand) {
    indices.right_hand = equipment_sprite(pairs[kPairRightHand], m);
    const std::int16_t id = pairs[kPairRightHand].item_id;
    indices.right_hand_item_id = id > 0 ? static_cast<std::uint16_t>(id) : 0;
  }
  if (left_hand) indices.left_hand = equipment_sprite(pairs[kPairLeftHand], m);
  indices.boots_under_leggings = female && state.boots_under_leggings != 0 ? 1 : 0;
  return indices;
}

// Call this after a build function, since those reset the whole structure and would wipe the
// colours. The lowest detail level drops the dyes to 0 but leaves glows and aura as they are.
void fill_equipment_colours(EquipmentIndices& indices, const CEntityRenderState& state) {
  const bool undyed = ConfigManager::get().display.detailLevel == 0;
  for (std::size_t i = 0; i < indices.colours.size(); ++i) {
    indices.colours[i] = undyed ? 0 : state.colours[i];
  }
  indices.right_glow_kind = state.right_glow_kind;
  indices.left_glow_kind = state.left_glow_kind;
  indices.left_hand_item_id = state.equipment[kPairLeftHand].item_id;
  indices.right_aura_colour = state.right_aura_colour;
}

// Falls back to a lower motion when a manifest type lacks the wanted one. For type 95 the block
// starts at 21760, so motion 5 in direction 3 is 21802; if motions 5 and 4 are not loaded, motion
// 3 at 21786 is tried next. Types below 92 get their index back without a check, so a result here
// does not prove that the sprite is loaded.
int CGame::find_loaded_sprite_index(int index, int direction, int owner_type) const {
  if (index < 0) return -1;
  if (owner_type < kFirstManifestType) return index;
  if (sprites.contains(static_cast<std::uint64_t>(index))) return index;
  // The search walks one direction's sprites; any other direction names
  // nothing in the block.
  if (direction < 1 || direction > kDirections) return -1;
  const std::int32_t base = monster_block(owner_type);
  // The direction is taken off before dividing, which leaves the motion number. The clamps then
  // bring an index from outside the block to its nearest motion.
  int motion = (index - (direction - 1) - base) / kDirections;
  if (motion < 0) motion = 0;
  if (motion >= kMonsterMotions) motion = kMonsterMotions - 1;
  for (; motion >= 0; --motion) {
    const std::int32_t candidate = base + motion * kDirections + (direction - 1);
    if (sprites.contains(static_cast<std::uint64_t>(candidate))) return candidate;
  }
  return -1;
}

// Types past the table come from npc_attacker_heights, with 35 when they have no entry there. A
// negative type gives 0.
int npc_label_height(int owner_type) {
  if (owner_type < 0) return 0;
  if (owner_type < static_cast<int>(kLabelHeights.size())) {
    return kLabelHeights[static_cast<std::size_t>(owner_type)];
  }
  const auto found = npc_attacker_heights.find(owner_type);
  return found != npc_attacker_heights.end() ? found->second : kDefaultLabelHeight;
}

// The owner type comes first here, but second in is_peaceful_npc. Both are plain ints, so swapped
// arguments compile without complaint.
bool is_special_npc(int owner_type, int npc_table_id) {
  return owner_type == 112 || owner_type == 113 || npc_table_id == 138;
}

bool is_peaceful_npc(int npc_table_id, int owner_type) {
  // Tested first so that table id 138 overrules the list: an owner type 90 with that id is not
  // peaceful.
  if (is_special_npc(owner_type, npc_table_id)) return false;
  switch (owner_type) {
    case 15: case 19: case 20: case 24: case 25: case 26:
    case 64: case 67: case 68: case 69: case 90: case 91: case 92: case 93:
    case 104: case 114:
      return true;
    default:
      return owner_type >= 36 && owner_type <= 42;
  }
}

bool is_static_object_type(int owner_type) {
  switch (owner_type) {
    case 15: case 19: case 20: case 24: case 25: case 26: case 42:
    case 67: case 68: case 69: case 104: case 112: case 113: case 114:
      return true;
    default:
      return owner_type >= 90 && owner_type <= 96;
  }
}

void entity_type91_flag(CEntityRenderState& state) {
  // Direction 1 is the first of the eight and adds nothing to a sprite index. The state is changed
  // in place, so this has to run before the direction is used.
  if (state.owner_type == 91) state.direction = 1;
}

// Draws nothing for types below 10, which include the players, or when the portrait sprite is
// absent or its frame is empty.
void CGame::draw_npc_portrait(int x, int y, int width, int height, int owner_type, float scale) {
  if (owner_type < 10) return;
  const std::int32_t number = monster_block(owner_type) + kPortraitOffset;
  sprite::ISprite* portrait = sprites.get(static_cast<std::uint64_t>(number));
  if (portrait == nullptr) return;
  const sprite::FrameRect frame = portrait->frame_rect(0);
  if (frame.width <= 0 || frame.height <= 0) return;
  // Zero, a negative or a NaN asks for a fit. The fit only shrinks: a 100 by 200 frame in a 50 by
  // 50 box gets 0.25, while a small frame stays at 1.
  if (!(scale > 0.0f)) {
    scale = 1.0f;
    const float fit_w = static_cast<float>(width) / static_cast<float>(frame.width);
    const float fit_h = static_cast<float>(height) / static_cast<float>(frame.height);
    if (fit_w < scale) scale = fit_w;
    if (fit_h < scale) scale = fit_h;
  }
  const int drawn_w = static_cast<int>(static_cast<float>(frame.width) * scale);
  const int drawn_h = static_cast<int>(static_cast<float>(frame.height) * scale);
  // Centres along each axis where the picture fits. A given scale that overshoots the box leaves
  // that axis starting at x or y, and the picture runs past the far edge.
  if (drawn_w <= width) x += (width - drawn_w) / 2;
  if (drawn_h <= height) y += (height - drawn_h) / 2;
  sprite::SpriteDrawParams params;
  params.scale = scale;
  // The centring above treats x and y as the picture's top-left corner, so the sprite's own pivot
  // must not move it.
  params.ignore_pivot = true;
  portrait->draw(x, y, 0, &params);
}

bool is_boss_owner_type(int owner_type) { return is_boss_type(owner_type); }
