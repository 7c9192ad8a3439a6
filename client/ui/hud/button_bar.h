// The hotbar's placement, hit test and actions: everything the bar window
// and the game's hotkeys share, without any drawing.
#pragma once

#include <array>
#include <cstdint>

namespace qm::hud {

struct BarLayout;
class ButtonBarHost;

inline constexpr int kButtonBarWindowId = 122;
inline constexpr int kBarButtons = 8;

struct BarPlacement {
  const BarLayout* layout = nullptr;
  bool variant = false;  // the compact style's "_r" art
  int n = 0;             // slot count 6..10
  float f = 1.0f;        // 0.8 for the small bar
  int P = 1;             // art scale
  float s = 1.0f;        // draw scale f / P
  float ox = 0.0f;
  float oy = 0.0f;
  float screen_x(float ax) const { return ox + ax * s; }
  float screen_y(float ay) const { return oy + ay * s; }
};

struct BarRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum BarHitKind : int {
  kBarNothing = 0,
  kBarSlot = 1,
  kBarButton = 2,
  kBarCombat = 3,
  kBarOrb = 4,
  kBarSocket = 5,
  kBarPlus = 6,
  kBarMinus = 7,
  kBarStamina = 8,
  kBarExperience = 9,
  kBarSize = 10,
  kBarHide = 11,
  kBarTab = 12,
};

struct BarHit {
  int kind = kBarNothing;
  int index = -1;
  bool operator==(const BarHit&) const = default;
};

struct BarButtonInfo {
  const char* icon;
  const char* hover_icon;
  const char* tooltip;
  int window;
};
extern const std::array<BarButtonInfo, kBarButtons> kBarButtonTable;

// Whether the bar is in use: style 2 or 3 with the art loaded.
bool bar_active(const ButtonBarHost& host);
BarPlacement place_bar(const ButtonBarHost& host);
// Set and the art has a "tab" piece.
bool bar_is_collapsed();
// The collapsed tab on screen, and its own scale 1 / P.
BarRect bar_tab_rect();

// Window button i shows now (6 with a summoned mount, 7 and on only during the
// crusade with a role); `ends` tells that the row stops at i.
bool bar_button_shown(const ButtonBarHost& host, int i, bool* ends);

BarHit bar_hit_test(const ButtonBarHost& host, const BarPlacement& place, float x, float y);
// On the per-count "frame" piece's opaque cells (never when collapsed).
bool bar_frame_hit(const BarPlacement& place, float x, float y);

// The bar's answer to a click at (x, y); returns the hit acted on.
BarHit bar_click(ButtonBarHost& host, float x, float y, std::int64_t now);

bool use_hotbar_slot(ButtonBarHost& host, int slot, std::int64_t now);
bool use_hotbar_slot(int slot);
void use_potion(ButtonBarHost& host, bool mana);
void use_potion(bool mana);
void drop_spell_on_bar(ButtonBarHost& host, int spell, int x, int y);
void drop_spell_on_bar(int spell, int x, int y);
void release_bar_slot(ButtonBarHost& host, int slot, int x, int y);
void release_bar_slot(int slot, int x, int y);

// The 69-byte potion use of inventory entry `entry` (key byte added on send).
std::array<std::uint8_t, 69> build_potion_message(std::int16_t tile_x, std::int16_t tile_y, int entry);

// For the tutorial guide and the guide map.
bool bar_button_rect(int i, int& x, int& y, int& w, int& h);
bool bar_combat_rect(int& x, int& y, int& w, int& h);
bool unit_frame_rect(int& x, int& y, int& w, int& h);
int unit_frame_bottom();
// The height the bar takes at the top of the screen (HUD style 3), else 0.
inline int button_bar_top_inset() { return unit_frame_bottom(); }

}  // namespace qm::hud
