/*
 * Turns the mount state held by the game into a status, durations, pips, a HUD element, a tooltip
 * and a window, and sends the requests to feed or use the mount. The views read game->mount_state
 * afresh at each draw, and nothing here writes to it: feeding and riding only send a message, so a
 * change shows once the state itself has changed. The window keeps one value of its own, the
 * selected food, which is checked against the current mount's foods before it is used. Drawing and
 * hit testing work from the same position constants, so a layout change must reach both.
 */
#include "client/windows/mounts/mount_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/tr.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

// Limits the search for a mount item in mount_item_slot; count_inventory_item does not use it and
// walks the inventory to its end.
constexpr int kCarriedSlots = 50;
constexpr int kMaxMountType = 24;
constexpr char kMessageColour = 10;

constexpr RgbaColor kRed{220, 60, 60, 255};
constexpr RgbaColor kAmber{220, 190, 60, 255};
constexpr RgbaColor kGreen{60, 200, 60, 255};
constexpr RgbaColor kOrange{224, 128, 44, 255};
constexpr RgbaColor kCyan{68, 184, 204, 255};
constexpr RgbaColor kGoldText{200, 168, 55, 255};
constexpr RgbaColor kGrey{110, 110, 110, 255};
constexpr RgbaColor kLabel{200, 200, 200, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kDark{8, 8, 8, 255};
constexpr RgbaColor kBrownBorder{80, 60, 30, 200};
constexpr RgbaColor kHealthBar{160, 40, 40, 255};
constexpr RgbaColor kEnergyBar{208, 160, 32, 255};
constexpr RgbaColor kEmptyPip{40, 40, 40, 240};

// The order here is the order of the window's food slots, and the first food that fits becomes the
// default selection. A herbivore gets 824, 830 and 721, a carnivore 99, 100 and 721. Pointers from
// find_mount_food lead into this table, so they stay valid for the whole run.
constexpr std::array<MountFood, 5> kFoods{{
    {824, 15, 25, MountDiet::herbivore},
    {830, 20, 40, MountDiet::herbivore},
    {99, 15, 25, MountDiet::carnivore},
    {100, 20, 40, MountDiet::carnivore},
    {721, 60, 100, MountDiet::anything},
}};

// Indexed by mount type 0..24.
constexpr std::array<MountDiet, kMaxMountType + 1> kDiets = [] {
  // Value initialisation sets each entry to anything, which is 0. Types 0 and 24 are in neither
  // list below and keep that value.
  std::array<MountDiet, kMaxMountType + 1> diets{};
  for (int t : {1, 2, 3, 9, 14, 15, 16, 17, 18, 19, 21, 22, 23}) diets[static_cast<std::size_t>(t)] = MountDiet::herbivore;
  for (int t : {4, 5, 6, 7, 8, 10, 11, 12, 13, 20}) diets[static_cast<std::size_t>(t)] = MountDiet::carnivore;
  return diets;
}();

// The clamp comes before the cast because converting a float outside 0..255 to a byte is
// undefined. The fraction is cut off, so 127.5 becomes 127.
RgbaColor with_alpha(RgbaColor c, float alpha_byte) {
  c.a = static_cast<std::uint8_t>(std::clamp(alpha_byte, 0.0f, 255.0f));
  return c;
}

void put_text(int font, int x, int y, const std::string& s, const RgbaColor& colour, int size = 0) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  text::draw_text(font, x, y, s.c_str(), &style);
}

void put_text_in(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, std::uint8_t flags) {
  text::TextStyle style;
  style.color = colour;
  text::draw_text_in_rect(0, x, y, w, h, s.c_str(), &style, flags);
}

// Falls back to the English text when there is no translation, so callers can pass the result
// straight to the drawing code.
const char* say(const char* english) {
  const char* translated = tr(english);
  return translated != nullptr ? translated : english;
}

// Covers both an unknown type and a definition with an empty name.
std::string mount_name(int type) {
  const MountDef* def = find_mount_def(type);
  return def != nullptr && !def->name.empty() ? def->name : mount_text::kMountFallback;
}

const char* diet_word(MountDiet diet) {
  switch (diet) {
    case MountDiet::anything: return "Eats anything";
    case MountDiet::carnivore: return "Carnivore";
    default: return "Herbivore";
  }
}

// Without a player the cell is (0, 0), so the message builders get defined values and their
// callers need no check of their own.
void player_cell(const CGame& game, std::int16_t& x, std::int16_t& y) {
  x = game.player != nullptr ? game.player->x : 0;
  y = game.player != nullptr ? game.player->y : 0;
}

// Both summon paths end here. The message names the bag slot rather than the item, so the slot
// must be looked up right before sending.
void send_use_item(CGame& game, int slot) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  player_cell(game, x, y);
  const auto bytes = build_use_item_message(x, y, static_cast<std::uint32_t>(slot));
  game.send_message(bytes.data(), bytes.size());
}

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

// The diamond of rows 1, 3, 5, 3, 1 around its middle row.
void draw_pip(int cx, int cy, const RgbaColor& colour) {
  constexpr int kHalfWidths[] = {0, 1, 2, 1, 0};
  for (int row = 0; row < 5; ++row) {
    const int half = kHalfWidths[row];
    // A half width of h covers 2h + 1 pixels and keeps cx in the middle: with cx 50 and half 2 the
    // row fills 48 to 52.
    service_draw::fill(cx - half, cy - 2 + row, 2 * half + 1, 1, colour);
  }
}

// Three pips are drawn whatever the value, the first `filled` of them in the fill colour and the
// rest dark, so the row keeps its width as the value falls.
void draw_pip_row(int filled, const int* centres, int cy, const RgbaColor& fill, float alpha) {
  for (int i = 0; i < 3; ++i) {
    RgbaColor colour = kEmptyPip;
    colour.a = static_cast<std::uint8_t>(std::lround(240.0f * alpha));
    if (i < filled) {
      // The last remaining pip throbs between half and full strength as a warning; with two or
      // three left they are steady.
      const float a = filled == 1 ? (0.5f + 0.5f * mount_pulse(8.0f)) * alpha : alpha;
      colour = with_alpha(fill, 255.0f * a);
    }
    draw_pip(centres[i], cy, colour);
  }
}

// The item's bag picture scaled down (never up) to fit the side, centred.
void draw_item_icon_fitted(const CGame& game, int item_id, int x, int y, int side, float alpha) {
  const CItem* def = game.get_item_config(item_id);
  if (def == nullptr) return;
  const ItemDraw draw = game.get_item_draw(def->display_id, 2, def->gender == 2 ? 1 : 0);
  if (draw.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  // An empty frame would make the scale below divide by zero.
  if (frame.width == 0 || frame.height == 0) return;
  const float w = static_cast<float>(frame.width);
  const float h = static_cast<float>(frame.height);
  // The smallest ratio wins, and the 1.0 keeps small pictures at their own size. A 64 x 48 frame
  // in a side of 32 gets min(1, 0.5, 0.67) = 0.5, is drawn 32 x 24, and is moved down 4 pixels to
  // sit in the middle.
  const float scale = std::min({1.0f, static_cast<float>(side) / w, static_cast<float>(side) / h});
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = std::clamp(alpha, 0.0f, 1.0f);
  params.scale = scale;
  params.ignore_pivot = true;
  draw.sprite->draw(x + static_cast<int>(std::lround((static_cast<float>(side) - w * scale) / 2)),
                    y + static_cast<int>(std::lround((static_cast<float>(side) - h * scale) / 2)), draw.frame,
                    &params);
}

}  // namespace

bool has_active_mount(const PlayerMountState& state) { return state.summoned && state.mount_type != 0; }
// Accepts null, so the HUD, the tooltip and the window can use this one test before they
// dereference the game.
bool has_active_mount(const CGame* game) { return game != nullptr && has_active_mount(game->mount_state); }

// The first matching line wins, so the order is the priority. Empty health beats everything, and
// riding is tested before exhaustion: a ridden mount with energy 10 is "Tired", the same mount
// standing is "Exhausted". At rest with health 20 and energy 50 it is "Hungry", because hunger is
// tested before resting.
MountStatus mount_status(const PlayerMountState& s) {
  if (s.health <= 0.0f) return {"Very weak", kRed, true, true};
  if (s.riding && s.energy < 20.0f) return {"Tired", kAmber, true, false};
  if (s.riding) return {"Riding", kGreen, false, false};
  if (s.energy < 15.0f) return {"Exhausted", kRed, true, true};
  if (s.health < 25.0f) return {"Hungry", kOrange, true, false};
  if (s.energy < 100.0f) return {"Resting", kCyan, false, false};
  return {"Ready", kGreen, false, false};
}

// A point of energy lasts half a minute of riding and takes a quarter of a minute to regain.
// Energy 60 gives "Tires in 30 min" while riding and "Rested in 10 min" at rest, from (100 - 60) *
// 0.25.
MountRestText mount_rest_text(const PlayerMountState& s) {
  if (s.riding) return {"Tires in", format_mount_duration(static_cast<double>(s.energy) * 0.5)};
  if (s.energy >= 100.0f) return {"Energy", "full"};
  return {"Rested in", format_mount_duration((100.0 - static_cast<double>(s.energy)) * 0.25)};
}

std::string format_mount_duration(double minutes) {
  // Written as a negated comparison so that NaN lands here too, along with zero and negative
  // values, and never reaches the casts below.
  if (!(minutes >= 1.0)) return "< 1 min";
  // Below an hour the time is rounded up, so 10.2 reads "11 min". From an hour on it is rounded to
  // the nearest minute instead.
  if (minutes < 60.0) return std::to_string(static_cast<long long>(std::ceil(minutes))) + " min";
  // Energy never passes 100, but a huge value must not overflow the cast.
  const long long total = static_cast<long long>(std::llround(std::min(minutes, 1.0e12)));
  // The minutes are padded to two digits: 65 gives 1 and 5 and reads "1h 05m".
  const long long hours = total / 60;
  const long long rest = total % 60;
  return std::to_string(hours) + "h " + (rest < 10 ? "0" : "") + std::to_string(rest) + "m";
}

// The result stays within 0..1, and a full swing takes 2 * pi / speed seconds, about 1.26 s at
// speed 5 and 0.79 s at 8. The phase comes from the clock alone, so everything drawn with one
// speed throbs in step.
float mount_pulse(float speed) {
  const double t = static_cast<double>(qm::shared::get_time_ms()) / 1000.0;
  return static_cast<float>(std::sin(t * static_cast<double>(speed)) * 0.5 + 0.5);
}

// Each pip stands for up to 34 points, rounded up, so any value above zero lights at least one: 34
// gives 1, 35 gives 2, 69 and 100 give 3. Zero, negative values and NaN give none.
int mount_pip_count(float value) {
  if (!(value > 0.0f)) return 0;
  return std::min(3, static_cast<int>(std::ceil(value / 34.0f)));
}

const std::array<MountFood, 5>& mount_food_table() { return kFoods; }

MountDiet mount_diet(int mount_type) {
  if (mount_type < 1 || mount_type > kMaxMountType) return MountDiet::anything;
  return kDiets[static_cast<std::size_t>(mount_type)];
}

// The wildcard works from either side: food 721 suits each mount, and a mount that eats anything
// accepts each food.
bool food_fits(MountDiet food, MountDiet mount) {
  return food == MountDiet::anything || mount == MountDiet::anything || food == mount;
}

// A position in this list is also the slot number in the window. food_slot_at, draw_foods and the
// click handlers each build it again, and the numbers agree because they use the same mount type.
std::vector<MountFood> foods_for_mount(int mount_type) {
  std::vector<MountFood> out;
  const MountDiet diet = mount_diet(mount_type);
  for (const MountFood& food : kFoods) {
    if (food_fits(food.diet, diet)) out.push_back(food);
  }
  return out;
}

// Null for an id outside the table, which includes the -1 that means no selection.
const MountFood* find_mount_food(int item_id) {
  for (const MountFood& food : kFoods) {
    if (food.item_id == item_id) return &food;
  }
  return nullptr;
}

std::uint64_t count_inventory_item(const CGame& game, int item_id) {
  if (game.player == nullptr) return 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t sum = 0;
  for (const auto& item : game.player->inventory) {
    if (item == nullptr || item->id != item_id) continue;
    // A stack whose count is 0 still counts as one, so a total of 0 means that no such item is
    // there at all, which is what feed tests for.
    const std::uint64_t n = std::max<std::uint64_t>(item->count, 1);
    // The room left is compared before adding, because an unsigned sum would wrap round to a small
    // number.
    sum = n > kMax - sum ? kMax : sum + n;
  }
  return sum;
}

// Gold is counted like any other item in the inventory.
std::uint64_t player_gold(const CGame& game) { return count_inventory_item(game, kGoldItemId); }

// The item's kind alone is not enough: its first effect value must also equal the mount type.
bool is_mount_item_of(const CGame& game, int item_id, int mount_type) {
  const CItem* def = game.get_item_config(item_id);
  return def != nullptr && def->effect_type == kMountItemKind && def->effect_value[0] == mount_type;
}

int mount_item_slot(const CGame& game, int mount_type) {
  if (game.player == nullptr) return -1;
  const auto& bag = game.player->inventory;
  // Both limits are needed, since the bag may hold fewer slots than the constant and the search
  // must not run past its end.
  for (int slot = 0; slot < kCarriedSlots && slot < static_cast<int>(bag.size()); ++slot) {
    const auto& item = bag[static_cast<std::size_t>(slot)];
    if (item != nullptr && is_mount_item_of(game, item->id, mount_type)) return slot;
  }
  return -1;
}

void draw_mount_portrait(CGame& game, int mount_type, int variant, int x, int y, float alpha, float scale) {
  if (mount_type <= 0) return;
  qm::shared::sprite::ISprite* sheet = game.sprites.get(kMountPortraitSprite);
  if (sheet == nullptr) return;
  // The sheet holds three sizes in a row for each type, so type 4 in the small size is (4 - 1) * 3
  // + 2 = 11.
  const int frame = (mount_type - 1) * 3 + variant;
  // A type beyond the end of the sheet draws nothing.
  if (frame >= sheet->frame_count()) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = std::clamp(alpha, 0.0f, 1.0f);
  params.scale = scale;
  params.ignore_pivot = true;
  sheet->draw(x, y, frame, &params);
}

std::array<std::uint8_t, kFeedMessageSize> build_feed_mount_message(std::int16_t x, std::int16_t y,
                                                                    std::int32_t food_id,
                                                                    std::uint32_t client_ms) {
  // The array starts zeroed, so a byte that no later step writes goes out as 0.
  std::array<std::uint8_t, kFeedMessageSize> out{};
  make_common_command(out.data(), kCommandFeedMount, x, y, 0, client_ms);
  // The food id goes behind the common part, from byte 11, in four bytes. A change to this offset
  // changes the message format.
  qm::shared::net::put_u32(out.data() + 11, static_cast<std::uint32_t>(food_id));
  return out;
}

std::array<std::uint8_t, kUseItemMessageSize> build_use_item_message(std::int16_t x, std::int16_t y,
                                                                     std::uint32_t slot) {
  std::array<std::uint8_t, kUseItemMessageSize> out{};
  make_long_common_command(out.data(), kCommandUseItem, x, y, 0, static_cast<std::int32_t>(slot), 0, 0, {}, 0);
  return out;
}

// One request serves for both mounting and dismounting, since using the mount item does either.
// Nothing is toggled locally; riding changes only when the game's mount state does.
void summon_mount(CGame* game) {
  if (game == nullptr) return;
  const int slot = mount_item_slot(*game, game->mount_state.mount_type);
  if (slot < 0) {
    game->add_event_message(mount_text::kNoMountItem, kMessageColour, true);
    return;
  }
  send_use_item(*game, slot);
  play_click();
}

bool summon_mount_by_type(CGame& game, int mount_type) {
  const int slot = mount_item_slot(game, mount_type);
  if (slot < 0) return false;
  send_use_item(game, slot);
  return true;
}

void toggle_mount_window(CGame*, DialogManager* manager) {
  // The game argument is ignored; a caller that already has a manager can pass it and skip this
  // lookup.
  if (manager == nullptr) manager = get_dialog_manager();
  if (manager != nullptr) {
    if (manager->is_enabled(kMountWindowId)) {
      manager->disable_dialog(kMountWindowId);
    } else {
      manager->enable_dialog(kMountWindowId, 0, 0, 0, nullptr);
    }
  }
  play_click();
}

void draw_mount_hud(CGame* game, int x, int y, int w, int h, float alpha) {
  // The test also covers a null game, so the state can be read right after it.
  if (!has_active_mount(game) || w <= 0 || h <= 0) return;
  const PlayerMountState& s = game->mount_state;
  const MountStatus status = mount_status(s);
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  service_draw::fill(x, y, w, h, {0, 0, 0, static_cast<std::uint8_t>(std::lround(190.0f * alpha))});
  // Below 40 pixels there is a compact layout: a 26 pixel portrait with the health and energy pips
  // in two rows under it. Otherwise the portrait is 36 pixels and both groups share one row.
  const bool small = h < 40;
  const int side = small ? 26 : 36;
  const int ix = x + (w - side) / 2;
  const int iy = y + 2;
  service_draw::fill(ix, iy, side, side, with_alpha(kDark, 255.0f * alpha));
  draw_mount_portrait(*game, s.mount_type, small ? 2 : 1, ix, iy, alpha);
  // Laid over the portrait but before the border, so the warning border keeps its full colour.
  if (status.alert) service_draw::fill(ix, iy, side, side, {0, 0, 0, static_cast<std::uint8_t>(std::lround(140.0f * alpha))});
  // The throbbing border moves between 45 % and 100 % of the element's alpha. The zero alpha in
  // both colours is a placeholder that with_alpha replaces.
  const RgbaColor border = status.pulse
                               ? with_alpha({220, 60, 60, 0}, (0.45f + 0.55f * mount_pulse(5.0f)) * alpha * 255.0f)
                               : with_alpha({200, 168, 55, 0}, 220.0f * alpha);
  service_draw::frame(ix - 1, iy - 1, side + 2, side + 2, border);
  const int centre = x + w / 2;
  const int health = mount_pip_count(s.health);
  const int energy = mount_pip_count(s.energy);
  if (small) {
    const int centres[] = {centre - 7, centre, centre + 7};
    draw_pip_row(health, centres, y + 32, kHealthBar, alpha);
    draw_pip_row(energy, centres, y + 38, kEnergyBar, alpha);
  } else {
    // Pips are 5 pixels wide and 6 apart, which leaves one pixel between them. Health ends at
    // centre - 5 and energy starts at centre, so the two groups stay distinct.
    const int health_centres[] = {centre - 19, centre - 13, centre - 7};
    const int energy_centres[] = {centre + 2, centre + 8, centre + 14};
    draw_pip_row(health, health_centres, y + 43, kHealthBar, alpha);
    draw_pip_row(energy, energy_centres, y + 43, kEnergyBar, alpha);
  }
}

void draw_mount_tooltip(CGame* game, int mx, int my) {
  if (!has_active_mount(game)) return;
  const PlayerMountState& s = game->mount_state;
  const MountStatus status = mount_status(s);
  const MountRestText rest = mount_rest_text(s);
  // The box is 190 x 115, centred on the mouse and ending 6 pixels above it: at (300, 200) it
  // starts at (205, 79) and ends at 194. Near the left or top edge of the screen it stops at 2.
  const int left = std::max(mx - 95, 2);
  const int top = std::max(my - 121, 2);
  service_draw::fill(left, top, 190, 115, {0, 0, 0, 225});
  service_draw::frame(left, top, 190, 115, kBrownBorder);
  const int lx = left + 8;
  put_text(0, lx, top + 5, mount_name(s.mount_type), kGoldText);
  put_text(0, lx, top + 20, "Health: " + std::to_string(static_cast<int>(s.health)) + " / 100", kLabel);
  put_text(0, lx, top + 35, "Energy: " + std::to_string(static_cast<int>(s.energy)) + " / 100", kLabel);
  put_text(0, lx, top + 50, status.text, status.colour);
  put_text(0, lx, top + 65, rest.label, kLabel);
  // The value starts 5 pixels behind the measured label, because the label varies with the state.
  put_text(0, lx + text::measure_advance(0, rest.label, 0, false) + 5, top + 65, rest.value, kWhite);
  put_text(0, lx, top + 80, "Click: mount / dismount", kGrey);
  put_text(0, lx, top + 95, "Right-click: mount window", kGrey);
}

DialogBox_Mount::DialogBox_Mount(CGame* owner) : IDialogBox(kId, owner) { set_rect(kX, kY, kWidth, kHeight); }

// Null means there is no mount to show, and the other methods use it as their gate. The pointer
// leads to the game's own state and is not a copy.
const PlayerMountState* DialogBox_Mount::state() const {
  return has_active_mount(game) ? &game->mount_state : nullptr;
}

void DialogBox_Mount::draw_bar(int offset_y, const char* label, float value, const RgbaColor& colour) {
  constexpr float kMax = 100.0f;
  put_text(0, x + kBarX, y + offset_y, label, kLabel);
  put_text_in(x + kBarX, y + offset_y, kBarWidth, 14,
              std::to_string(static_cast<long long>(std::clamp(value, -1.0e9f, 1.0e9f))) + " / 100", kWhite, 2);
  service_draw::fill(x + kBarX, y + offset_y + 15, kBarWidth, 8, {18, 18, 18, 220});
  const float fraction = std::clamp(value / kMax, 0.0f, 1.0f);
  // A value of 45 fills 280 * 0.45 = 126 pixels.
  const int filled = static_cast<int>(static_cast<float>(kBarWidth) * fraction);
  RgbaColor fill = colour;
  // Below a fifth the fill throbs between 55 % and full strength.
  if (fraction < 0.2f) fill.a = static_cast<std::uint8_t>(std::lround(255.0f * (mount_pulse(8.0f) * 0.45f + 0.55f)));
  if (filled > 0) service_draw::fill(x + kBarX, y + offset_y + 15, filled, 8, fill);
  service_draw::frame(x + kBarX, y + offset_y + 15, kBarWidth, 8, {50, 38, 15, 180});
}

// The boxes are relative to the window and must match the ones draw_foods paints. Slots are 38
// wide at a step of 44, so the 6 pixels between two slots hit nothing.
int DialogBox_Mount::food_slot_at(int mx, int my) const {
  const PlayerMountState* s = state();
  if (s == nullptr) return -1;
  const int shown = static_cast<int>(foods_for_mount(s->mount_type).size());
  for (int k = 0; k < shown; ++k) {
    if (service_draw::hit(*this, {10 + kFoodStep * k, kFoodY, kFoodSide, kFoodSide}, mx, my)) return k;
  }
  return -1;
}

void DialogBox_Mount::repair_selection() {
  const PlayerMountState* s = state();
  const std::vector<MountFood> foods = s != nullptr ? foods_for_mount(s->mount_type) : std::vector<MountFood>{};
  // A selection that still fits survives a change of mount: 721 stays, while 824 gives way to 99
  // when a herbivore is replaced by a carnivore. With no foods it becomes -1.
  const bool kept = std::any_of(foods.begin(), foods.end(), [this](const MountFood& f) { return f.item_id == selected_food; });
  if (!kept) selected_food = foods.empty() ? -1 : foods.front().item_id;
}

// Reads the game directly, so it must be called only after state() has returned a mount, as
// on_draw does.
void DialogBox_Mount::draw_foods(int mx, int my) {
  const std::vector<MountFood> foods = foods_for_mount(game->mount_state.mount_type);
  for (std::size_t k = 0; k < foods.size(); ++k) {
    const MountFood& food = foods[k];
    const int sx = x + 10 + kFoodStep * static_cast<int>(k);
    const int sy = y + kFoodY;
    service_draw::fill(sx, sy, kFoodSide, kFoodSide, {8, 8, 8, 240});
    // The hit test takes window coordinates, hence the subtraction of x from the screen position.
    const bool hovered = service_draw::hit(*this, {sx - x, kFoodY, kFoodSide, kFoodSide}, mx, my);
    const RgbaColor border = food.item_id == selected_food ? kGoldText
                             : hovered                      ? RgbaColor{200, 168, 55, 150}
                                                            : kBrownBorder;
    service_draw::frame(sx, sy, kFoodSide, kFoodSide, border);
    const std::uint64_t count = count_inventory_item(*game, food.item_id);
    // A food the player lacks stays visible but faint, and it can still be selected.
    draw_item_icon_fitted(*game, food.item_id, sx + 3, y + 221, 32, count > 0 ? 1.0f : 0.35f);
    put_text_in(sx, sy, 35, 37, std::to_string(count), count > 0 ? kWhite : kGrey, 2 | 8);
  }
  // Must come before the lookup, so that the name and gains shown belong to a food this mount
  // eats.
  repair_selection();
  const MountFood* chosen = find_mount_food(selected_food);
  if (chosen == nullptr) return;
  // The text starts behind the last slot: with three foods at x + 12 + 132 = x + 144.
  const int dx = x + 12 + kFoodStep * static_cast<int>(foods.size());
  const CItem* def = game->get_item_config(chosen->item_id);
  put_text(0, dx, y + 222, def != nullptr && !def->name.empty() ? def->name : mount_text::kFoodFallback, kGoldText);
  put_text(0, dx, y + 238,
           "+" + std::to_string(chosen->health) + " health, +" + std::to_string(chosen->energy) + " energy", kGrey);
}

void DialogBox_Mount::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, say("Mount"),
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my), kHeaderHeight,
                     true, nullptr);
  const PlayerMountState* s = state();
  // The body and header are already drawn, so the window can still be closed when there is no
  // mount.
  if (s == nullptr) {
    put_text_in(x, y + 30, kWidth, 230, say(mount_text::kNoMount), kGrey, 1 | 4);
    return;
  }
  const MountStatus status = mount_status(*s);
  service_draw::fill(x + 10, y + 38, 106, 90, kDark);
  draw_mount_portrait(*game, s->mount_type, 0, x + 10, y + 38, 1.0f);
  if (status.alert) service_draw::fill(x + 10, y + 38, 106, 90, {0, 0, 0, 140});
  const RgbaColor portrait_border =
      status.pulse ? with_alpha({220, 60, 60, 0}, 145.0f * mount_pulse(5.0f) + 110.0f) : kBrownBorder;
  service_draw::frame(x + 10, y + 38, 106, 90, portrait_border);

  put_text(-1, x + 126, y + 38, mount_name(s->mount_type), kGoldText, 16);
  put_text(0, x + 126, y + 58, diet_word(mount_diet(s->mount_type)), kGrey);

  const RgbaColor c = status.colour;
  // The dark badge background is chosen by the status colour's own components: green, cyan and red
  // each get a match, and amber and orange share the last. A changed status colour in the table
  // above must be followed here.
  const RgbaColor badge = c.r == 60 && c.g == 200 ? RgbaColor{15, 65, 15, 220}
                          : c.r == 68              ? RgbaColor{15, 45, 90, 220}
                          : c.r == 220 && c.g == 60 ? RgbaColor{65, 15, 15, 220}
                                                   : RgbaColor{65, 55, 8, 220};
  service_draw::fill(x + 126, y + 76, 84, 16, badge);
  service_draw::frame(x + 126, y + 76, 84, 16, c);
  put_text_in(x + 126, y + 76, 84, 16, status.text, c, 1 | 4);

  const MountRestText rest = mount_rest_text(*s);
  put_text(0, x + 126, y + 98, rest.label, kLabel);
  put_text(0, x + 126, y + 112, rest.value, kWhite);

  draw_bar(kHealthBarY, "Health", s->health, kHealthBar);
  draw_bar(kEnergyBarY, "Energy", s->energy, kEnergyBar);

  service_draw::line(x + 6, y + 196, x + 294, y + 196, {65, 48, 22, 180});
  put_text(0, x + 10, y + 202, "Food", kLabel);
  draw_foods(mx, my);

  service_draw::line(x + 3, y + 262, x + 297, y + 262, {65, 48, 22, 180});
  // Only the label depends on riding; the button sends the same request in both cases.
  const char* labels[] = {"Feed", s->riding ? "Dismount" : "Ride", "Close"};
  for (int i = 0; i < 3; ++i) {
    // The buttons start at 3, 101 and 199 and touch each other. on_click repeats this rectangle,
    // and the order of the labels fixes what each index does there.
    const IntRect r{3 + kButtonStep * i, kButtonY, kButtonW, kButtonH};
    draw_skin_button(renderer, {x + r.x, y + r.y, r.width, r.height}, say(labels[i]),
                     service_draw::hit(*this, r, mx, my), true, false);
  }
}

bool DialogBox_Mount::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Tested before the mount, because the header's close button has to work in the empty window
  // too.
  if (service_draw::close_button_clicked(*this, kHeaderHeight, mx, my)) return true;
  if (state() == nullptr) return true;
  const int slot = food_slot_at(mx, my);
  if (slot >= 0) {
    // The index is valid because food_slot_at counted the same list for the same mount type.
    selected_food = foods_for_mount(game->mount_state.mount_type)[static_cast<std::size_t>(slot)].item_id;
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (!service_draw::hit(*this, {3 + kButtonStep * i, kButtonY, kButtonW, kButtonH}, mx, my)) continue;
    if (i == 0) {
      // The mount may have changed since the last draw. With no food left the selection is -1,
      // which feed ignores.
      repair_selection();
      feed(selected_food);
    } else if (i == 1) {
      summon_mount(game);
    } else {
      close();
    }
    break;
  }
  return true;
}

bool DialogBox_Mount::on_double_click() {
  const int slot = food_slot_at(scaled_mouse_x(), scaled_mouse_y());
  // The slot is also -1 without a mount, so the game can be dereferenced below.
  if (slot < 0) return false;
  selected_food = foods_for_mount(game->mount_state.mount_type)[static_cast<std::size_t>(slot)].item_id;
  feed(selected_food);
  return true;
}

void DialogBox_Mount::feed(int food_id) {
  if (food_id == -1 || game == nullptr) return;
  // Checked here so that an empty stack gives a message line and no request. The count is not
  // reduced after sending.
  if (count_inventory_item(*game, food_id) == 0) {
    game->add_event_message(mount_text::kNoFood, kMessageColour, true);
    return;
  }
  std::int16_t px = 0;
  std::int16_t py = 0;
  player_cell(*game, px, py);
  // The clock is cut to 32 bits to fit the message.
  const auto bytes = build_feed_mount_message(px, py, food_id, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  game->send_message(bytes.data(), bytes.size());
  play_click();
}
