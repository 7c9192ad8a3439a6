// A companion drawn beside its object, and the pet kind's look of a pet.
#include <algorithm>
#include <array>
#include <cstring>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/windows/social/pet_kinds.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/screen/screen_on_game.h"

namespace sprite = qm::shared::sprite;

namespace {

// One companion's block of sprites, the pixel shift added to its draw position, and its size. Only
// looks marked angel may run on the clock instead of on their object's frame.
struct CompanionLook {
  int first_sprite;
  int offset_x;
  int offset_y;
  float scale;
  bool angel;
};

// In the order of the render state's companion flags.
constexpr std::array<CompanionLook, 7> kCompanions{{
    {10800, 0, 0, 1.0f, true},
    {10850, 0, 0, 1.0f, true},
    {10900, 0, -15, 1.0f, true},
    {10950, 0, -15, 1.0f, true},
    {11000, 0, 20, 0.7f, false},
    {11050, 0, 20, 0.7f, false},
    {11100, 0, 0, 0.7f, false},
}};
// The first sprites lie 50 apart, so 48 per look cannot run into the next one: 10800 + 47 is
// 10847, below 10850.
constexpr int kCompanionSprites = 48;
constexpr int kCompanionSection = 10;
// An HD angel plays its own frames at this pace whatever its object does.
constexpr std::uint32_t kHdFrameMs = 60;

// A body number is a block base, plus 56 for each owner type or pet variant, plus the motion and
// direction offset inside the block. Both numberings share that inner offset, which is what lets
// apply_pet_look carry it over.
constexpr int kMonsterBlockBase = 16440;
constexpr int kBlockSize = 56;
constexpr int kPetBlockBase = 25000;
constexpr int kAttackOffset = 16;   // motion 2 inside a block
constexpr int kMotion5Offset = 40;  // motion 5 inside a block
constexpr int kWindowCells = 81;

// The flag index is also the table index, so the two arrays must keep the same order and length.
// Returns null when no flag is set.
const CompanionLook* chosen_companion(const CEntityRenderState& state) {
  for (std::size_t i = 0; i < kCompanions.size(); ++i) {
    if (state.companions[i] != 0) return &kCompanions[i];
  }
  return nullptr;
}

// A group is eight consecutive sprite indices, so these are indices 0 to 7, 16 to 23 and 40 to 47.
bool time_driven_group(int group) { return group == 0 || group == 2 || group == 5; }

// The owner types the server sends pets as, with the sprite variant each is
// drawn with when its pet kind is unknown; -1 for other types.
int default_pet_variant(int owner_type) {
  switch (owner_type) {
    case 55: return 0;
    case 56: return 1;
    case 14: return 2;
    default: return -1;
  }
}

bool within_one(int value) { return value >= -1 && value <= 1; }

}  // namespace

// Reads the look from current_object, which must already hold the object being drawn. No
// companion, an index outside 0 to 47 or a missing sheet draws nothing.
void Screen_OnGame::draw_companion(int index, int x, int y, int frame, std::uint32_t now_ms) {
  CGame* game = owner();
  if (game == nullptr) return;
  const FrameSectionScope timer(kCompanionSection);
  const CEntityRenderState& state = game->current_object;
  const CompanionLook* look = chosen_companion(state);
  if (look == nullptr || index < 0 || index >= kCompanionSprites) return;
  sprite::ISprite* sheet =
      game->sprites.get(static_cast<std::uint64_t>(look->first_sprite + index));
  if (sheet == nullptr) return;

  float phase = game->current_frame_phase(now_ms);
  int shown_frame = frame;
  if (look->angel && time_driven_group(index / 8)) {
    const int hd_frames = sheet->hd_rect_count();
    const int frames = sheet->frame_count();
    // Only a sheet with more HD frames than plain ones is run by the clock. The test for zero also
    // keeps frames - 1 from going negative below.
    if (frames > 0 && hd_frames > frames) {
      const std::uint32_t cycle = static_cast<std::uint32_t>(hd_frames) * kHdFrameMs;
      // Maps the time within the cycle onto the plain frames. With 16 HD and 8 plain frames the
      // cycle is 960 ms; at 300 ms v is 2.5, so frame 2 is drawn with phase 0.5.
      const float v = static_cast<float>(now_ms % cycle) / static_cast<float>(cycle) *
                      static_cast<float>(frames);
      shown_frame = std::min(static_cast<int>(v), frames - 1);
      phase = v - static_cast<float>(shown_frame);
    }
  }

  // Must stay alive until the draw below, which picks its in-between frame by this value.
  const SubframePhaseGuard phase_guard(phase);
  sprite::SpriteDrawParams params;
  params.alpha = state.invisible != 0 ? 0.5f : 1.0f;
  params.scale = look->scale;
  sheet->draw(x + look->offset_x, y + look->offset_y, shown_frame, &params);
}

void CGame::apply_pet_look(EquipmentIndices& indices) {
  const int owner_type = current_object.owner_type;
  const int default_variant = default_pet_variant(owner_type);
  if (default_variant < 0 || player == nullptr || indices.body < 0) return;

  const PetTableEntry* match = nullptr;
  for (const PetTableEntry& entry : player->pet_table) {
    // Compares raw bytes over the key's length only, so the rest of the name plays no part. The
    // first matching entry wins.
    if (std::memcmp(entry.key.data(), current_object.name.data(), entry.key.size()) == 0) {
      match = &entry;
      break;
    }
  }
  if (match == nullptr) return;

  const PetKind* kind = pet_kind(match->kind);
  const int variant = kind != nullptr ? kind->variant : default_variant;
  // Undoes the monster numbering: type 55 with body 19536 gives 19536 - 3080 - 16440 = 16.
  int motion_offset = indices.body - owner_type * kBlockSize - kMonsterBlockBase;
  if (kind != nullptr && kind->close_attack != 0 && motion_offset == kAttackOffset &&
      map_data != nullptr && current_cell_x >= 0 && current_cell_x < kWindowCells &&
      current_cell_y >= 0 && current_cell_y < kWindowCells) {
    const MapCell* cell = map_data->cell_at_offset(current_cell_x, current_cell_y);
    // Both arguments must lie within -1 to 1 for a close-attacking kind to change from motion 2 to
    // motion 5. The direction part is dropped with it, as only offset 16 itself is matched.
    if (cell != nullptr && within_one(cell->action_args[0]) && within_one(cell->action_args[1])) {
      motion_offset = kMotion5Offset;
    }
  }
  // Variant 2 at offset 40 gives 25000 + 112 + 40 = 25152. The body changes only if that sprite
  // exists, otherwise the monster's own stays.
  const int candidate = motion_offset + variant * kBlockSize + kPetBlockBase;
  if (candidate >= 0 && sprites.contains(static_cast<std::uint64_t>(candidate))) {
    indices.body = candidate;
  }
}
