// Field-by-field little-endian reading and writing of the arena records.
#include "client/windows/arena/arena_records.h"

#include <cstring>

#include "common/message_reader.h"

namespace {

using qm::common::MessageReader;

// The figure record's eight (shown, item draw id) pairs start at offset 28.
constexpr std::size_t kFigurePairsOffset = 28;
// At four bytes a pair, the eight pairs fill offsets 28 to 59 of the appearance bytes.
constexpr std::size_t kFigurePairs = 8;

// Walks a record's bytes in order, one field at a time. `w(field)` gives the
// field's new value (the reader's next value, the writer's own after writing
// it); `w.bytes` moves a byte or character array.
class FieldReader {
 public:
  // The reader is given the record's exact size, and at_ then advances by each field's width, so
  // the order of the calls alone decides which bytes a field gets.
  FieldReader(const std::uint8_t* bytes, std::size_t length) : in_(bytes, length) {}
  template <typename T>
  T operator()(T) {
    std::uint32_t v = 0;
    // The lowest byte comes first: 0x34 0x12 becomes 0x1234, whatever the machine's own byte
    // order. The 32-bit accumulator limits fields to four bytes.
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint32_t(in_.u8(at_ + i)) << (8 * i);
    at_ += sizeof(T);
    // The cast restores the sign of signed fields: 0xFFFF read as a 16-bit signed field becomes
    // -1.
    return static_cast<T>(v);
  }
  void bytes(void* field, std::size_t size) {
    in_.copy(at_, field, size);
    at_ += size;
  }

 private:
  MessageReader in_;
  std::size_t at_ = 0;
};

// Has the same call shape as FieldReader, so one walk serves both directions. It knows no buffer
// length: the caller must provide room for the whole record.
class FieldWriter {
 public:
  explicit FieldWriter(std::uint8_t* out) : out_(out) {}
  template <typename T>
  T operator()(T field) {
    // A negative value is widened with its sign bits, but only the field's own low bytes are
    // written, so a 16-bit -1 takes just 0xFF 0xFF.
    const auto v = static_cast<std::uint32_t>(field);
    for (std::size_t i = 0; i < sizeof(T); ++i) out_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
    // Returning the value unchanged makes the walk's assignment harmless when writing.
    return field;
  }
  void bytes(const void* field, std::size_t size) {
    std::memcpy(out_ + at_, field, size);
    at_ += size;
  }

 private:
  std::uint8_t* out_;
  std::size_t at_ = 0;
};

// One list of fields per record, walked by both the reader and the writer.

template <typename Walk>
void walk_item(ArenaWagerItem& i, Walk& w) {
  // The order of these statements is the byte layout. Moving one, or changing a field's width,
  // shifts everything after it for reader and writer alike.
  i.item_id = w(i.item_id);
  i.attribute_value = w(i.attribute_value);
  i.attribute_byte1 = w(i.attribute_byte1);
  // Unused bytes are walked as well; skipping one would misplace the fields behind it and lose its
  // value when a record is written back.
  i.unused5 = w(i.unused5);
  i.attribute_byte2 = w(i.attribute_byte2);
  i.unused7 = w(i.unused7);
  i.attribute_byte3 = w(i.attribute_byte3);
  i.unused9 = w(i.unused9);
  i.attribute_byte4 = w(i.attribute_byte4);
  i.unused11 = w(i.unused11);
  i.attribute_byte5 = w(i.attribute_byte5);
  i.unused13 = w(i.unused13);
  i.durability = w(i.durability);
  i.attribute_word1 = w(i.attribute_word1);
  i.attribute_word2 = w(i.attribute_word2);
  // The gem ids pass through w one at a time to get their byte order handled, while the levels are
  // copied as raw bytes.
  for (std::size_t g = 0; g < 3; ++g) i.gem_ids[g] = w(i.gem_ids[g]);
  w.bytes(i.gem_levels, sizeof i.gem_levels);
  i.colour_index = w(i.colour_index);
  i.attribute_byte6 = w(i.attribute_byte6);
  i.unused31 = w(i.unused31);
}

// The nested items use the same walker, so its position runs on from the member's own fields into
// its items without any offset arithmetic.
template <typename Walk>
void walk_member(ArenaMemberRecord& m, Walk& w) {
  m.occupied = w(m.occupied);
  m.team = w(m.team);
  m.accepted = w(m.accepted);
  m.ready = w(m.ready);
  m.alive = w(m.alive);
  m.wagered_item_count = w(m.wagered_item_count);
  w.bytes(m.unused6, sizeof m.unused6);
  m.wagered_gold = w(m.wagered_gold);
  w.bytes(m.name, sizeof m.name);
  m.unused23 = w(m.unused23);
  m.health = w(m.health);
  m.mana = w(m.mana);
  m.character_type = w(m.character_type);
  w.bytes(m.unused30, sizeof m.unused30);
  w.bytes(m.appearance, sizeof m.appearance);
  for (ArenaWagerItem& item : m.wagered_items) walk_item(item, w);
}

// The arena and the spectator fields follow the member array, so any change in a member's size
// moves them too.
template <typename Walk>
void walk_room(ArenaRoomRecord& r, Walk& w) {
  r.message_id = w(r.message_id);
  r.sub_code = w(r.sub_code);
  r.phase = w(r.phase);
  r.mode = w(r.mode);
  r.own_slot = w(r.own_slot);
  r.slot_count = w(r.slot_count);
  r.timer = w(r.timer);
  r.result_kind = w(r.result_kind);
  r.rounds_to_win = w(r.rounds_to_win);
  r.team_a_rounds = w(r.team_a_rounds);
  r.team_b_rounds = w(r.team_b_rounds);
  w.bytes(r.result_text, sizeof r.result_text);
  for (ArenaMemberRecord& member : r.members) walk_member(member, w);
  r.arena = w(r.arena);
  r.spectators_allowed = w(r.spectators_allowed);
  r.watcher_count = w(r.watcher_count);
  r.unused867 = w(r.unused867);
}

// The names move as one block, and nothing here adds a terminating zero; whoever reads a name must
// limit its length to the field.
template <typename Walk>
void walk_queue(ArenaQueueRecord& q, Walk& w) {
  q.message_id = w(q.message_id);
  q.sub_code = w(q.sub_code);
  q.queue_state = w(q.queue_state);
  q.mode = w(q.mode);
  q.arena = w(q.arena);
  q.rounds_to_win = w(q.rounds_to_win);
  q.queue_seconds = w(q.queue_seconds);
  q.accept_seconds = w(q.accept_seconds);
  q.accepted_mask = w(q.accepted_mask);
  q.own_index = w(q.own_index);
  q.player_count = w(q.player_count);
  w.bytes(q.unused16, sizeof q.unused16);
  w.bytes(q.names, sizeof q.names);
}

// All entries are walked whatever count says, because the record has a fixed size. Readers of the
// list must use count to tell which entries matter.
template <typename Walk>
void walk_duels(ArenaLiveDuelsRecord& d, Walk& w) {
  d.message_id = w(d.message_id);
  d.sub_code = w(d.sub_code);
  d.count = w(d.count);
  d.arenas_in_use = w(d.arenas_in_use);
  w.bytes(d.unused8, sizeof d.unused8);
  for (ArenaLiveDuelEntry& e : d.entries) {
    e.arena = w(e.arena);
    w.bytes(e.unused1, sizeof e.unused1);
    e.team_a_rounds = w(e.team_a_rounds);
    e.team_b_rounds = w(e.team_b_rounds);
    e.spectatable = w(e.spectatable);
    e.watchers = w(e.watchers);
    e.seconds_left = w(e.seconds_left);
    w.bytes(e.fighter_teams, sizeof e.fighter_teams);
    w.bytes(e.fighter_names, sizeof e.fighter_names);
  }
}

// The trailing unused byte is carried too, so that the walk covers the record to its end.
template <typename Walk>
void walk_hit(ArenaHitEvent& h, Walk& w) {
  h.message_id = w(h.message_id);
  h.sub_code = w(h.sub_code);
  h.sequence = w(h.sequence);
  h.source_slot = w(h.source_slot);
  h.target_slot = w(h.target_slot);
  h.amount = w(h.amount);
  h.emphasised = w(h.emphasised);
  h.unused13 = w(h.unused13);
}

// All x values come first, then all y values, not x and y pairs, so the two loops cannot be
// merged.
template <typename Walk>
void walk_positions(ArenaFighterPositions& p, Walk& w) {
  p.message_id = w(p.message_id);
  p.sub_code = w(p.sub_code);
  w.bytes(p.unread6, sizeof p.unread6);
  for (std::size_t i = 0; i < kArenaMemberSlots; ++i) p.x[i] = w(p.x[i]);
  for (std::size_t i = 0; i < kArenaMemberSlots; ++i) p.y[i] = w(p.y[i]);
}

// A null pointer or a message that is too short returns false and leaves out untouched; bytes
// beyond the record are ignored. The struct's size stands for the length of the message, so the
// walked fields must add up to exactly that, with no padding.
template <typename Record, typename Walker>
bool read_record(const std::uint8_t* bytes, std::size_t length, Record& out, Walker walker) {
  if (bytes == nullptr || length < sizeof(Record)) return false;
  Record record;
  FieldReader reader(bytes, sizeof(Record));
  walker(record, reader);
  out = record;
  return true;
}

// The walks assign to each field, so they need a record they may modify; the copy keeps the
// caller's const record out of it.
template <typename Record, typename Walker>
void write_record(const Record& record, std::uint8_t* out, Walker walker) {
  Record copy = record;
  FieldWriter writer(out);
  walker(copy, writer);
}

}  // namespace

// The walk is a function template and cannot be passed as an argument by itself. The generic
// lambda wraps it and lets the compiler choose the reader or writer version.
bool read_arena_room(const std::uint8_t* bytes, std::size_t length, ArenaRoomRecord& out) {
  return read_record(bytes, length, out, [](auto& r, auto& w) { walk_room(r, w); });
}
bool read_arena_queue(const std::uint8_t* bytes, std::size_t length, ArenaQueueRecord& out) {
  return read_record(bytes, length, out, [](auto& r, auto& w) { walk_queue(r, w); });
}
bool read_arena_live_duels(const std::uint8_t* bytes, std::size_t length,
                           ArenaLiveDuelsRecord& out) {
  return read_record(bytes, length, out, [](auto& r, auto& w) { walk_duels(r, w); });
}
bool read_arena_hit_event(const std::uint8_t* bytes, std::size_t length, ArenaHitEvent& out) {
  return read_record(bytes, length, out, [](auto& r, auto& w) { walk_hit(r, w); });
}
bool read_arena_fighter_positions(const std::uint8_t* bytes, std::size_t length,
                                  ArenaFighterPositions& out) {
  return read_record(bytes, length, out, [](auto& r, auto& w) { walk_positions(r, w); });
}

// Writes the full record without checking space: out must be non-null and hold at least
// sizeof(ArenaRoomRecord) bytes. The other writers ask the same for their own records.
void write_arena_room(const ArenaRoomRecord& record, std::uint8_t* out) {
  write_record(record, out, [](auto& r, auto& w) { walk_room(r, w); });
}
void write_arena_queue(const ArenaQueueRecord& record, std::uint8_t* out) {
  write_record(record, out, [](auto& r, auto& w) { walk_queue(r, w); });
}
void write_arena_live_duels(const ArenaLiveDuelsRecord& record, std::uint8_t* out) {
  write_record(record, out, [](auto& r, auto& w) { walk_duels(r, w); });
}
void write_arena_hit_event(const ArenaHitEvent& record, std::uint8_t* out) {
  write_record(record, out, [](auto& r, auto& w) { walk_hit(r, w); });
}
void write_arena_fighter_positions(const ArenaFighterPositions& record, std::uint8_t* out) {
  write_record(record, out, [](auto& r, auto& w) { walk_positions(r, w); });
}

// Builds a member whose figure wears nothing. Zeros alone would not do, since a draw id of 0
// differs from the -1 used here for no item.
ArenaMemberRecord empty_arena_member() {
  ArenaMemberRecord member;
  // Each pair is (i16 shown = 0, i16 draw id = -1).
  for (std::size_t i = 0; i < kFigurePairs; ++i) {
    // Each pair takes four bytes, so pair 0 starts at 28 and pair 7 at 56. The bytes are set
    // singly to keep the little-endian order on any machine.
    std::uint8_t* pair = member.appearance + kFigurePairsOffset + 4 * i;
    pair[0] = 0;
    pair[1] = 0;
    pair[2] = 0xFF;
    pair[3] = 0xFF;
  }
  return member;
}

// A default-made room lacks the -1 draw ids, so each member is replaced by an empty one; the other
// fields keep their defaults.
ArenaRoomRecord empty_arena_room() {
  ArenaRoomRecord room;
  for (ArenaMemberRecord& member : room.members) member = empty_arena_member();
  return room;
}
