/*
 * Each reader here takes a bounded message and turns the bytes at fixed offsets, counted from the
 * message's start, into a plain struct for the dispatcher's handlers. The readers that return bool
 * test the length before they write, so a refused message leaves the output as it was. The others
 * hand back a struct or list whose counts are already capped. The remaining functions work on
 * values already read: they build texts, pick colours and test tiles. No state is kept between
 * calls.
 */
#include "client/world/notify/dispatcher_payloads.h"

#include <algorithm>
#include <cstring>

namespace dispatcher_payloads {

// The size at 24 is checked against the limit and then against the message before the buffer is
// allocated, so a false size never costs memory. A note of 32768 bytes needs a message of at least
// 32796.
bool read_voice_note(const Reader& message, VoiceNoteArrival& out) {
  if (message.length() < kVoiceNoteDataOffset) return false;
  const std::uint32_t size = message.u32(24);
  if (size == 0 || size > kVoiceNoteMaxBytes) return false;
  if (!message.has(kVoiceNoteDataOffset, size)) return false;
  out.sender = message.text(6, 12);
  out.guild = message.u8(18) == 1;
  out.frames = message.u16(20);
  out.data.assign(size, 0);
  message.copy(kVoiceNoteDataOffset, out.data.data(), size);
  return true;
}

// Adding 999 before the division rounds up: 50 frames give 1999 / 1000 = 1 second, 51 give 2019 /
// 1000 = 2. Zero frames stay 0.
int voice_note_seconds(std::uint16_t frames) { return (static_cast<int>(frames) * 20 + 999) / 1000; }

VoiceNoteResult read_voice_note_result(const Reader& message) {
  VoiceNoteResult r;
  r.result = message.u8(6);
  r.anyone_online = message.u8(7) != 0;
  r.guild = message.u8(8) == 1;
  return r;
}

// Null comes back for 0 and for codes above 6 as well, so the result must be tested before it is
// used as text.
const char* voice_note_refusal(std::uint8_t result) {
  switch (result) {
    case 1:
    case 2: return "You need a party or guild to send a voice note.";
    case 3: return "That voice note is too long.";
    case 4: return "Wait a moment before sending another voice note.";
    case 5: return "Voice notes are disabled on this server.";
    case 6: return "You can only send voice notes while in a party or guild.";
    default: return nullptr;
  }
}

// The marks lie in three columns, not in records: 48 x values from 7, 48 y values from 103, 48
// flags from 199. The cap keeps an index inside its column; entry 48 would take its x from the
// first y.
std::vector<TileMark> read_walk_marks(const Reader& message) {
  const std::size_t count = std::min<std::size_t>(message.u8(6), kMaxWalkMarks);
  std::vector<TileMark> marks(count);
  for (std::size_t i = 0; i < count; ++i) {
    marks[i].x = message.i16(7 + i * 2);
    marks[i].y = message.i16(103 + i * 2);
    marks[i].blocked = message.u8(199 + i) != 0;
  }
  return marks;
}

// Two columns of 96 values each, x from 8 and y from 200 (8 + 96 * 2). No flag is sent per tile,
// so blocked keeps its false default.
OccupiedMarks read_occupied_marks(const Reader& message) {
  OccupiedMarks out;
  out.reset = message.u8(6) != 0;
  const std::size_t count = std::min<std::size_t>(message.u8(7), kMaxOccupiedMarks);
  out.tiles.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.tiles[i].x = message.i16(8 + i * 2);
    out.tiles[i].y = message.i16(200 + i * 2);
  }
  return out;
}

// Both bounds are needed because a map may be wider than the grid: on a map 800 tiles wide, x =
// 751 passes and x = 752 does not.
bool tile_mark_accepted(const TileMark& mark, int map_width, int map_height) {
  return mark.x >= 0 && mark.y >= 0 && mark.x < map_width && mark.y < map_height &&
         mark.x < kTileMarkLimit && mark.y < kTileMarkLimit;
}

bool read_cape_image(const Reader& message, CapeImage& out) {
  constexpr std::size_t kPixelsOffset = 38;
  if (message.length() < kPixelsOffset) return false;
  const std::uint16_t width = message.u16(32);
  const std::uint16_t height = message.u16(34);
  // Only two sizes pass, so the byte count below is either 36864 or 4096 and cannot overflow or
  // grow with the sender's numbers.
  const bool known_size = (width == 72 && height == 128) || (width == 32 && height == 32);
  if (!known_size) return false;
  const std::size_t pixel_bytes = std::size_t(width) * height * 4;
  if (!message.has(kPixelsOffset, pixel_bytes)) return false;
  out.owner_key = message.u64(6);
  out.picture = message.u8(30);
  out.alpha = message.u8(31);
  out.width = width;
  out.height = height;
  out.pixels.assign(pixel_bytes, 0);
  message.copy(kPixelsOffset, out.pixels.data(), pixel_bytes);
  return true;
}

// Both factors travel as thousandths: 1250 becomes 1.25. The 14 bytes are the end of the second
// one, 10 + 4.
bool read_sell_factors(const Reader& message, float& ratio, float& cap) {
  if (message.length() < 14) return false;
  ratio = static_cast<float>(message.u32(6) / 1000.0);
  cap = static_cast<float>(message.u32(10) / 1000.0);
  return true;
}

TorchNotice read_torch_notice(const Reader& message) {
  TorchNotice out;
  // A short message returns the defaults, with index -1 and whole false, so it cannot pass for a
  // torch in slot 0.
  if (message.length() < 13) return out;
  out.whole = true;
  out.seconds = message.u32(6);
  out.index = message.i16(10);
  out.lit = message.u8(12) != 0;
  return out;
}

// Dividing by 10.0 keeps the tenths: 1234 becomes tile 123.4. A message of 17 or 18 bytes still
// carries a light, but its amount stays 0 because that field ends at byte 19.
LightMessage read_light(const Reader& message) {
  LightMessage out;
  if (message.length() < 17) return out;
  out.has_light = true;
  out.mode = message.u8(6);
  out.x = static_cast<float>(message.i16(7) / 10.0);
  out.y = static_cast<float>(message.i16(9) / 10.0);
  out.radius = message.u8(11);
  out.fall_width = message.u8(12);
  if (message.length() >= 19) out.amount = message.u16(17);
  return out;
}

// The three list readers share this header. The limit comes from the caller since each list has
// its own number of entries per message.
ListHeader read_list_header(const Reader& message, std::size_t limit) {
  ListHeader h;
  h.restart = message.u16(8) == 0;
  h.count = std::min<std::size_t>(message.u16(10), limit);
  return h;
}

std::vector<AlchemyRecipeEntry> read_alchemy_recipes(const Reader& message, bool& restart) {
  // The entry's fields fill 74 bytes: 4 for the id and two values, 12 for ingredients, 12 for
  // amounts, 4 for two more values, 42 for the name. The second entry therefore starts at 14 + 74
  // = 88.
  constexpr std::size_t kSize = 74;
  const ListHeader h = read_list_header(message, kAlchemyRecipesPerMessage);
  restart = h.restart;
  std::vector<AlchemyRecipeEntry> out(h.count);
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::size_t at = kListEntriesOffset + i * kSize;
    AlchemyRecipeEntry& e = out[i];
    e.recipe_id = message.u16(at);
    e.value_a = message.u8(at + 2);
    e.value_b = message.u8(at + 3);
    for (std::size_t k = 0; k < 6; ++k) {
      e.ingredients[k] = message.i16(at + 4 + k * 2);
      e.amounts[k] = message.u16(at + 16 + k * 2);
    }
    e.value_c = message.u16(at + 28);
    e.value_d = message.u16(at + 30);
    e.name = message.text(at + 32, 42);
  }
  return out;
}

std::vector<TeleportDestinationEntry> read_teleport_destinations(const Reader& message,
                                                                 bool& restart) {
  // An entry is 2 + 4 + 32 + 16 = 54 bytes; a changed field width must change this stride too, or
  // every entry after the first is read from the wrong place.
  constexpr std::size_t kSize = 54;
  const ListHeader h = read_list_header(message, kTeleportDestinationsPerMessage);
  restart = h.restart;
  std::vector<TeleportDestinationEntry> out(h.count);
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::size_t at = kListEntriesOffset + i * kSize;
    out[i].index = message.u16(at);
    out[i].value = message.i32(at + 2);
    out[i].name = message.text(at + 6, 32);
    out[i].map_name = message.text(at + 38, 16);
  }
  return out;
}

std::vector<ScheduledEventEntry> read_scheduled_events(const Reader& message, bool& restart) {
  constexpr std::size_t kSize = 122;
  const ListHeader h = read_list_header(message, kScheduledEventsPerMessage);
  restart = h.restart;
  std::vector<ScheduledEventEntry> out(h.count);
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::size_t at = kListEntriesOffset + i * kSize;
    ScheduledEventEntry& e = out[i];
    e.index = message.u16(at);
    e.kind = message.u8(at + 2);
    e.enabled = message.u8(at + 3) != 0;
    e.activated = message.u8(at + 4) != 0;
    e.start_ms = message.u64(at + 6);
    // The value arrives as a bit pattern. Copying the bytes keeps it intact, where an assignment
    // would convert the integer to a number of that size.
    const std::uint32_t bits = message.u32(at + 14);
    std::memcpy(&e.value, &bits, sizeof e.value);
    e.name = message.text(at + 18, 40);
    e.description = message.text(at + 58, 64);
  }
  return out;
}

// The item comes as an id only; its name has to be looked up before rare_item_line can build the
// sentence.
RareItemNotice read_rare_item(const Reader& message) {
  RareItemNotice n;
  n.finder = message.text(6, 28);
  n.item_id = message.u16(34);
  n.source = message.text(72, 28);
  n.rarity = message.u8(100);
  return n;
}

std::string rare_item_line(const std::string& finder, const std::string& item_name,
                           const std::string& source) {
  std::string line = finder + " got " + item_name;
  if (!source.empty()) line += " from " + source;
  return line + "!";
}

// Rarity 0 and values above 2 share colour 32.
std::uint8_t rare_item_colour(std::uint8_t rarity) {
  if (rarity == 2) return 30;
  if (rarity == 1) return 31;
  return 32;
}

TradeRequestNotice read_trade_request(const Reader& message) {
  TradeRequestNotice n;
  n.requester = message.i32(6);
  n.name = message.text(10, 12);
  return n;
}

// The copy starts at byte 0, so offsets in the record equal offsets in the message, and record[10]
// can be read only after it. The two flags are independent: a 200-byte card is long enough to show
// but carries no unlock table.
ProfileCardNotice read_profile_card(const Reader& message) {
  ProfileCardNotice n;
  message.copy(0, n.record.data(), n.record.size());
  n.carries_unlock_table = n.record[10] != 0 && message.length() >= profile_card::kUnlockTableEnd;
  n.too_short = message.length() < profile_card::kMinimumRecord;
  return n;
}

bool read_temple_scene(const Reader& message, TempleSceneControl& out) {
  if (message.length() < kTempleSceneSize) return false;
  out.centre_x = message.i16(6);
  out.centre_y = message.i16(8);
  out.mode = message.u8(10);
  // The clock field counts only in mode 1; in other modes it is dropped, so leftover bytes there
  // never reach the scene.
  out.elapsed_ms = out.mode == 1 ? message.u32(12) : 0;
  return true;
}

// The fields touch each other: 10 + 33 = 43, 43 + 33 = 76, 76 + 16 = 92, the size checked first.
bool read_kill_replay_notice(const Reader& message, KillReplayNotice& out) {
  if (message.length() < kKillReplayNoticeSize) return false;
  out.kind = message.u8(6);
  out.id = message.text(10, kKillReplayIdWidth);
  out.token = message.text(43, kKillReplayIdWidth);
  out.name = message.text(76, kKillReplayNameWidth);
  return true;
}

bool read_caster_breath(const Reader& message, qm::client::viderid_fx::BreathNotice& out) {
  if (message.length() < qm::client::viderid_fx::kBreathNoticeSize) return false;
  out.object_id = message.u16(6);
  out.x = message.i16(8);
  out.y = message.i16(10);
  out.target_x = message.i16(12);
  out.target_y = message.i16(14);
  out.direction = message.u8(16);
  return true;
}

// The full 46 bytes are required whatever the count says, so the eighth target, x at 42 and y at
// 44, still lies inside. Clearing the list first keeps targets of an earlier volley out of a
// reused output.
bool read_caster_volley(const Reader& message, qm::client::viderid_fx::VolleyNotice& out) {
  namespace fx = qm::client::viderid_fx;
  if (message.length() < fx::kVolleyNoticeSize) return false;
  out.object_id = message.u16(6);
  out.x = message.i16(8);
  out.y = message.i16(10);
  const std::size_t count = std::min<std::size_t>(message.u8(12), fx::kVolleyTargetCap);
  out.targets.clear();
  for (std::size_t i = 0; i < count; ++i) {
    out.targets.push_back({message.i16(14 + 4 * i), message.i16(16 + 4 * i)});
  }
  return true;
}

bool read_rift_notice(const Reader& message, RiftNotice& out) {
  if (message.length() < kRiftNoticeSize) return false;
  out.x = message.i16(6);
  out.y = message.i16(8);
  out.type = message.u8(10);
  out.direction = message.u8(11);
  return true;
}

}  // namespace dispatcher_payloads
