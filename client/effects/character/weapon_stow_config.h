// The weapon-stow settings from contents/weapon_stow.json: the placement of
// each stowed kind, the items that may be stowed and the body anchors per
// motion, and the questions asked of them before anything is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CGame;
struct CEntityRenderState;
struct EquipmentIndices;

// Eight numbers by position.
struct StowProfile {
  float tilt = 0.0f;       // degrees
  float side_flip = 0.0f;  // a weapon turns 180 degrees in its plane below 0.5
  float length = 0.0f;     // world units
  float drop = 0.0f;       // down the body axis
  float side = 0.0f;       // toward the character's right
  float depth = 0.0f;      // behind the back
  float yaw = 0.0f;        // degrees about the vertical
  float thickness = 0.0f;  // world units
};

struct StowItem {
  std::string kind;  // names a profile
  float a = 0.0f;    // degrees the item is painted at in its sprite
  float cx = 0.5f;   // pivot, fractions of the frame
  float cy = 0.5f;
  float l = 1.0f;    // share of the frame's height the length takes
  float hand = 0.0f;
};

// Half pixels from the character's draw point.
struct StowAnchor {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;  // the body's lean, degrees
  bool present = false;
};

inline constexpr int kStowDirections = 8;
inline constexpr int kStowSubFrames = 32;
// Direction-major: (direction - 1) x 32 + sub-frame.
using StowAnchorTable = std::array<StowAnchor, kStowDirections * kStowSubFrames>;

struct WeaponStowConfig {
  WeaponStowConfig();

  bool loaded = false;   // the file is read at most once
  bool enabled = false;  // read to the end, both ppu above 0 and some items
  float pitch = 35.0f;
  float follow = 1.0f;
  float with_shield_out = -0.06f;
  float with_shield_side = 0.0f;
  bool hide_wand_when_casting = true;
  std::unordered_map<std::string, StowProfile> profiles;
  std::unordered_map<std::string, float> rep_len;
  float ppu_m = 0.0f;
  float ppu_f = 0.0f;
  std::unordered_map<std::uint16_t, StowItem> items;  // by display id
  std::unordered_map<int, StowAnchorTable> anchors_m;  // by motion index
  std::unordered_map<int, StowAnchorTable> anchors_f;
};

namespace WeaponStow {

// The process's one record, read from the file on first use.
WeaponStowConfig& config();
// Reads contents/weapon_stow.json into `config` (marks it loaded first).
void load(WeaponStowConfig& config);
// The file's stages over `text` (the loader's work after opening the file).
void load_text(WeaponStowConfig& config, std::string_view text);

// ((index - 500) mod 120) div 8 from sprite 500 on, else -1.
int motion_of_body_sprite(int body_sprite);
// Directions 1, 2 and 8: the back faces the camera.
bool is_stow_motion(int direction);
// The profile name an item resolves to: its kind, except that "sword" reads
// "claymore" for a two-handed definition and "espada" otherwise.
std::string resolve_kind(const CGame& game, const StowItem& item, int item_id);
// The profile of the display id's item by that name; null when either is missing.
const StowProfile* resolve_profile(const CGame& game, int display_id, int item_id);
// The depth of the profile the item resolves to; -1 when there is none.
float item_depth(CGame& game, int display_id, int item_id);
// The stow bits (kRightHand weapon, kLeftHand shield) by the settings.
int stow_profile(CGame& game, const CEntityRenderState& state, const EquipmentIndices& indices);

}  // namespace WeaponStow
