// The map editor's requests as the server reads them; the edits among them
// leave a note of what they asked so their result can be worded.
#include <algorithm>
#include <cstring>
#include <string>

#include "client/gm/gm_reply_routing.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/net/messages.h"

namespace map_editor {

namespace {

using qm::shared::net::put_u16;
using qm::shared::net::put_u32;
using qm::shared::net::write_text_field;

// Each size covers the whole message, counting the 4-byte request id and 2-byte sub code, and the
// offsets below must fit inside it. In the batch, x values start at 10 and y values at 266, which
// leaves 128 two-byte slots for each before 522.
constexpr std::size_t kMapRequestSize = 18;
constexpr std::size_t kSpotEditSize = 102;
constexpr std::size_t kBatchSize = 522;
constexpr std::size_t kTeleportEditSize = 32;
constexpr std::size_t kAccessEditSize = 326;
constexpr std::size_t kKeyField = 11;
constexpr std::size_t kReasonField = 128;
constexpr std::size_t kNameField = 11;
// Sent as the spot id when nothing existing is selected; ids travel in one byte, so a real spot
// cannot use 255.
constexpr std::uint8_t kNewSpotId = 255;
constexpr int kMinAlive = 1;
constexpr int kMaxAlive = 200;

// The zero fill matters: any field a builder leaves unwritten goes out as 0. Bytes 0 to 5 are
// taken here, so each message's own fields begin at 6.
Bytes started(std::size_t size, std::uint16_t sub) {
  Bytes m(size, 0);
  put_u32(m.data(), gm_message::kRequestId);
  put_u16(m.data() + 4, sub);
  return m;
}

// Keeps the low 16 bits, so a negative coordinate survives as two's complement: -1 goes out as
// 0xFFFF.
void put_i16(std::uint8_t* p, std::int32_t v) { put_u16(p, static_cast<std::uint16_t>(v)); }

// Unanswered edits beyond the bound are the oldest a silent server dropped.
void remember(std::deque<PendingEdit>& queue, PendingEdit edit) {
  while (queue.size() >= kMaxPendingEdits) queue.pop_front();
  // The loop has already made room, so the queue never ends above kMaxPendingEdits, and the newest
  // edit sits at the back.
  queue.push_back(std::move(edit));
}

Bytes batch(Bytes m, std::size_t count_at, const PaintChange* changes, std::size_t count) {
  // A null list sends nothing rather than tiles nobody painted.
  const std::size_t n = changes != nullptr ? std::min(count, kBatchTiles) : 0;
  // The capped number is written, not the caller's, so the count matches the tiles that follow.
  // Tile 3, for example, has its x at 16 and its y at 272.
  put_u16(m.data() + count_at, static_cast<std::uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    put_i16(m.data() + 10 + 2 * i, changes[i].x);
    put_i16(m.data() + 266 + 2 * i, changes[i].y);
  }
  return m;
}

// 54: the teleport `t` standing on (from_x, from_y) is to stand on (to_x, to_y).
Bytes teleport_message(int op, const MapTeleport& t, std::int32_t from_x, std::int32_t from_y,
                       std::int32_t to_x, std::int32_t to_y) {
  Bytes m = started(kTeleportEditSize, kTeleportEdit);
  m[6] = static_cast<std::uint8_t>(op);
  m[7] = static_cast<std::uint8_t>(t.facing);
  // Only the facing and the destination come from `t`; its own x and y are not read, so callers
  // decide both tiles.
  put_i16(m.data() + 8, from_x);
  put_i16(m.data() + 10, from_y);
  put_i16(m.data() + 12, to_x);
  put_i16(m.data() + 14, to_y);
  put_i16(m.data() + 16, t.dest_x);
  put_i16(m.data() + 18, t.dest_y);
  write_text_field(m.data() + 20, kKeyField, t.dest_map);
  return m;
}

}  // namespace

Bytes map_request(const std::string& map_key, bool want_monsters) {
  Bytes m = started(kMapRequestSize, kMapRequest);
  write_text_field(m.data() + 6, kKeyField, map_key);
  m[17] = want_monsters ? 1 : 0;
  return m;
}

Bytes spot_edit_request(MapEditorState& s, int op) {
  Bytes m = started(kSpotEditSize, kSpotEdit);
  const MapSpot& e = s.spot_edit;
  const bool exists = s.selected_spot >= 0;
  // An existing spot whose shape was not touched sends flag 1 and leaves bytes 22 onward zero. A
  // new spot has no stored shape to keep, so its shape is written in full.
  const bool keep_shape = exists && !s.spot_shape_changed;
  m[6] = static_cast<std::uint8_t>(op);
  m[7] = exists ? static_cast<std::uint8_t>(s.selected_spot) : kNewSpotId;
  m[8] = static_cast<std::uint8_t>(std::clamp(e.max_alive, kMinAlive, kMaxAlive));
  m[9] = keep_shape ? 1 : 0;
  put_u16(m.data() + 10, static_cast<std::uint16_t>(e.x));
  put_u16(m.data() + 12, static_cast<std::uint16_t>(e.y));
  put_u16(m.data() + 14, static_cast<std::uint16_t>(e.w));
  put_u16(m.data() + 16, static_cast<std::uint16_t>(e.h));
  put_u16(m.data() + 18, static_cast<std::uint16_t>(e.monster));
  if (!keep_shape) {
    const std::size_t corners = std::min<std::size_t>(e.corners.size(), kMaxCorners);
    const std::size_t waypoints = std::min<std::size_t>(e.waypoints.size(), kMaxSpotWaypoints);
    std::uint8_t shape = 1;
    // A shape without enough points falls back to 1: shape 3 with two corners is sent as 1, though
    // both corners are still counted and written.
    if (e.shape == 3 && e.corners.size() >= 3) {
      shape = 3;
    } else if (e.shape == 2 && !e.waypoints.empty()) {
      shape = 2;
    }
    m[22] = shape;
    m[23] = static_cast<std::uint8_t>(corners);
    m[24] = static_cast<std::uint8_t>(waypoints);
    for (std::size_t i = 0; i < corners; ++i) {
      put_u16(m.data() + 26 + 2 * i, static_cast<std::uint16_t>(e.corners[i].x));
      put_u16(m.data() + 58 + 2 * i, static_cast<std::uint16_t>(e.corners[i].y));
    }
    for (std::size_t i = 0; i < waypoints; ++i) {
      m[90 + i] = static_cast<std::uint8_t>(e.waypoints[i]);
    }
  }
  // The note is queued while the message is built, so building one without sending it leaves a
  // note for an edit never made.
  remember(s.spot_edits, {op, false, std::to_string(s.selected_spot), {}});
  return m;
}

Bytes blocked_batch_request(std::uint8_t value, const PaintChange* changes, std::size_t count) {
  Bytes m = started(kBatchSize, kBlockedBatch);
  m[6] = value;
  return batch(std::move(m), 8, changes, count);
}

Bytes safe_batch_request(std::uint8_t value, const PaintChange* changes, std::size_t count) {
  Bytes m = started(kBatchSize, kSafeZone);
  m[6] = 1;
  m[7] = value;
  return batch(std::move(m), 8, changes, count);
}

// Same sub code and size as the safe batch, but byte 6 stays 0 instead of 1, which makes it a
// fetch rather than a paint.
Bytes safe_zone_request() { return started(kBatchSize, kSafeZone); }

Bytes teleport_edit_request(MapEditorState& s, int op) {
  const MapTeleport& e = s.teleport_edit;
  const bool was_new = s.selected_teleport == -2;
  // An existing teleport is identified by the tile it stood on, since the form's x and y may have
  // changed since. A new one has no such tile and sends (-1, -1).
  const std::int32_t from_x = was_new ? -1 : s.teleport_origin_x;
  const std::int32_t from_y = was_new ? -1 : s.teleport_origin_y;
  // Op 1 ignores the form's tile. With origin (40, 52) and form (43, 52), it sends (40, 52) twice;
  // another op sends (43, 52) as the target.
  const std::int32_t to_x = op == 1 ? from_x : e.x;
  const std::int32_t to_y = op == 1 ? from_y : e.y;
  Bytes m = teleport_message(op, e, from_x, from_y, to_x, to_y);
  // The wording shows the tile as the server read it.
  const auto as_sent = [](std::int32_t v) { return std::to_string(static_cast<std::int16_t>(v)); };
  remember(s.teleport_edits,
           {op, was_new, as_sent(to_x) + "," + as_sent(to_y),
            e.dest_map + " " + as_sent(e.dest_x) + "," + as_sent(e.dest_y)});
  return m;
}

// Uses op 0 and, unlike teleport_edit_request, leaves no pending note.
Bytes door_move_request(const MapTeleport& moved, std::int32_t from_x, std::int32_t from_y) {
  return teleport_message(0, moved, from_x, from_y, moved.x, moved.y);
}

Bytes access_edit_request(MapEditorState& s, int op) {
  Bytes m = started(kAccessEditSize, kAccessEdit);
  // The same capped number goes into byte 9 and bounds the loop below. Names take 11 bytes each
  // from 150, so the third starts at 172 and sixteen fill the message exactly.
  const std::size_t invited = std::min<std::size_t>(s.invited.size(), kMaxInvited);
  m[6] = static_cast<std::uint8_t>(op);
  m[7] = static_cast<std::uint8_t>(s.access_mode);
  m[8] = s.send_to_city ? 1 : 0;
  m[9] = static_cast<std::uint8_t>(invited);
  write_text_field(m.data() + 10, kKeyField, s.access_map_key);
  write_text_field(m.data() + 22, kReasonField, s.reason);
  for (std::size_t i = 0; i < invited; ++i) {
    write_text_field(m.data() + 150 + kNameField * i, kNameField, s.invited[i]);
  }
  // The note takes the server_ access values as they stand at this moment, not the ones the form
  // is asking for.
  remember(s.access_edits,
           {op, false, s.access_map_key, {},
            {s.server_access_mode, s.server_send_to_city, s.server_reason, s.server_invited}});
  return m;
}

}  // namespace map_editor
