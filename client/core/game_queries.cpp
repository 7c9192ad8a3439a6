// Game-state queries and small client services.
#include "client/core/game_queries.h"

#include <algorithm>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/ui/meteor_strike_result.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;

constexpr std::uint8_t kCommandStateMoving = 3;
constexpr std::uint8_t kCommandStateTargeting = 7;
// How long get_pending_target() keeps reporting a target after pending_target_ms.
constexpr std::uint32_t kPendingTargetWindowMs = 10000;

// Values of equip_position that hands_occupied() looks for; left-hand and two-hand items occupy
// the hands whatever their kind.
constexpr std::int8_t kLeftHand = 7;
constexpr std::int8_t kRightHand = 8;
constexpr std::int8_t kTwoHand = 9;
// A right-hand weapon of this kind (a magic weapon) leaves the hands free.
constexpr std::uint8_t kHandsFreeWeaponKind = 7;

// The appearance block's eight equipment pairs start at byte 28, each an i16
// item id and an i16 look, in the order head, body, arms, leggings, boots,
// right hand, left hand, back. A hero set is the first four: the body piece
// leads, head, arms and leggings follow it.
constexpr std::size_t kHeadItemOffset = 28;
constexpr std::size_t kBodyItemOffset = 32;
constexpr std::size_t kArmsItemOffset = 36;
constexpr std::size_t kLeggingsItemOffset = 40;

constexpr std::uint16_t kSnowTileFirst = 406;
constexpr std::uint16_t kSnowTileCount = 16;
// Added to a shown tile number, this gives the place of the other season's tile: 406 pairs with
// 10406 and 421 with 10421.
constexpr std::uint16_t kSnowTileStore = 10000;

// The keys are compared exactly, letter case included; the stronghold names are for display.
constexpr char kVuzarivKey[] = "vuzariv";
constexpr char kZazuviKey[] = "zazuvi";
constexpr char kVuzarivStronghold[] = "Vuzariv Stronghold";
constexpr char kZazuviStronghold[] = "Zazuvi Stronghold";

constexpr int kSoundCharacter = 0;
constexpr int kSoundEffect = 2;

// The caller must make sure that two bytes can be read at the offset. Values above 32767 come out
// negative, and hero_item_class() gives those 0.
std::int16_t appearance_item(const std::uint8_t* appearance, std::size_t offset) {
  return static_cast<std::int16_t>(qm::shared::net::get_u16(appearance + offset));
}

// The modes for which change_game_mode() puts up the connecting, init-data and response overlays;
// draw_cursor() shows frame 8 for them.
bool is_cursor_waiting_mode(std::uint8_t mode) { return mode == 1 || mode == 3 || mode == 12; }

}  // namespace

// Null without a game screen. The dialogs are reached through the screen, so fetch the pointer
// when it is needed and do not keep it across a screen change.
DialogManager* get_dialog_manager() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

// Points at the list the game screen hands out; it must not be held past the life of that screen.
FloatingTextList* get_object_render_extras() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->floating_texts() : nullptr;
}

void request_sprite_load(std::uint8_t priority, SpriteTable& table, std::int64_t number) {
  // Must come before the cast below, which would turn a negative number into a huge index.
  if (number < 0) return;
  if (sprite::ISprite* sheet = table.get(static_cast<std::uint64_t>(number))) {
    sheet->load_async(priority != 0);
  }
}

// The vertical band is wider than the horizontal one (3 against 4), so steep
// lines read as north or south sooner than flat ones read as east or west.
std::uint8_t get_direction_to(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // Results run clockwise from 1 for north to 8 for north-west, with y growing to the south; 0
  // means both points are the same.
  const int dx = int{x2} - int{x1};
  const int dy = int{y2} - int{y1};
  if (dx == 0 && dy == 0) return 0;
  if (dy == 0) return dx > 0 ? 3 : 7;
  if (dx == 0) return dy < 0 ? 1 : 5;
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  // An offset of (2, -6) is 6 >= 3 * 2 and gives 1. (8, 2) is 8 >= 4 * 2 and gives 3, while (6, 2)
  // passes neither test and ends as the diagonal 4.
  if (ay >= 3 * ax) return dy < 0 ? 1 : 5;
  if (ax >= 4 * ay) return dx > 0 ? 3 : 7;
  if (dx > 0) return dy < 0 ? 2 : 4;
  return dy > 0 ? 6 : 8;
}

// Returns the family of a hero piece, 1 to 3, or 0 for other items. The numbers must agree with
// the family column in get_hero_set_level(), which compares the two directly.
int hero_item_class(std::int16_t item_id) {
  if (item_id <= 0) return 0;
  switch (item_id) {
    case 400: case 403: case 404: case 407: case 408: case 411: case 412: case 415:
    case 416: case 419: case 420: case 423: case 424: case 427: case 834: case 835:
    case 6029: case 6030:
      return 1;
    case 401: case 405: case 406: case 409: case 410: case 413: case 414: case 417:
    case 418: case 421: case 422: case 425: case 426: case 428: case 854: case 855:
    case 6027: case 6028:
      return 2;
    case 1598: case 1599: case 1601: case 1602:
      return 3;
    default:
      break;
  }
  if (item_id >= 983 && item_id <= 986) return 1;
  if (item_id >= 979 && item_id <= 982) return 2;
  if (item_id >= 965 && item_id <= 978) return 3;
  return 0;
}

// Returns 0 without a full set, otherwise 1 to 9. The body piece picks family and tier from the
// table, then the other three pieces must belong to the same family. The block must reach at least
// through the leggings id at byte 40.
int get_hero_set_level(const std::uint8_t* appearance) {
  if (appearance == nullptr) return 0;
  struct Lead {
    std::int16_t first;
    std::int16_t second;
    int family;
    int tier;
  };
  static constexpr Lead kLeads[] = {
      {411, 412, 1, 1},   {413, 414, 2, 1},   {415, 416, 1, 2},
      {417, 418, 2, 2},   {834, 835, 1, 3},   {970, 971, 3, 1},
      {972, 973, 3, 2},   {1598, 1599, 3, 3}, {6027, 6028, 2, 3},
  };
  const std::int16_t leading = appearance_item(appearance, kBodyItemOffset);
  const Lead* lead = nullptr;
  for (const Lead& entry : kLeads) {
    // Either of the two ids stands for the same set. No id appears twice in the table, so the
    // order of its rows does not matter.
    if (leading == entry.first || leading == entry.second) lead = &entry;
  }
  if (lead == nullptr) return 0;
  // Only the family of these pieces is checked, so the body piece alone decides the tier. An empty
  // slot has class 0 and breaks the set.
  for (std::size_t offset : {kHeadItemOffset, kArmsItemOffset, kLeggingsItemOffset}) {
    if (hero_item_class(appearance_item(appearance, offset)) != lead->family) return 0;
  }
  // Tiers 1 and 2 fill 1 to 6 in pairs by family, and tier 3 follows as 7 to 9. Family 2 gives 3
  // and 4 for its first two tiers (2 + 4 - 2 = 4) and 8 for the third.
  if (lead->tier == 3) return lead->family + 6;
  return lead->tier + 2 * lead->family - 2;
}

std::array<std::uint8_t, kTextCommandSize> make_text_command(std::uint16_t command,
                                                             std::int16_t tile_x,
                                                             std::int16_t tile_y,
                                                             std::string_view text) {
  using namespace qm::shared::net;
  // Starts as zeros, so bytes that are not written stay zero. The layout is a 4-byte message id,
  // command, x and y with 2 bytes each, one zero byte, and the text from byte 11.
  std::array<std::uint8_t, kTextCommandSize> bytes{};
  put_u32(bytes.data(), kMsgCommonCommand);
  put_u16(bytes.data() + 4, command);
  put_u16(bytes.data() + 6, static_cast<std::uint16_t>(tile_x));
  put_u16(bytes.data() + 8, static_cast<std::uint16_t>(tile_y));
  bytes[10] = 0;
  // A C text ends at its first zero byte, whatever the buffer holds after it.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  // The extra character in the field size leaves room for the closing zero.
  write_text_field(bytes.data() + 11, kTextCommandMaxChars + 1, text);
  return bytes;
}

// Takes the text by reference and empties it afterwards, whether or not the message went out. An
// empty text sends nothing.
void send_text_command(CGame& game, std::uint16_t command, std::string& text) {
  if (text.empty()) return;
  const auto message = make_text_command(command, game.player_tile_x(), game.player_tile_y(), text);
  // Without a game socket send_message sends nothing.
  game.send_message(message.data(), message.size());
  text.clear();
}

std::string format_number_grouped(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one with 6
    // left and one with 3 left, giving 1,234,567. The test for i != 0 keeps 123456 from starting
    // with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string format_number_grouped_signed(std::int64_t value) {
  // Unsigned, so the most negative value has a magnitude too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + format_number_grouped(magnitude);
}

// Chooses the frame by mode: 8 while waiting, mouse_cursor::event() in the world, 0 elsewhere.
// Some world cases draw something else and return before the sheet is used.
void CGame::draw_cursor() {
  if (cursor_hidden != 0) return;
  render::IInput* input = render::get_input();
  if (input == nullptr) return;
  int x = input->get_mouse_x();
  int y = input->get_mouse_y();
  // The window reports (0, 0) until the mouse first moves over it.
  if (cursor_seen == 0) {
    // Applies only until the first movement; after that the top left corner is a position like any
    // other and the cursor is drawn there.
    if (x == 0 && y == 0) return;
    cursor_seen = 1;
  }

  int frame = 0;
  const std::uint8_t mode = GameModeManager::instance().get_mode();
  if (is_cursor_waiting_mode(mode)) {
    frame = 8;
  } else if (mode == 4) {
    Screen_OnGame* screen = get_game_screen();
    // An observer gets a small cross of five white pixels instead of the sprite. When
    // check_view_restriction() holds, the normal cursor stays.
    if (screen != nullptr && screen->observer_mode != 0 && !check_view_restriction()) {
      if (renderer != nullptr) {
        const render::RgbaColor white{255, 255, 255, 255};
        renderer->put_pixel(x, y, &white);
        renderer->put_pixel(x + 1, y, &white);
        renderer->put_pixel(x - 1, y, &white);
        renderer->put_pixel(x, y + 1, &white);
        renderer->put_pixel(x, y - 1, &white);
      }
      return;
    }
    if (draw_rotate_cursor(x, y)) return;
    frame = mouse_cursor::event();
  }

  sprite::ISprite* sheet = sprites.get(0);
  if (sheet == nullptr) return;
  sprite::SpriteDrawParams params;
  params.scale = static_cast<float>(ConfigManager::get().display.cursorScalePct) / 100.0f;
  // These three frames are centred on the mouse; the others are drawn at the mouse position
  // itself. The shift uses the scaled size: a frame 32 wide at 150 percent moves left by 24.
  if (frame >= 9 && frame <= 11) {
    const sprite::FrameRect rect = sheet->frame_rect(frame);
    x = static_cast<int>(static_cast<float>(x) - static_cast<float>(rect.width) * params.scale * 0.5f);
    y = static_cast<int>(static_cast<float>(y) - static_cast<float>(rect.height) * params.scale * 0.5f);
  }
  sheet->draw(x, y, frame, &params);
}

void CGame::draw_ui_sprite(std::uint8_t number, int x, int y, int frame, bool first,
                           int translucent) {
  sprite::ISprite* sheet = sprites.get(number);
  if (sheet == nullptr) return;
  sprite::SpriteDrawParams params;
  // This flag wins over translucent: a sprite drawn with it keeps full alpha. Of the translucent
  // values only 1 has an effect.
  if (first) {
    params.color_key = false;
  } else if (translucent == 1) {
    params.alpha = 0.25f;
  }
  sheet->draw(x, y, frame, &params);
}

void CGame::draw_version_status() { draw_version_banner(false); }

void CGame::remember_player_position() {
  // Does nothing outside the moving state, so an earlier record stays as it was.
  if (command_state != kCommandStateMoving || player == nullptr) return;
  pending_action_x = player->tile_x;
  pending_action_y = player->tile_y;
  pending_action_aux = {-1, -1};
  pending_action_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

void CGame::get_pending_target(std::int16_t& x, std::int16_t& y, std::uint16_t& id) const {
  // Filled with the "no target" answer first, so each early return below leaves the caller with
  // -1, -1 and 0.
  x = -1;
  y = -1;
  id = 0;
  if (command_state != kCommandStateMoving && command_state != kCommandStateTargeting) return;
  if (pending_target_x < 0 || pending_target_y < 0) return;
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A target 9,999 ms old is still given; at 10,000 ms it has expired.
  if (now - pending_target_ms >= kPendingTargetWindowMs) return;
  x = pending_target_x;
  y = pending_target_y;
  id = pending_target_id;
}

bool CGame::is_holding_move_button() const {
  if (player == nullptr || command_state != kCommandStateMoving) return false;
  // Both conditions are needed: the player's motion must be 1 or 2 and mouse button 0 must be down
  // at this moment.
  if (player->motion_byte != 1 && player->motion_byte != 2) return false;
  const render::IInput* input = render::get_input();
  return input != nullptr && input->is_mouse_down(0);
}

bool CGame::hands_occupied() const {
  if (player == nullptr) return false;
  const CItem* right_hand = nullptr;
  const auto& inventory = player->inventory;
  // The two lists run in parallel by slot; stopping at the shorter one keeps both indexes in
  // range.
  for (std::size_t slot = 0; slot < inventory.size() && slot < inventory_equipped.size(); ++slot) {
    if (inventory_equipped[slot] == 0 || inventory[slot] == nullptr) continue;
    const std::int16_t id = inventory[slot]->id;
    if (id < 1 || id > 6999) continue;
    const CItem* definition = get_item_config(id);
    if (definition == nullptr) continue;
    if (definition->equip_position == kLeftHand || definition->equip_position == kTwoHand) {
      return true;
    }
    // The first equipped right-hand item is kept and judged after the loop, because a later slot
    // may still hold a left-hand or two-hand item that settles the answer.
    if (definition->equip_position == kRightHand && right_hand == nullptr) right_hand = definition;
  }
  // The definition's value 4 is the weapon kind.
  return right_hand != nullptr && right_hand->item_kind != kHandsFreeWeaponKind;
}

// True means the view is restricted: render() then leaves out the war layers and the ping overlay.
// It takes observer mode, the command flag, a player and no running arena match together.
bool CGame::check_view_restriction() const {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->observer_mode == 0) return false;
  return observer_by_command != 0 && player != nullptr && !in_arena_match(*this);
}

// The maps keep drawing tiles 406 to 421; swapping the two sets under those
// numbers is all it takes to show the other season.
void CGame::apply_snow_tiles() {
  // Both sides are reduced to 0 or 1 before they are compared, so different non-zero values do not
  // count as a change.
  const std::uint8_t wanted = WeatherFx::instance().snow_tiles != 0 ? 1 : 0;
  if (wanted == (snow_tiles_active != 0 ? 1 : 0)) return;
  for (std::uint16_t i = 0; i < kSnowTileCount; ++i) {
    const std::uint64_t shown = kSnowTileFirst + i;
    // Swapping twice restores the first state, so this must run once per change. The early return
    // above and the flag below ensure that.
    tile_sprites.swap_entries(shown, shown + kSnowTileStore);
  }
  snow_tiles_active = wanted;
}

// Clears the chat-like text lines, plays sounds that depend on whose town was struck, then opens
// the result overlay. A null key counts as an empty town name.
void CGame::show_meteor_strike_result(const char* key, std::int32_t a, std::int32_t b,
                                      std::int32_t c, std::int32_t d, std::int32_t e) {
  if (Screen_OnGame* screen = get_game_screen()) {
    for (auto& line : screen->text_window_lines) line.reset();
  }

  const std::string town = key != nullptr ? key : "";
  const bool citizen = player != nullptr && player->citizen != 0;
  // False without a player, which would read as the other side; it has no effect then, because
  // citizen is false as well and both town tests require it.
  const bool vuzariv_side = player != nullptr && player->side == 0;
  const char* own_town = vuzariv_side ? kVuzarivKey : kZazuviKey;
  const char* other_town = vuzariv_side ? kZazuviKey : kVuzarivKey;
  const bool own_town_hit = citizen && town == own_town;
  const bool own_town_struck = citizen && town == other_town;

  AudioManager& audio = AudioManager::instance();
  // With the first three numbers all zero the neutral sound plays for any town; d and e are not
  // looked at. Players without citizenship and unknown town keys reach the same sound through the
  // last branch.
  if (a == 0 && b == 0 && c == 0) {
    audio.play_sound(kSoundEffect, 25, 0, 0);
  } else if (own_town_hit) {
    audio.play_sound(kSoundEffect, 23, 0, 0);
    audio.play_sound(kSoundCharacter, 21, 0, 0);
    audio.play_sound(kSoundCharacter, 22, 0, 0);
  } else if (own_town_struck) {
    audio.play_sound(kSoundEffect, 24, 0, 0);
    audio.play_sound(kSoundCharacter, 12, 0, 0);
    audio.play_sound(kSoundCharacter, 13, 0, 0);
  } else {
    audio.play_sound(kSoundEffect, 25, 0, 0);
  }

  // An unknown key is shown as it came. The pointer may lead into the local town string, so it is
  // valid only until this function returns.
  const char* name = town == kVuzarivKey  ? kVuzarivStronghold
                     : town == kZazuviKey ? kZazuviStronghold
                                          : town.c_str();
  GameModeManager& modes = GameModeManager::instance();
  modes.clear_overlay();
  auto overlay = std::make_unique<Overlay_MeteorStrikeResult>(this);
  // Taken before the move, which leaves the unique_ptr empty. The manager owns the overlay from
  // then on, and the pointer is used just once more below.
  Overlay_MeteorStrikeResult* shown = overlay.get();
  modes.set_overlay(std::move(overlay));
  // Comes after set_overlay(), which runs on_initialize(), so the initialisation cannot overwrite
  // the numbers given here.
  shown->set_result(name, a, b, c, d, e);
}
