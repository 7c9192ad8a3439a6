// The own mount as the player sees and handles it: its status words and rest
// time, the foods it eats, the mount window (120) with its bars and food
// slots, the small HUD element with its pips and tooltip, and the requests
// that feed, summon and dismiss it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/mounts/player_mount_state.h"

class CGame;
class DialogManager;

inline constexpr int kMountWindowId = 120;
inline constexpr int kMountItemKind = 56;
inline constexpr int kGoldItemId = 90;
inline constexpr std::int32_t kMountPortraitSprite = 31000;
inline constexpr std::uint16_t kCommandFeedMount = 2776;
inline constexpr std::uint16_t kCommandUseItem = 2577;
inline constexpr std::size_t kFeedMessageSize = 27;
inline constexpr std::size_t kUseItemMessageSize = 69;

namespace mount_text {
inline constexpr const char* kNoMountItem = "You don't have that mount.";
inline constexpr const char* kNoFood = "You don't have that food.";
inline constexpr const char* kNoMount = "You don't have a mount.";
inline constexpr const char* kMountFallback = "Mount";
inline constexpr const char* kFoodFallback = "Food";
}  // namespace mount_text

// What the status badge says, in which colour; pulse makes borders throb,
// alert greys the portrait.
struct MountStatus {
  const char* text = "";
  qm::shared::render::RgbaColor colour{};
  bool pulse = false;
  bool alert = false;
};

// Every mount view shows a mount only while this holds.
bool has_active_mount(const PlayerMountState& state);
bool has_active_mount(const CGame* game);

MountStatus mount_status(const PlayerMountState& state);

struct MountRestText {
  const char* label = "";
  std::string value;
};
MountRestText mount_rest_text(const PlayerMountState& state);
std::string format_mount_duration(double minutes);
// sin(t * speed) * 0.5 + 0.5 over the shared clock's seconds.
float mount_pulse(float speed);

// Filled pips (0..3) of a health or energy value.
int mount_pip_count(float value);

enum class MountDiet : std::uint8_t { anything = 0, herbivore = 1, carnivore = 2 };

struct MountFood {
  std::int16_t item_id = 0;
  int health = 0;  // shown only; the server applies the real gain
  int energy = 0;
  MountDiet diet = MountDiet::anything;
};
const std::array<MountFood, 5>& mount_food_table();
// Types outside 1..24 eat anything.
MountDiet mount_diet(int mount_type);
bool food_fits(MountDiet food, MountDiet mount);
// The foods the mount eats, in table order.
std::vector<MountFood> foods_for_mount(int mount_type);
const MountFood* find_mount_food(int item_id);

// max(quantity, 1) summed over the carried slots holding the id; the sum
// stops at the 64-bit maximum.
std::uint64_t count_inventory_item(const CGame& game, int item_id);
std::uint64_t player_gold(const CGame& game);
// The first carried slot whose item is a mount item of that type, -1 none.
int mount_item_slot(const CGame& game, int mount_type);
bool is_mount_item_of(const CGame& game, int item_id, int mount_type);

// Frame (type - 1) * 3 + variant of the portrait sheet: 0 large, 1 medium,
// 2 small. Nothing without the sheet or for type 0 or less.
void draw_mount_portrait(CGame& game, int mount_type, int variant, int x, int y, float alpha,
                         float scale = 1.0f);

std::array<std::uint8_t, kFeedMessageSize> build_feed_mount_message(std::int16_t x, std::int16_t y,
                                                                    std::int32_t food_id,
                                                                    std::uint32_t client_ms);
std::array<std::uint8_t, kUseItemMessageSize> build_use_item_message(std::int16_t x, std::int16_t y,
                                                                     std::uint32_t slot);

// Rides or dismounts the state's mount; without its item an event line says so.
void summon_mount(CGame* game);
// The same request for a given type, silent; false when no item of it is carried.
bool summon_mount_by_type(CGame& game, int mount_type);
// Opens or closes the mount window with the click sound, in `manager` or,
// without one, the game screen's.
void toggle_mount_window(CGame* game, DialogManager* manager = nullptr);

void draw_mount_hud(CGame* game, int x, int y, int w, int h, float alpha);
void draw_mount_tooltip(CGame* game, int mx, int my);

class DialogBox_Mount : public IDialogBox {
 public:
  static constexpr int kId = kMountWindowId;
  static constexpr int kX = 100;
  static constexpr int kY = 80;
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 300;
  static constexpr int kHeaderHeight = 30;
  static constexpr int kBarX = 10;
  static constexpr int kBarWidth = 280;
  static constexpr int kHealthBarY = 136;
  static constexpr int kEnergyBarY = 164;
  static constexpr int kFoodY = 218;
  static constexpr int kFoodStep = 44;
  static constexpr int kFoodSide = 38;
  static constexpr int kButtonY = 264;
  static constexpr int kButtonStep = 98;
  static constexpr int kButtonW = 98;
  static constexpr int kButtonH = 33;

  explicit DialogBox_Mount(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  bool on_double_click() override;
  void feed(int food_id);

  // The shown food under (mx, my), -1 none.
  int food_slot_at(int mx, int my) const;
  // Mends the selection after the shown foods change.
  void repair_selection();

  int selected_food = -1;

 private:
  const PlayerMountState* state() const;
  void draw_bar(int offset_y, const char* label, float value, const qm::shared::render::RgbaColor& colour);
  void draw_foods(int mx, int my);
};
