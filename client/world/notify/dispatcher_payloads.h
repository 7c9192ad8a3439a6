// What the dispatcher's own handlers read from a notification: pure
// functions over the bounded reader, so a short or hostile message can only
// read zeros and every count is capped before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/effects/sprite_fx/caster_fx.h"
#include "client/windows/profile/profile_card_record.h"
#include "client/windows/stores/server_list_stores.h"
#include "common/message_reader.h"

namespace dispatcher_payloads {

using Reader = qm::common::MessageReader;

// ---- voice notes
inline constexpr std::size_t kVoiceNoteDataOffset = 28;
inline constexpr std::uint32_t kVoiceNoteMaxBytes = 32768;

struct VoiceNoteArrival {
  std::string sender;
  bool guild = false;
  std::uint16_t frames = 0;
  std::vector<std::uint8_t> data;
};
// False when the size is 0, above the limit, or past the message's end.
bool read_voice_note(const Reader& message, VoiceNoteArrival& out);
// Whole seconds, rounded up, of a note of 20-ms frames.
int voice_note_seconds(std::uint16_t frames);

struct VoiceNoteResult {
  std::uint8_t result = 0;
  bool anyone_online = false;
  bool guild = false;
};
VoiceNoteResult read_voice_note_result(const Reader& message);
// The refusal line of results 1..6, or null when the note was sent.
const char* voice_note_refusal(std::uint8_t result);

// ---- tile marks
inline constexpr int kTileMarkLimit = 752;
inline constexpr std::size_t kMaxWalkMarks = 48;
inline constexpr std::size_t kMaxOccupiedMarks = 96;

struct TileMark {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool blocked = false;
};
// At most 48 entries whatever the count byte says.
std::vector<TileMark> read_walk_marks(const Reader& message);
struct OccupiedMarks {
  bool reset = false;
  std::vector<TileMark> tiles;  // at most 96
};
OccupiedMarks read_occupied_marks(const Reader& message);
// Inside the map and inside the tile grid.
bool tile_mark_accepted(const TileMark& mark, int map_width, int map_height);

// ---- custom cape image
struct CapeImage {
  std::uint64_t owner_key = 0;
  std::uint8_t picture = 0;
  std::uint8_t alpha = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};
// False unless 72 x 128 or 32 x 32 and every pixel is in the message.
bool read_cape_image(const Reader& message, CapeImage& out);

// ---- sell price factors
// False for a message under 14 bytes.
bool read_sell_factors(const Reader& message, float& ratio, float& cap);

// ---- scene light and hit text
struct LightMessage {
  bool has_light = false;
  std::uint8_t mode = 0;
  // Tiles; sent in tenths of a tile.
  float x = 0.0f;
  float y = 0.0f;
  // Whole tiles.
  std::uint8_t radius = 0;
  std::uint8_t fall_width = 0;
  std::uint16_t amount = 0;  // 0 when the message does not carry one
};
LightMessage read_light(const Reader& message);

// ---- the fire torch's state: seconds left at 6, inventory index at 10, lit at 12
struct TorchNotice {
  bool whole = false;  // false: shorter than its 13 bytes
  std::uint32_t seconds = 0;
  std::int16_t index = -1;
  bool lit = false;
};
TorchNotice read_torch_notice(const Reader& message);

// ---- store lists
struct ListHeader {
  bool restart = false;
  std::size_t count = 0;  // already capped at the per-message limit
};
ListHeader read_list_header(const Reader& message, std::size_t limit);
inline constexpr std::size_t kListEntriesOffset = 14;
inline constexpr std::size_t kAlchemyRecipesPerMessage = 8;
inline constexpr std::size_t kTeleportDestinationsPerMessage = 8;
inline constexpr std::size_t kScheduledEventsPerMessage = 4;
std::vector<AlchemyRecipeEntry> read_alchemy_recipes(const Reader& message, bool& restart);
std::vector<TeleportDestinationEntry> read_teleport_destinations(const Reader& message,
                                                                 bool& restart);
std::vector<ScheduledEventEntry> read_scheduled_events(const Reader& message, bool& restart);

// ---- rare item announcement
struct RareItemNotice {
  std::string finder;
  std::uint16_t item_id = 0;
  std::string source;
  std::uint8_t rarity = 0;
};
RareItemNotice read_rare_item(const Reader& message);
// "<finder> got <item>[ from <source>]!"
std::string rare_item_line(const std::string& finder, const std::string& item_name,
                           const std::string& source);
std::uint8_t rare_item_colour(std::uint8_t rarity);

// ---- a trade request from another player: id at 6, 12 name bytes at 10
inline constexpr std::uint16_t kNotifyTradeRequest = 3216;
struct TradeRequestNotice {
  std::int32_t requester = 0;
  std::string name;  // at most 12 characters, the field need not end in a zero
};
TradeRequestNotice read_trade_request(const Reader& message);

// ---- a profile card: up to 662 bytes, the rest read as zero
inline constexpr std::uint16_t kNotifyProfileCard = 3215;
struct ProfileCardNotice {
  profile_card::RecordBytes record{};
  // The own card's unlock table came whole (own byte set, 272 bytes or more).
  bool carries_unlock_table = false;
  // Too short to be a card (under 184 bytes).
  bool too_short = true;
};
ProfileCardNotice read_profile_card(const Reader& message);

// ---- temple boss scene control
inline constexpr std::uint16_t kNotifyTempleScene = 3239;
inline constexpr std::size_t kTempleSceneSize = 16;

struct TempleSceneControl {
  std::int16_t centre_x = 0;  // tile
  std::int16_t centre_y = 0;
  std::uint8_t mode = 0;  // 0 waiting, 1 running, 2 hidden
  std::uint32_t elapsed_ms = 0;  // read only while running
};
// False for a message under 16 bytes.
bool read_temple_scene(const Reader& message, TempleSceneControl& out);

// ---- the kill-replay notice: kind at 6, replay id at 10 and its token at 43
// (33 bytes each), a player name at 76 (16 bytes); a field ends at its first
// zero byte or at its end
inline constexpr std::uint16_t kNotifyKillReplay = 3877;
inline constexpr std::size_t kKillReplayNoticeSize = 92;
inline constexpr std::size_t kKillReplayIdWidth = 33;
inline constexpr std::size_t kKillReplayNameWidth = 16;

struct KillReplayNotice {
  std::uint8_t kind = 0;
  std::string id;
  std::string token;
  std::string name;
};
// False for a message shorter than the whole notice: a cut field would name
// another replay or another player.
bool read_kill_replay_notice(const Reader& message, KillReplayNotice& out);

// ---- the caster's breath (18 bytes) and orb volley (46 bytes): false for a
// shorter message; the volley keeps at most eight targets whatever its count
// byte says
bool read_caster_breath(const Reader& message, qm::client::viderid_fx::BreathNotice& out);
bool read_caster_volley(const Reader& message, qm::client::viderid_fx::VolleyNotice& out);

// ---- the rift: tile, type and the figure's facing, as sent; false for a
// message cut before the facing, which would read as a rift at another tile
inline constexpr std::size_t kRiftNoticeSize = 12;
struct RiftNotice {
  std::int16_t x = 0, y = 0;
  std::uint8_t type = 0;
  std::uint8_t direction = 0;
};
bool read_rift_notice(const Reader& message, RiftNotice& out);

}  // namespace dispatcher_payloads
