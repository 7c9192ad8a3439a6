// The player menu: four discs about a dashed ring under the player's name.
// Its rectangle follows the entries' bounds, and only the discs, their labels
// and the name bar take the mouse, so clicks beside the ring reach the map.
#include "client/windows/players/player_menu.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/map3d/view/switch_state.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/ui_theme.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/profile/profile_card_kit.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

// Where an entry's disc sits relative to the anchor, and which side its label goes. dy counts
// upward, because layout subtracts it from the anchor's y: with the anchor at (400, 300), Info's
// disc is centred at (358.8, 242.1).
struct EntrySpec {
  const char* label;
  int icon;
  float dx;
  float dy;
  bool label_left;
};
// The order must match the Entry enum, since hit_test returns an index into this table and choose
// switches on it.
constexpr std::array<EntrySpec, 4> kEntries{{
    {"Info", card_kit::kIconInfo, -41.2f, 57.9f, true},
    {"Whisper", card_kit::kIconTalk, 41.2f, 57.9f, false},
    {"Trade", card_kit::kIconExchange, 41.2f, -3.9f, false},
    {"Cancel", card_kit::kIconClose, -41.2f, -3.9f, true},
}};
constexpr float kDiscRadius = 14.0f;
constexpr float kDiscSize = 28.0f;
constexpr float kIconSize = 14.0f;
constexpr float kLabelGap = 6.0f;
// The square of 16, so a disc reacts 2 px beyond its drawn radius of 14 and hit_test needs no
// square root.
constexpr float kHitRadiusSquared = 256.0f;
constexpr int kNameSize = 12;
constexpr int kLabelSize = 11;
constexpr int kBarAbove = 119;
constexpr int kEdgeMargin = 4;
constexpr int kHudMargin = 6;
constexpr int kRingSegments = 48;
constexpr float kRingRadius = 48.0f;
// The ring's centre is this far above the anchor. Its top is then 82 px above the anchor, leaving
// 17 px below the name bar, which ends 99 px above it.
constexpr float kRingLift = 34.0f;
constexpr int kWhisperLength = 77;
constexpr int kTextEffect = 5;
constexpr std::uint8_t kCentred = 1 | 4;
constexpr std::uint8_t kLeftMiddle = 4;

constexpr RgbaColor kRing{226, 214, 190, 89};
constexpr RgbaColor kDiscRing{226, 214, 190, 230};
constexpr RgbaColor kGlow{208, 172, 85, 255};
constexpr RgbaColor kNoTown{60, 210, 60, 255};
constexpr RgbaColor kTownA{224, 90, 74, 255};
constexpr RgbaColor kTownB{92, 156, 255, 255};
constexpr RgbaColor kLabel{236, 228, 214, 255};
constexpr RgbaColor kLabelHover{244, 220, 158, 255};
constexpr RgbaColor kIconHover{255, 255, 255, 255};
constexpr RgbaColor kIconPlain{239, 229, 210, 255};
constexpr RgbaColor kIconCancel{185, 176, 162, 255};

// Rounds halves away from zero, whereas trunc_int drops the fraction. Text and ring dashes use the
// first, the discs' outer bounds the second.
int nearest(float v) { return static_cast<int>(std::lround(v)); }
int trunc_int(float v) { return static_cast<int>(v); }

// Only the name is measured at the name's size; the labels are card text.
int card_width(const std::string& text, int size) {
  return card_kit::measure_card_text(size == kNameSize ? card_kit::kTitleFont : card_kit::kCardFont, size, text);
}

RgbaColor name_colour(const std::array<std::uint8_t, 70>& tags) {
  // A zero here decides the colour alone; tags[33] matters only when tags[34] is set.
  if (tags[34] == 0) return kNoTown;
  return tags[33] != 0 ? kTownA : kTownB;
}

qm::shared::text::TextStyle text_style(RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = kTextEffect;
  style.size = size;
  return style;
}

// The hovered player's foot point where the 3D view shows it: set on the
// view's ground, then projected. A point the camera cannot see keeps the
// flat position.
void place_on_3d_ground(float& x, float& y) {
  if (!map3d::is_active()) return;
  const qm::shared::render::ViewProjectionState& view = qm::shared::render::view_projection_state();
  const float wx = x + view.world_origin_x;
  float wy = y + view.world_origin_y;
  // The ground shift is applied before the height is read, so the height belongs to the shifted
  // point. A view without either function counts as unshifted or as height 0.
  if (view.ground_displacement) wy += view.ground_displacement(wx, wy);
  const float height = view.terrain_height ? view.terrain_height(wx, wy) : 0.0f;
  qm::shared::render::ScreenPoint p;
  if (!qm::shared::render::project_to_screen(view, wx, wy, height, p)) return;
  x = p.x;
  y = p.y;
}

}  // namespace

DialogBox_PlayerMenu::DialogBox_PlayerMenu(CGame* owner) : IDialogBox(kId, owner) {
  // These are only starting bounds; place() replaces them on opening and again on each draw.
  set_rect(250, 150, 200, 170);
  close_on_right_click = false;
  measure = card_width;
}

// Fills the menu with the hovered player's record, enables the window and then places it. A window
// registered under kId with another type is still enabled, but receives neither record nor
// position. Calling this for another player retargets the same window object.
bool DialogBox_PlayerMenu::open_for(const mouse_cursor::HoverTarget& target) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || target.id == 0 || dialogs->get_dialog(kId) == nullptr) return false;
  auto* menu = dynamic_cast<DialogBox_PlayerMenu*>(dialogs->get_dialog(kId));
  if (menu != nullptr) {
    // The record is copied before enabling because on_enable accepts the window only with a
    // nonzero target_id.
    menu->target_id = target.id;
    menu->target_name = target.name;
    menu->body = target.type;
    // The names differ between the two sides: the record's drawing fills appearance, and its
    // appearance fills tags, from which name_colour reads.
    menu->appearance = target.drawing;
    menu->tags = target.appearance;
  }
  dialogs->enable_dialog(kId, 0, target.id, 0, target.name.c_str());
  // Enabling can be refused, so the window's state is checked before the anchor is moved.
  if (!dialogs->is_enabled(kId)) return false;
  if (menu != nullptr) {
    menu->anchor_x = static_cast<float>(target.screen_x);
    menu->anchor_y = static_cast<float>(target.screen_y);
    place_on_3d_ground(menu->anchor_x, menu->anchor_y);
    menu->place();
  }
  return true;
}

// Judges by the stored target instead of the arguments, so enabling the window before open_for has
// supplied a player is refused.
bool DialogBox_PlayerMenu::on_enable(int, std::int64_t, int, const char*) { return target_id != 0; }

// Computes positions from the anchor without changing the window; place, hit_test and on_draw
// share it, so drawing and clicking agree. For anchor (400, 300), a 60 px name and a 24 px Info
// label, the bar is 92 wide at (354, 181), and the label starts at 339 - 24 = 315, which becomes
// the left bound.
PlayerMenuLayout DialogBox_PlayerMenu::layout(float ax, float ay) const {
  PlayerMenuLayout out;
  // Without a measure function texts count as 0 wide, and the bar keeps its 32 px of padding.
  const int n = measure ? measure(target_name, kNameSize) : 0;
  out.bar_width = n + 32;
  out.bar_x = nearest(ax - static_cast<float>(n + 32) * 0.5f);
  out.bar_y = nearest(ay) - kBarAbove;
  out.left = out.bar_x;
  out.top = out.bar_y;
  out.right = out.bar_x + out.bar_width;
  out.bottom = out.bar_y + kBarHeight;
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    PlayerMenuLayout::Entry& e = out.entries[i];
    e.centre_x = ax + kEntries[i].dx;
    e.centre_y = ay - kEntries[i].dy;
    e.label_width = measure ? measure(kEntries[i].label, kLabelSize) : 0;
    // A left label is placed by its right end, so its width is subtracted after rounding; a right
    // label starts at the rounded gap.
    e.label_x = kEntries[i].label_left ? nearest(e.centre_x - kDiscRadius - kLabelGap) - e.label_width
                                       : nearest(e.centre_x + kDiscRadius + kLabelGap);
    // The extra 2 px bring the bounds out to the 16 px hit radius. The rectangle starts as the
    // name bar and grows with each entry.
    out.left = std::min({out.left, e.label_x, trunc_int(e.centre_x - kDiscRadius - 2)});
    out.right = std::max({out.right, e.label_x + e.label_width, trunc_int(e.centre_x + kDiscRadius + 2)});
    out.top = std::min(out.top, trunc_int(e.centre_y - kDiscRadius - 2));
    out.bottom = std::max(out.bottom, trunc_int(e.centre_y + kDiscRadius + 2));
  }
  return out;
}

void DialogBox_PlayerMenu::place() {
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // The first layout only measures how far the menu sticks out. The correction goes into the
  // anchor, so a left edge at -6 moves everything right by 10, and a menu that already fits does
  // not move on later draws.
  const PlayerMenuLayout first = layout(anchor_x, anchor_y);
  // Left is tested before right, so a menu too wide for the screen keeps its left edge visible;
  // the top has the same priority below.
  if (first.left < kEdgeMargin) {
    anchor_x += static_cast<float>(kEdgeMargin - first.left);
  } else if (first.right > screen.logical_width - kEdgeMargin) {
    anchor_x -= static_cast<float>(first.right - (screen.logical_width - kEdgeMargin));
  }
  const int floor = screen.logical_height - screen.bottom_hud_reserve - kHudMargin;
  if (first.top < kEdgeMargin) {
    anchor_y += static_cast<float>(kEdgeMargin - first.top);
  } else if (first.bottom > floor) {
    anchor_y -= static_cast<float>(first.bottom - floor);
  }
  // The positions all depend on the anchor, so they are computed again after the shift.
  const PlayerMenuLayout placed = layout(anchor_x, anchor_y);
  set_rect(static_cast<std::int16_t>(placed.left), static_cast<std::int16_t>(placed.top),
           static_cast<std::int16_t>(placed.right - placed.left),
           static_cast<std::int16_t>(placed.bottom - placed.top));
}

// Entries are tried in table order and the name bar last. Each entry reacts on its disc or on a 14
// px high strip around its label, widened by 2 px at both ends.
int DialogBox_PlayerMenu::hit_test(int mx, int my) const {
  const PlayerMenuLayout l = layout(anchor_x, anchor_y);
  for (std::size_t i = 0; i < l.entries.size(); ++i) {
    const PlayerMenuLayout::Entry& e = l.entries[i];
    // Half a pixel is added to measure from the pixel's centre. With a disc centred at x 358.8 and
    // the mouse on its row, pixel 374 is 15.7 away and hits, while 375 is 16.7 away and misses.
    const float dx = static_cast<float>(mx) + 0.5f - e.centre_x;
    const float dy = static_cast<float>(my) + 0.5f - e.centre_y;
    if (dx * dx + dy * dy <= kHitRadiusSquared) return static_cast<int>(i);
    const int row = nearest(e.centre_y);
    if (mx >= e.label_x - 2 && mx < e.label_x + e.label_width + 2 && my >= row - 7 && my < row + 7) {
      return static_cast<int>(i);
    }
  }
  if (mx >= l.bar_x && mx < l.bar_x + l.bar_width && my >= l.bar_y && my < l.bar_y + kBarHeight) return kNameBar;
  return -1;
}

// Uses the click test itself, so the area that takes the mouse matches the area on_click handles.
bool DialogBox_PlayerMenu::contains(int px, int py) const { return hit_test(px, py) >= 0; }

void DialogBox_PlayerMenu::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  // The menu follows the interface theme's colours.
  const RecolorScope themed(true);
  // Repeated each frame so a changed screen size or HUD reserve takes effect. It must precede the
  // layout and hover test, which read the anchor it may move.
  place();
  const PlayerMenuLayout l = layout(anchor_x, anchor_y);
  const int hovered = hit_test(scaled_mouse_x(), scaled_mouse_y());

  // Dashes and gaps of equal length: each dash spans half a step.
  std::vector<qm::shared::render::ColoredSegment> dashes;
  const float rx = anchor_x;
  const float ry = anchor_y - kRingLift;
  for (int i = 0; i < kRingSegments; ++i) {
    const double a0 = 2.0 * std::numbers::pi * i / kRingSegments;
    // A step is 2 pi / 48, about 0.1309 radians, and this constant is half of it, about 3.1 px
    // along the ring. It does not follow kRingSegments, so the two must change together.
    const double a1 = a0 + 0.06544985;
    dashes.push_back({nearest(rx + kRingRadius * static_cast<float>(std::cos(a0))),
                      nearest(ry + kRingRadius * static_cast<float>(std::sin(a0))),
                      nearest(rx + kRingRadius * static_cast<float>(std::cos(a1))),
                      nearest(ry + kRingRadius * static_cast<float>(std::sin(a1))), kRing});
  }
  renderer->draw_lines(dashes.data(), static_cast<std::int32_t>(dashes.size()), false);

  card_kit::draw_banner_bar(*renderer, l.bar_x, l.bar_y, l.bar_width, kBarHeight, false);
  const qm::shared::text::TextStyle name_style = text_style(name_colour(tags), kNameSize);
  qm::shared::text::draw_text_in_rect(card_kit::card_font_for(card_kit::kTitleFont, target_name), l.bar_x, l.bar_y,
                                      l.bar_width, kBarHeight, target_name.c_str(), &name_style, kCentred);

  card_kit::DiscButtonLook look;
  look.ring = kDiscRing;
  look.ring_width = 1.2f;
  look.outer_width = 2.6f;
  look.glow_width = 10;
  look.glow = kGlow;
  for (std::size_t i = 0; i < l.entries.size(); ++i) {
    const PlayerMenuLayout::Entry& e = l.entries[i];
    const bool lit = hovered == static_cast<int>(i);
    // One look object serves all four discs, so the flag is set on every pass, or a lit disc would
    // light those after it.
    look.hovered = lit;
    card_kit::draw_disc_button(*renderer, e.centre_x, e.centre_y, kDiscSize, look);
    // Hovering takes priority over Cancel's dimmer colour.
    const RgbaColor icon = lit ? kIconHover : static_cast<int>(i) == kCancel ? kIconCancel : kIconPlain;
    card_kit::draw_card_icon(*renderer, kEntries[i].icon, e.centre_x, e.centre_y, kIconSize, icon);
    const qm::shared::text::TextStyle label = text_style(lit ? kLabelHover : kLabel, kLabelSize);
    const int row = nearest(e.centre_y);
    // The 14 px high box matches the label strip in hit_test; the 4 px of extra width give the
    // text room beyond its measured size.
    qm::shared::text::draw_text_in_rect(card_kit::card_font_for(card_kit::kCardFont, kEntries[i].label), e.label_x,
                                        row - 7, e.label_width + 4, 14, kEntries[i].label, &label, kLeftMiddle);
  }
}

// The name joins the whisper list even if it fails the check below; in that case
// pending_whisper_target keeps its earlier value.
void start_whisper_to(CGame* game, const std::string& name) {
  if (game == nullptr) return;
  ChatManager::instance().add_whisper_name(name);
  // The name is spliced into a "/to " line: one that would change the
  // command (a space, a control byte, a leading command mark) is left out.
  if (is_whisperable_name(name)) game->pending_whisper_target = name;
  // The running input is ended before chat_input is cleared, and the new one then starts from the
  // empty line.
  text_input_manager::end_input();
  game->chat_input.clear();
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  text_input_manager& box = text_input_manager::instance();
  box.start_input(10, screen.logical_height - screen.bottom_hud_reserve - 16, kWhisperLength, game->chat_input);
  box.chat_mode = true;
}

// Takes any window as sender, since it needs only that window's player and send_message. Without a
// player the tile position goes out as 0, 0.
void send_trade_ask(IDialogBox& from, std::uint16_t target_id) {
  const CPlayer* me = from.player();
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, DialogBox_PlayerMenu::kTradeCommand, me != nullptr ? me->tile_x : 0,
                      me != nullptr ? me->tile_y : 0, 0);
  // The 16-bit id is widened to the four bytes starting at offset 11.
  qm::shared::net::put_u32(message + 11, target_id);
  from.send_message(message, sizeof message, true);
}

// The window is disabled first, but the actions still read the target fields afterwards, so
// closing must leave them intact. Info does nothing when the profile card window is absent, and
// Cancel falls to the default case because closing is all it does.
void DialogBox_PlayerMenu::choose(int entry) {
  disable_dialog(kId);
  switch (entry) {
    case kInfo:
      if (auto* card = dynamic_cast<DialogBox_ProfileCard*>(get_dialog(DialogBox_ProfileCard::kId))) {
        card->open_player_card(target_id, target_name, body, appearance, tags);
      }
      break;
    case kWhisper: start_whisper_to(game, target_name); break;
    case kTrade: send_trade_ask(*this, target_id); break;
    default: break;
  }
}

bool DialogBox_PlayerMenu::on_click() {
  const int h = hit_test(scaled_mouse_x(), scaled_mouse_y());
  if (h < 0) return false;
  // The bar swallows the click but leaves the menu open; a click that hits nothing returns false.
  if (h == kNameBar) return true;
  choose(h);
  return true;
}

bool is_whisperable_name(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '!') return false;
  // The unsigned type matters: bytes of 0x80 and above, as in UTF-8 names, would be negative in a
  // signed char and fail the first test. A slash is refused only at the front, so "a/b" passes.
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}
