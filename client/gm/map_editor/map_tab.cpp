// The Map tab's frame: keeping the snapshot and the safe zone fresh, sending
// the painted tiles, the header with its section strip, and the panel area.
#include <algorithm>
#include <optional>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"

namespace map_editor {

// Folds only ASCII A to Z, whatever the locale: "Map01" equals "mAP01", while other bytes must
// match exactly. Two empty keys are equal.
bool same_map_key(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// True only when the grid belongs to the loaded map and has exactly one cell per tile, so a 100 x
// 80 map needs 8000. Testing for positive sizes first keeps a negative one from becoming huge in
// the unsigned product.
bool safe_grid_current(const MapEditorState& s) {
  return same_map_key(s.safe_map_key, s.map_key) && s.map_width > 0 && s.map_height > 0 &&
         s.safe_grid.size() ==
             static_cast<std::size_t>(s.map_width) * static_cast<std::size_t>(s.map_height);
}

bool editing_own_map(const MapEditorState& s, const std::string& player_map_key) {
  return !s.loaded || same_map_key(s.map_key, player_map_key);
}

}  // namespace map_editor

namespace {

using map_editor::MapEditorState;
using tester_menu::rgba;

// The clock is cut to 32 bits and wraps after about 49 days; unsigned differences such as now -
// last_request_ms stay right across the wrap.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

constexpr std::uint32_t kRefreshMs = 5000;
constexpr std::uint32_t kWaitingRefreshMs = 3000;
constexpr std::uint32_t kSafeRequestMs = 3000;
// Time given to the server to apply painted tiles before the zone is read back.
constexpr std::uint32_t kSafeConfirmMs = 1500;
// Counted per layer: draw_map_tab sends both layers, so one draw can send up to eight batches.
constexpr int kBatchesPerFrame = 4;
constexpr int kRowHeight = 17;
constexpr std::uint32_t kHeaderLabel = rgba(143, 136, 124, 255);
constexpr std::uint32_t kNameFill = rgba(12, 14, 18, 255);
constexpr std::uint32_t kNameOutline = rgba(60, 64, 70, 255);
constexpr std::uint32_t kNameText = rgba(240, 232, 216, 255);
constexpr std::uint32_t kHint = rgba(125, 119, 108, 255);
constexpr std::uint32_t kIdleFill = rgba(18, 21, 25, 255);
constexpr std::uint32_t kIdleOutline = rgba(51, 55, 59, 255);
constexpr std::uint32_t kHoverOutline = rgba(93, 90, 82, 255);
constexpr std::uint32_t kIdleLabel = rgba(169, 161, 149, 255);
constexpr std::uint32_t kPickedLabel = rgba(242, 234, 217, 255);
constexpr std::uint32_t kBadge = rgba(125, 119, 108, 255);
constexpr std::uint32_t kClosedBadge = rgba(255, 138, 120, 255);
// Alpha is 0 here because each divider segment sets its own.
constexpr std::uint32_t kDivider = rgba(160, 130, 70, 0);

struct SectionButton {
  std::int32_t id;
  const char* label;
};
// The order here is the order of the buttons from left to right.
constexpr SectionButton kSections[] = {{map_editor::kSpotsSection, "Spots"},
                                       {map_editor::kTilesSection, "Tiles"},
                                       {map_editor::kSafeZoneSection, "Safe Zone"},
                                       {map_editor::kTeleportsSection, "Teleports"},
                                       {map_editor::kAccessSection, "Access"}};

// An empty result means no badge, and the button is then laid out narrower. Counts wait for the
// snapshot, so those of a map just left are not shown.
std::string section_badge(const MapEditorState& s, std::int32_t id) {
  if (id == map_editor::kSpotsSection && s.loaded) return std::to_string(s.spots.size());
  if (id == map_editor::kTeleportsSection && s.loaded) return std::to_string(s.teleports.size());
  if (id == map_editor::kAccessSection && s.access_closed) return tester_menu::ui_text("CLOSED");
  return {};
}

}  // namespace

// Each request restarts the refresh timer, whoever asked, so draw_map_tab waits a full interval
// after it. Callers ask for the monsters until they have been received.
void DialogBox_TesterMenu::request_map_data(bool want_monsters) {
  if (!map_state) return;
  const auto message = map_editor::map_request(map_state->requested_map, want_monsters);
  send_message(message.data(), message.size(), true);
  map_state->last_request_ms = now_ms();
}

// Tools and a tile pick started in one section are dropped, so they do not take presses in the
// next.
void DialogBox_TesterMenu::select_section(int id) {
  if (!map_state) return;
  map_state->section = id;
  map_editor::disarm_spot_tools(*map_state);
  map_state->picking_from_tile = false;
}

// Needs map_state to exist; draw_map_tab creates it before calling.
void DialogBox_TesterMenu::send_paint_batches(bool safe_layer) {
  MapEditorState& s = *map_state;
  auto& pending = safe_layer ? s.safe_layer.pending : s.blocked_layer.pending;
  int sent = 0;
  // What exceeds the limit stays queued for the next draw: nine runs of tiles leave as 4, 4 and 1
  // over three draws.
  while (sent < kBatchesPerFrame && s.loaded) {
    const std::optional<map_editor::Bytes> message = map_editor::take_paint_batch(pending, safe_layer);
    if (!message) break;
    send_message(message->data(), message->size(), true);
    ++sent;
  }
  if (safe_layer && sent > 0) {
    // The server's saved zone is fetched again once it has applied these.
    s.safe_sent_unconfirmed = true;
    // Every call that sends moves the time forward, so the wait counts from the last batch: sends
    // at 1000 and 1016 give a fetch at 2516, not 2500.
    s.safe_retry_at_ms = now_ms() + kSafeConfirmMs;
  }
}

// Runs the tab's traffic before drawing it: snapshot refresh or map change first, then the safe
// zone fetch, then queued tiles. The state is created on the first draw and kept afterwards.
void DialogBox_TesterMenu::draw_map_tab(const rect& r) {
  if (!map_state) map_state = std::make_unique<MapEditorState>();
  MapEditorState& s = *map_state;
  const std::uint32_t now = now_ms();
  // Without a game the stored key stands in, so the comparison below sees no map change.
  const std::string& current_map = game != nullptr ? game->map_key : s.player_map_key;

  if (s.player_map_key == current_map) {
    const std::uint32_t wait = s.loaded ? kRefreshMs : kWaitingRefreshMs;
    // No refresh is requested during a drag, so a new snapshot is not called for under the tiles
    // or objects being moved.
    const bool paused = s.loaded && s.drag_mode != map_editor::kNoDrag;
    if (!paused && now - s.last_request_ms > wait) request_map_data(!s.monsters_received);
  } else {
    // Must come before player_map_key is overwritten, as it compares with the map being left.
    // Going from a to b clears a request for a, but one for c is kept.
    if (map_editor::same_map_key(s.requested_map, s.player_map_key)) s.requested_map.clear();
    s.player_map_key = current_map;
    s.loaded = false;
    // Tiles still queued are dropped with the old snapshot rather than sent after the change.
    // Clearing `loaded` also holds back sending until the next snapshot.
    s.blocked_layer.pending.clear();
    s.safe_layer.pending.clear();
    request_map_data(!s.monsters_received);
  }

  const bool safe_wanted = s.section == map_editor::kSafeZoneSection ||
                           s.show_layers[map_editor::kSafeLayer];
  // Waits for an empty queue, since a zone fetched earlier would lack the tiles not yet sent.
  if (s.loaded && safe_wanted && s.safe_layer.pending.empty() &&
      s.drag_mode == map_editor::kNoDrag) {
    // Repeats at most every three seconds while the held zone belongs to another map.
    const bool missing = !map_editor::same_map_key(s.safe_map_key, s.map_key) &&
                         now - s.safe_last_request_ms > kSafeRequestMs;
    // Zero means no read-back is scheduled.
    const bool retry = s.safe_retry_at_ms != 0 && now >= s.safe_retry_at_ms;
    if (missing || retry) {
      const auto message = map_editor::safe_zone_request();
      send_message(message.data(), message.size(), true);
      // One fetch serves both reasons, so the scheduled read-back is cleared even when the missing
      // zone caused it.
      s.safe_last_request_ms = now;
      s.safe_retry_at_ms = 0;
      s.safe_sent_unconfirmed = false;
    }
  }
  if (s.loaded) {
    send_paint_batches(false);
    send_paint_batches(true);
  }

  // The header: the map's name and size, then the section strip on the right.
  draw_label(r.x, r.y + 4, to_upper_title(tester_menu::ui_text("Map").c_str()), kHeaderLabel, 8,
             -3);
  tester_menu::fill(r.x + 34, r.y, 168, kRowHeight, kNameFill);
  tester_menu::outline(r.x + 34, r.y, 168, kRowHeight, kNameOutline);
  const std::string& named = s.map_key.empty() ? current_map : s.map_key;
  // Starts zeroed so that, if no display name is filled in, the title falls back to the raw map
  // key.
  char display[64] = {};
  if (game != nullptr) game->get_map_display_name(named.c_str(), display);
  std::string title = display[0] != '\0' ? std::string(display) : named;
  if (s.loaded) {
    title += "  \xC2\xB7  " + std::to_string(s.map_width) + " x " + std::to_string(s.map_height);
  }
  draw_label_in_rect({r.x + 39, r.y, 160, kRowHeight}, title, kNameText, 9, -4, 4);

  // The strip is right-aligned, so every button is measured first and drawn in a second pass once
  // the total width is known.
  struct Laid {
    std::int32_t id;
    std::string label;
    std::string badge;
    int label_w;
    int w;
  };
  std::vector<Laid> laid;
  int total = 0;
  for (const SectionButton& b : kSections) {
    Laid l{b.id, to_upper_title(tester_menu::ui_text(b.label).c_str()), section_badge(s, b.id), 0, 0};
    l.label_w = text_width(l.label, 8, -3);
    // A label 30 wide with a badge 12 wide gives 61: 7 of margin, the label, a gap of 5, the badge
    // and 7 more. Without a badge it is 44. The draw offsets below rely on the same figures.
    l.w = l.badge.empty() ? l.label_w + 14 : l.label_w + text_width(l.badge, 8, 0) + 19;
    total += l.w + (laid.empty() ? 0 : 4);
    laid.push_back(std::move(l));
  }
  int bx = r.x + r.w - total;
  const std::uint32_t theme = tester_menu::accent();
  for (const Laid& l : laid) {
    const rect button{bx, r.y, l.w, kRowHeight};
    const bool picked = l.id == s.section;
    if (picked) {
      tester_menu::fill(button.x, button.y, button.w, button.h, tester_menu::with_alpha(theme, 40));
      tester_menu::outline(button.x, button.y, button.w, button.h, theme);
    } else {
      tester_menu::fill(button.x, button.y, button.w, button.h, kIdleFill);
      tester_menu::outline(button.x, button.y, button.w, button.h,
                           is_hovered(button) ? kHoverOutline : kIdleOutline);
    }
    draw_label(bx + 7, r.y + 4, l.label, picked ? kPickedLabel : kIdleLabel, 8, -3);
    if (!l.badge.empty()) {
      draw_label(bx + l.label_w + 12, r.y + 4, l.badge,
                 l.id == map_editor::kAccessSection ? kClosedBadge : kBadge, 8, 0);
    }
    // Copied so the click handler does not hold a reference into `laid`, which ends with this
    // call.
    const std::int32_t id = l.id;
    add_hit(button, [this, id] { select_section(id); });
    bx += l.w + 4;
  }

  draw_canvas(r);

  // Capped at 300: a tab 400 high gives 300, one 300 high gives 256. The divider stands 10 past
  // this side and the panel starts 19 past it, so the panel gets the remaining width.
  const int side = std::min(r.h - 44, 300);
  const int divider_x = r.x + side + 10;
  // Whole-number division can leave the divider up to 3 pixels short: a height of 300 gives four
  // segments of 69, or 276 of 278.
  const int segment = (r.h - 22) / 4;
  constexpr std::uint32_t kDividerAlpha[] = {64, 50, 36, 22};
  for (int i = 0; i < 4; ++i) {
    tester_menu::fill(divider_x, r.y + 22 + i * segment, 1, segment,
                      tester_menu::with_alpha(kDivider, kDividerAlpha[i]));
  }

  // Until the snapshot is in, every section waits for it.
  const int left = r.x + side + 19;
  const int top = r.y + 22;
  const int width = r.w - side - 19;
  // Access is the last branch, so a section id not tested above it also draws the access panel.
  if (!s.loaded) {
    draw_label(left, r.y + 26, tester_menu::ui_text("Loading map..."), kHint, 8, -4);
  } else if (s.section == map_editor::kTilesSection) {
    map_editor::draw_tiles_panel(*this, s, left, top, width);
  } else if (s.section == map_editor::kSafeZoneSection) {
    map_editor::draw_safe_zone_panel(*this, s, left, top, width);
  } else if (s.section == map_editor::kSpotsSection) {
    map_editor::draw_spots_panel(*this, s, left, top, width);
  } else if (s.section == map_editor::kTeleportsSection) {
    map_editor::draw_teleports_panel(*this, s, left, top, width);
  } else {
    map_editor::draw_access_panel(*this, s, left, top, width);
  }
}

bool DialogBox_TesterMenu::on_right_click() { return canvas_right_press(); }

void DialogBox_TesterMenu::handle_map_editor_reply(const std::uint8_t* message,
                                                   std::size_t length) {
  // Six bytes are needed to read the sub code. Before the tab's first draw there is no state to
  // fill, so replies are dropped.
  if (message == nullptr || length < 6 || !map_state) return;
  // Low byte first: bytes 57 and 0 give 57. Only the header has been checked here, so the full
  // length is handed on with the message.
  const auto sub = static_cast<std::uint16_t>(message[4] | (message[5] << 8));
  switch (sub) {
    case map_editor::kMapSnapshot:
      map_editor::apply_map_snapshot(*map_state, message, length);
      break;
    case map_editor::kEditorResult: {
      // The callback turns a map key into its display name for the wording, or returns the key
      // itself when there is none.
      const auto line = map_editor::apply_editor_result(
          *map_state, message, length, [this](const std::string& key) {
            char display[64] = {};
            if (game != nullptr) game->get_map_display_name(key.c_str(), display);
            return display[0] != '\0' ? std::string(display) : key;
          });
      if (line) show_line(line->text, line->colour);
      // Cleared before asking, so one result leads to one snapshot request instead of waiting for
      // the regular refresh.
      if (map_state->snapshot_wanted) {
        map_state->snapshot_wanted = false;
        request_map_data(!map_state->monsters_received);
      }
      break;
    }
    case map_editor::kSafeRows:
      map_editor::apply_safe_rows(*map_state, message, length, now_ms());
      break;
    default: break;
  }
}
