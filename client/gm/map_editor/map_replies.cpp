// What the map editor's three replies do to the tab's state: the snapshot
// of the edited map, the result of an edit and the safe zone's rows.
#include <algorithm>
#include <string>
#include <utility>

#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "common/message_reader.h"

namespace map_editor {

namespace {

using qm::common::MessageReader;

// Byte widths and offsets of the replies' fixed layout. The snapshot's blocks touch: 16 invited
// names of 11 bytes fill 176 to 352, 120 map keys reach 1672, their closed flags 1792, 100 spots
// of 16 bytes 3392, 200 teleports of 24 bytes 8192, and 200 monsters of 26 bytes 13392, which is
// kSnapshotBase. Changing one entry size or limit therefore moves everything behind it.
constexpr std::size_t kKeyField = 11;
constexpr std::size_t kReasonField = 128;
constexpr std::size_t kNameField = 11;
constexpr std::size_t kMonsterNameField = 21;
constexpr std::size_t kSpotEntry = 16;
constexpr std::size_t kTeleportEntry = 24;
constexpr std::size_t kMonsterEntry = 26;
// Two count bytes, 16 corner x values, 16 corner y values and 10 waypoint ids: 2 + 32 + 32 + 10 =
// 76. A hundred such blocks after kSnapshotBase end at 20992, where the waypoint count sits.
constexpr std::size_t kShapeBlock = 76;
constexpr std::size_t kWaypointEntry = 6;
constexpr std::size_t kSpotsAt = 1792;
constexpr std::size_t kTeleportsAt = 3392;
constexpr std::size_t kMonstersAt = 8192;
constexpr std::size_t kInvitedAt = 176;
constexpr std::size_t kMapKeysAt = 352;
constexpr std::size_t kMapClosedAt = 1672;
constexpr std::size_t kWaypointCountAt = 20992;
constexpr std::size_t kWaypointsAt = 20996;
constexpr std::size_t kResultLength = 106;
constexpr std::size_t kResultTextField = 96;
constexpr std::size_t kRowsHeader = 34;
constexpr std::size_t kRunSize = 6;
constexpr std::uint32_t kSafeRetryMs = 600;
constexpr std::uint8_t kResultColour = 1;
constexpr std::uint8_t kClosedColour = 16;
constexpr std::uint8_t kRefusedColour = 40;

// Bounds a count taken from a message by the room its block has, so a loop never walks into the
// next block. A count of 130 spots is read as 100.
std::size_t cut(std::size_t count, int limit) {
  return std::min(count, static_cast<std::size_t>(limit));
}

void read_spots(MapEditorState& s, const MessageReader& r) {
  s.spots.clear();
  const std::size_t n = cut(r.u16(40), kMaxSpots);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = kSpotsAt + kSpotEntry * k;
    MapSpot spot;
    spot.id = r.u8(at);
    spot.shape = r.u8(at + 1);
    spot.max_alive = r.u8(at + 2);
    spot.x = r.i16(at + 4);
    spot.y = r.i16(at + 6);
    spot.w = r.i16(at + 8);
    spot.h = r.i16(at + 10);
    spot.monster = r.i16(at + 12);
    spot.alive = r.i16(at + 14);
    s.spots.push_back(std::move(spot));
  }
}

// Adds corners and waypoints to the spots read_spots has just made: block k belongs to the k-th
// spot, so it must run after read_spots and before anything reorders the list. A snapshot too
// short for shapes leaves both the corners and the map's waypoints empty instead of keeping old
// ones.
void read_shapes(MapEditorState& s, const MessageReader& r) {
  s.waypoints.clear();
  if (r.length() < kSnapshotWithShapes) return;
  for (std::size_t k = 0; k < s.spots.size(); ++k) {
    const std::size_t at = kSnapshotBase + kShapeBlock * k;
    MapSpot& spot = s.spots[k];
    const std::size_t corners = cut(r.u8(at), kMaxCorners);
    const std::size_t waypoints = cut(r.u8(at + 1), kMaxSpotWaypoints);
    for (std::size_t i = 0; i < corners; ++i) {
      // The x values and y values are separate arrays 32 bytes apart, not pairs: corner 3 has its
      // x at 8 and its y at 40 within the block.
      spot.corners.push_back({r.i16(at + 2 + 2 * i), r.i16(at + 34 + 2 * i)});
    }
    for (std::size_t i = 0; i < waypoints; ++i) spot.waypoints.push_back(r.u8(at + 66 + i));
  }
  const std::size_t n = cut(r.u16(kWaypointCountAt), kMaxMapWaypoints);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kWaypointsAt + kWaypointEntry * i;
    s.waypoints.push_back({r.u8(at), r.i16(at + 2), r.i16(at + 4)});
  }
}

void read_teleports(MapEditorState& s, const MessageReader& r) {
  s.teleports.clear();
  const std::size_t n = cut(r.u16(42), kMaxTeleports);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = kTeleportsAt + kTeleportEntry * k;
    MapTeleport t;
    t.id = r.i16(at);
    t.x = r.i16(at + 2);
    t.y = r.i16(at + 4);
    t.dest_x = r.i16(at + 6);
    t.dest_y = r.i16(at + 8);
    t.facing = r.u8(at + 10);
    t.dest_map = r.text(at + 12, kKeyField);
    s.teleports.push_back(std::move(t));
  }
}

void read_map_list(MapEditorState& s, const MessageReader& r) {
  s.maps.clear();
  const std::size_t n = cut(r.u16(44), kMaxMapList);
  for (std::size_t i = 0; i < n; ++i) {
    s.maps.push_back({r.text(kMapKeysAt + kKeyField * i, kKeyField), r.u8(kMapClosedAt + i) != 0});
  }
  // std::string orders by unsigned bytes, a prefix first.
  std::stable_sort(s.maps.begin(), s.maps.end(),
                   [](const MapListEntry& a, const MapListEntry& b) { return a.key < b.key; });
  // Puts the open maps before the closed ones. Being stable, it keeps the key order within both
  // groups: closed "a" with open "b" and "c" gives b, c, a.
  std::stable_partition(s.maps.begin(), s.maps.end(),
                        [](const MapListEntry& m) { return !m.closed; });
}

void read_monsters(MapEditorState& s, const MessageReader& r) {
  const std::size_t count = r.u16(46);
  // A snapshot without the list leaves the one already received.
  if (count == 0) return;
  s.monster_types.clear();
  s.appearance_by_monster.fill(0);
  const std::size_t n = cut(count, kMaxMonsters);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = kMonstersAt + kMonsterEntry * k;
    MapMonsterType m{r.i16(at), r.i16(at + 2), r.text(at + 4, kMonsterNameField)};
    // An id outside the table still gets its place in the list below, only without an entry for
    // lookup by id. If an id comes twice, the later appearance stands.
    if (m.monster >= 0 && m.monster < kMaxMonsters) {
      s.appearance_by_monster[static_cast<std::size_t>(m.monster)] = m.appearance;
    }
    s.monster_types.push_back(std::move(m));
  }
  std::stable_sort(s.monster_types.begin(), s.monster_types.end(),
                   [](const MapMonsterType& a, const MapMonsterType& b) { return a.name < b.name; });
  s.monsters_received = true;
}

// Takes the map's access settings into the server's copies, then into the form unless the game
// master has choices there that would be lost. With an edit of this map unanswered, the settings
// go into that edit's access_before instead, so the copies keep describing what was sent.
void read_access(MapEditorState& s, const MessageReader& r) {
  const std::string key = r.text(22, kKeyField);
  // An access edit of this map still unanswered keeps what it sent as the
  // server's copies; the snapshot's settings are what its refusal returns to.
  const auto unanswered =
      std::find_if(s.access_edits.begin(), s.access_edits.end(),
                   [&](const PendingEdit& edit) { return edit.subject == key; });
  const bool sent_pending = unanswered != s.access_edits.end();
  // Has to be worked out before the key and the server's copies are overwritten below, since it
  // compares the form with the old ones. Local choices survive only a snapshot of the same map;
  // another map's snapshot replaces them.
  const bool keep_local =
      key == s.access_map_key && (sent_pending || s.access_dirty || access_settings_differ(s));
  s.access_map_key = key;
  s.access_closed = r.u8(7) != 0;
  s.players_on_map = r.i16(38);
  // Reads access_closed as set just above. An open map's reason field is not used: the local
  // reason stands in for it, so a text typed before closing is kept.
  AccessSettings server{r.u8(8), r.u8(9) != 0, s.access_closed ? r.text(48, kReasonField) : s.reason,
                        {}};
  const std::size_t invited = cut(r.u8(21), kMaxInvited);
  for (std::size_t i = 0; i < invited; ++i) {
    server.invited.push_back(r.text(kInvitedAt + kNameField * i, kNameField));
  }
  if (sent_pending) {
    unanswered->access_before = std::move(server);
  } else {
    s.server_access_mode = server.mode;
    s.server_send_to_city = server.send_to_city;
    s.server_reason = std::move(server.reason);
    s.server_invited = std::move(server.invited);
  }
  if (!keep_local) {
    s.access_mode = s.server_access_mode;
    s.send_to_city = s.server_send_to_city;
    s.invited = s.server_invited;
    if (s.access_closed) s.reason = s.server_reason;
    if (s.reason.empty()) {
      const int preset = s.reason_preset >= 0 && s.reason_preset < texts::kCustomReason
                             ? s.reason_preset
                             : 0;
      s.reason = texts::kReasonPresets[preset];
    }
    // Finds the preset again from the text itself: the second preset's wording gives 1, and any
    // other text gives 3, the game master's own. The index and the reason thus agree after a
    // snapshot fills the form.
    s.reason_preset = texts::kCustomReason;
    for (int k = 0; k < texts::kCustomReason; ++k) {
      if (s.reason == texts::kReasonPresets[k]) s.reason_preset = k;
    }
  }
  // On an open map the reason alone must not count as an unsaved change, so the copy is made equal
  // before the comparison that sets access_dirty.
  if (!s.access_closed) s.server_reason = s.reason;
  s.access_dirty = access_settings_differ(s);
}

// A refused access edit: the server keeps what it had before it, so the
// server's copies go back to that and the sent choices count as unsaved.
// While a later edit of the map is still on its way the copies are that
// edit's; it inherits the state to fall back to instead.
void restore_refused_access(MapEditorState& s, PendingEdit& refused) {
  if (refused.subject != s.access_map_key) return;
  // The refused edit has already left the queue, so a match here was sent after it. Say the mode
  // was 0, one edit sent 1 and a second sent 2: when the first is refused, the second's fallback
  // becomes 0 instead of 1, and a second refusal then returns to 0.
  for (PendingEdit& later : s.access_edits) {
    if (later.subject == refused.subject) {
      later.access_before = std::move(refused.access_before);
      return;
    }
  }
  AccessSettings& before = refused.access_before;
  s.server_access_mode = before.mode;
  s.server_send_to_city = before.send_to_city;
  s.server_reason = std::move(before.reason);
  s.server_invited = std::move(before.invited);
  s.access_dirty = access_settings_differ(s);
}

// Ties the selection to the freshly read list. A new spot has no id to look for, so it is found by
// monster and rectangle; until a snapshot holds a match, the wait goes on and the selection stays.
// A known spot is found by id, and unsaved changes in its form are never overwritten.
void reselect_spot(MapEditorState& s) {
  if (s.awaiting_new_spot) {
    const MapSpot& key = s.new_spot_key;
    for (const MapSpot& spot : s.spots) {
      if (spot.monster == key.monster && spot.x == key.x && spot.y == key.y && spot.w == key.w &&
          spot.h == key.h) {
        s.selected_spot = spot.id;
        s.spot_edit = spot;
        s.spot_dirty = false;
        s.spot_shape_changed = false;
        disarm_spot_tools(s);
        s.awaiting_new_spot = false;
        return;
      }
    }
    return;
  }
  if (s.selected_spot < 0) return;
  const auto found = std::find_if(s.spots.begin(), s.spots.end(),
                                  [&](const MapSpot& spot) { return spot.id == s.selected_spot; });
  if (found == s.spots.end()) {
    s.selected_spot = -1;
  } else if (!s.spot_dirty) {
    s.spot_edit = *found;
  }
}

// Finds the selected teleport by the tile it stood on, not by id, and takes over the id the
// snapshot gives it. The last of several on that tile wins. An unsaved new teleport, or no origin
// tile, leaves everything as it is; unsaved changes also keep the selection when the tile has
// none.
void reselect_teleport(MapEditorState& s) {
  if (s.teleport_origin_x < 0 || (s.selected_teleport == -2 && s.teleport_dirty)) return;
  const MapTeleport* last = nullptr;
  for (const MapTeleport& t : s.teleports) {
    if (t.x == s.teleport_origin_x && t.y == s.teleport_origin_y) last = &t;
  }
  if (last != nullptr) {
    s.selected_teleport = last->id;
    if (!s.teleport_dirty) s.teleport_edit = *last;
  } else if (!s.teleport_dirty) {
    s.selected_teleport = -1;
  }
}

// The number right after the first "(", 0 without one.
std::int64_t count_in_parentheses(const std::string& text) {
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return 0;
  std::int64_t n = 0;
  for (std::size_t i = open + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // A server's digits past any real player count change nothing shown.
    n = std::min<std::int64_t>(n * 10 + (text[i] - '0'), 1'000'000'000);
  }
  return n;
}

std::deque<PendingEdit>* queue_of(MapEditorState& s, std::uint8_t sub) {
  switch (sub) {
    case kSpotEdit: return &s.spot_edits;
    case kTeleportEdit: return &s.teleport_edits;
    case kAccessEdit: return &s.access_edits;
    default: return nullptr;
  }
}

std::string shown_name(const DisplayName& display_name, const std::string& key) {
  if (!display_name) return key;
  std::string name = display_name(key);
  return name.empty() ? key : name;
}

}  // namespace

bool access_settings_differ(const MapEditorState& s) {
  return s.access_mode != s.server_access_mode || s.send_to_city != s.server_send_to_city ||
         s.reason != s.server_reason || s.invited != s.server_invited;
}

// Replaces the lists wholesale, then finds the selections in them again. The order matters: shapes
// need the spots, and both reselect steps need the new lists.
void apply_map_snapshot(MapEditorState& s, const std::uint8_t* message, std::size_t length) {
  const MessageReader r(message, length);
  if (message == nullptr || length < kSnapshotBase || r.u8(6) != 0) return;
  const std::string key = r.text(10, kKeyField);
  if (key != s.map_key) {
    s.selected_teleport = -1;
    s.selected_spot = -1;
    s.picking_from_tile = false;
    s.awaiting_new_spot = false;
    disarm_spot_tools(s);
    // Undo entries are tiles of the map being left, so they go with it. The changes still waiting
    // in pending are not touched here.
    for (PaintLayer* layer : {&s.blocked_layer, &s.safe_layer}) {
      layer->change_log.clear();
      layer->stroke_marks.clear();
      layer->dropped_changes = 0;
      layer->dropped_made = 0;
    }
    s.view_center_x = -1.0f;
    s.view_center_y = -1.0f;
    s.blocked_dirty = true;
    s.blocked_area.add_all();
  }
  s.loaded = true;
  s.map_key = key;
  s.map_width = r.i16(34);
  s.map_height = r.i16(36);
  read_spots(s, r);
  read_shapes(s, r);
  read_teleports(s, r);
  read_map_list(s, r);
  read_monsters(s, r);
  read_access(s, r);
  reselect_spot(s);
  reselect_teleport(s);
}

std::optional<ResultLine> apply_editor_result(MapEditorState& s, const std::uint8_t* message,
                                              std::size_t length, const DisplayName& display_name) {
  if (message == nullptr || length < kResultLength) return std::nullopt;
  const MessageReader r(message, length);
  const bool failed = r.u8(6) != 0;
  const std::uint8_t sub = r.u8(7);
  const std::string server_text = r.text(10, kResultTextField);

  // The moved door's tiles answer one by one, and every answer is the
  // move's: the first refusal is told and the snapshot asked for again
  // (the local copy moved tiles the server kept), the rest stay silent; a
  // success is told only with the last answer.
  if (sub == kTeleportEdit && s.door_move_pending > 0) {
    --s.door_move_pending;
    if (failed) {
      if (s.door_move_failed) return std::nullopt;
      s.door_move_failed = true;
      s.snapshot_wanted = true;
      return ResultLine{server_text, kRefusedColour};
    }
    // For a door of three tiles, successes bring the counter to 2, 1 and 0, and only the last one
    // gets past this line. One refusal among them silences that too.
    if (s.door_move_pending > 0 || s.door_move_failed) return std::nullopt;
    return ResultLine{tester_menu::format_text(texts::kDoorMoved,
                                               {std::to_string(s.door_move_x),
                                                std::to_string(s.door_move_y),
                                                std::to_string(s.door_move_count)}),
                      kResultColour};
  }

  // Stays at its defaults when no request is queued, so such a result is worded as op 0 with empty
  // names.
  PendingEdit edit;
  bool queued = false;
  if (std::deque<PendingEdit>* queue = queue_of(s, sub); queue != nullptr && !queue->empty()) {
    edit = std::move(queue->front());
    // Popped before the result is handled, because restore_refused_access takes what is still
    // queued as later edits.
    queue->pop_front();
    queued = true;
  }

  if (failed) {
    // A refused save marks the form unsaved again, so the next snapshot does not overwrite what
    // the game master entered.
    if (sub == kSpotEdit && edit.op == 0) {
      s.spot_dirty = true;
      s.awaiting_new_spot = false;
    }
    if (sub == kTeleportEdit && edit.op == 0) {
      s.teleport_dirty = true;
      // Back to an unsaved new teleport: with -2 and the dirty flag, reselect_teleport leaves the
      // form alone.
      if (edit.was_new) {
        s.selected_teleport = -2;
        s.teleport_origin_x = -1;
        s.teleport_origin_y = -1;
      }
    }
    // Without a queued edit, access_before holds only default settings, which must not reach the
    // server's copies.
    if (sub == kAccessEdit && queued) restore_refused_access(s, edit);
    return ResultLine{tester_menu::ui_text(server_text.c_str()), kRefusedColour};
  }

  using tester_menu::format_text;
  switch (sub) {
    case kSpotEdit:
      if (edit.op == 1) return ResultLine{format_text(texts::kSpotDeleted, {edit.subject}), kResultColour};
      return ResultLine{tester_menu::ui_text(texts::kSpotSaved), kResultColour};
    case kTeleportEdit:
      if (edit.op == 1) {
        return ResultLine{format_text(texts::kTeleportDeleted, {edit.subject}), kResultColour};
      }
      return ResultLine{format_text(texts::kTeleportSaved, {edit.subject, edit.target}),
                        kResultColour};
    case kAccessEdit: {
      const std::string name = shown_name(display_name, edit.subject);
      if (edit.op == 2) return ResultLine{format_text(texts::kMapOpened, {name}), kResultColour};
      if (edit.op == 3) return ResultLine{tester_menu::ui_text(texts::kAccessSaved), kResultColour};
      // Ops 2 and 3 have returned by now; what is left is a close, or a result no request was
      // queued for, which keeps the plain colour.
      const std::uint8_t colour = edit.op == 1 ? kClosedColour : kResultColour;
      const std::int64_t sent = count_in_parentheses(server_text);
      if (sent >= 1) {
        return ResultLine{format_text(texts::kMapClosedSent, {name, std::to_string(sent)}), colour};
      }
      return ResultLine{format_text(texts::kMapClosed, {name}), colour};
    }
    default: return ResultLine{server_text, kResultColour};
  }
}

// Collects a transfer's runs in safe_rows_buffer and swaps it into safe_grid only once complete,
// so the canvas never shows half a zone.
void apply_safe_rows(MapEditorState& s, const std::uint8_t* message, std::size_t length,
                     std::uint32_t now_ms) {
  if (message == nullptr || length < kRowsHeader) return;
  const MessageReader r(message, length);
  const std::int32_t w = r.i16(18);
  const std::int32_t h = r.i16(20);
  // Nothing larger than the tile grid is ever kept, so the buffer stays bounded.
  if (w <= 0 || h <= 0 || w > kGridSide || h > kGridSide) return;
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Zero here marks a transfer's first message, which starts again from an all-unsafe grid and
  // drops whatever an unfinished transfer had left.
  if (r.u32(22) == 0) {
    s.safe_rows_buffer.assign(cells, 0);
    s.safe_runs_received = 0;
  }
  // Turns away a later message whose map size differs from the first one's, and one arriving after
  // the buffer was emptied.
  if (s.safe_rows_buffer.size() != cells) return;

  // The message's own length bounds the run count it states: 46 bytes hold (46 - 34) / 6 = 2 runs,
  // even if the header says 5.
  const std::size_t n = std::min<std::size_t>((length - kRowsHeader) / kRunSize, r.u16(30));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kRowsHeader + kRunSize * i;
    const std::int32_t y = r.i16(at);
    const std::int32_t first = r.i16(at + 2);
    const std::int32_t run = r.i16(at + 4);
    if (y < 0 || y >= h) continue;
    const std::int32_t from = std::max(first, 0);
    // Clips the run to the row. On a map 100 wide, a run of 10 from -3 covers tiles 0 to 6; a
    // negative run covers none.
    const std::int32_t to = std::min(first + run, w);
    for (std::int32_t x = from; x < to; ++x) {
      s.safe_rows_buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)] = 1;
    }
  }
  // Counts skipped runs as well, since the total it is compared with counts runs sent; otherwise
  // one bad row would keep the transfer from finishing. A zone without runs has a total of 0 and
  // completes at once.
  s.safe_runs_received += static_cast<std::uint32_t>(n);
  if (s.safe_runs_received < r.u32(26)) return;

  if (s.safe_sent_unconfirmed || !s.safe_layer.pending.empty()) {
    // The rows predate the painted changes; the next transfer will hold them.
    s.safe_rows_buffer.clear();
    s.safe_runs_received = 0;
    s.safe_retry_at_ms = now_ms + kSafeRetryMs;
    return;
  }
  std::swap(s.safe_grid, s.safe_rows_buffer);
  s.safe_rows_buffer.clear();
  s.safe_runs_received = 0;
  s.safe_map_key = r.text(6, kKeyField);
  s.safe_dirty = true;
  s.safe_area.add_all();
}

}  // namespace map_editor
