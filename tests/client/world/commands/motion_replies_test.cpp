// Motion replies fed as bytes: confirmations, rejections and position sets
// against the queue of predicted steps, the correction offset and the input
// hold they leave, and the short forms that are dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

// The pivot is the first tile of the map window. The player starts 20 tiles to the right of it and
// 20 below, so small moves in any direction stay inside the window.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kX = 120;
constexpr int kY = 220;
constexpr std::uint16_t kId = 42;
constexpr std::uint32_t kNow = 50000;

// A message of `size` bytes with little-endian fields.
class Bytes {
 public:
  // All bytes start at zero, so a field that a builder does not write is read as 0.
  explicit Bytes(std::size_t size) : b_(size, 0) {}
  // Writes past the end are dropped without an error. This lets `head` build messages cut off in
  // the middle of a field, which the length tests need.
  Bytes& u8(std::size_t at, std::uint8_t v) {
    if (at < b_.size()) b_[at] = v;
    return *this;
  }
  // Writes the low byte first. The casts keep the low 16 bits, so a negative tile goes out in
  // two's complement: -2 becomes FE FF.
  Bytes& u16(std::size_t at, int v) {
    u8(at, static_cast<std::uint8_t>(v));
    return u8(at + 1, static_cast<std::uint8_t>(v >> 8));
  }
  Bytes& u32(std::size_t at, std::uint32_t v) {
    u16(at, static_cast<int>(v & 0xFFFF));
    return u16(at + 2, static_cast<int>(v >> 16));
  }
  void resize(std::size_t n) { b_.resize(n); }
  const std::uint8_t* data() const { return b_.data(); }
  std::size_t size() const { return b_.size(); }

 private:
  std::vector<std::uint8_t> b_;
};

// Writes the part common to all replies: the message id in bytes 0 to 3 and the kind in 4 and 5.
// The kind decides how the rest is read.
Bytes head(std::size_t size, int kind) {
  Bytes m(size);
  m.u32(0, kMotionReplyId).u16(4, kind);
  return m;
}

// Kind 1001: tile at 6 and 8, direction at 10, stamina cost at 11, hit points at 13, echoed
// counter at 17. Byte 12 is not written. The 21 bytes end with the counter; a map block may
// follow.
Bytes confirm(int x, int y, int direction, int cost, std::int32_t hp, std::uint32_t counter) {
  Bytes m = head(21, 1001);
  m.u16(6, x).u16(8, y).u8(10, static_cast<std::uint8_t>(direction));
  m.u8(11, static_cast<std::uint8_t>(cost)).u32(13, static_cast<std::uint32_t>(hp)).u32(17, counter);
  return m;
}

// Kind 1010: object id at 6, tile at 8 and 10, look at 12, direction at 14. The drawing block
// covers bytes 25 to 92 and the appearance record 93 to 162. The counter at 164 ends the 168
// bytes. Marker values sit on the first and last byte of both blocks, so a copy that is shifted or
// too short shows up.
Bytes reject(int x, int y, std::uint32_t counter, int direction = 6, int look = 1,
             std::uint16_t id = kId) {
  Bytes m = head(168, 1010);
  m.u16(6, id).u16(8, x).u16(10, y).u16(12, look).u8(14, static_cast<std::uint8_t>(direction));
  m.u8(25, 0xAB).u8(25 + 67, 0xCD);           // the drawing block's ends
  m.u8(93, 0x11).u8(93 + 28, 1).u8(162, 0x22);  // the appearance record: game master at 28
  m.u32(164, counter);
  return m;
}

// Kind 1040 carries a tile and the echoed counter but no direction, so the facing has to come from
// the record.
Bytes position_set(int x, int y, std::uint32_t counter) {
  Bytes m = head(14, 1040);
  m.u16(6, x).u16(8, y).u32(10, counter);
  return m;
}

// `sx` and `sy` matter when `rejected` is set: they are the tile the server gave for an earlier
// rejection, against which a later one is compared.
PredictedStep step(std::int32_t counter, bool rejected = false, int sx = 0, int sy = 0) {
  PredictedStep s;
  s.counter = counter;
  s.rejected = rejected ? 1 : 0;
  s.server_x = static_cast<std::int16_t>(sx);
  s.server_y = static_cast<std::int16_t>(sy);
  return s;
}

// Reduces a queue to its counters, so that a single comparison checks both which steps are left
// and their order.
std::vector<std::int32_t> counters(const std::deque<PredictedStep>& q) {
  std::vector<std::int32_t> out;
  for (const PredictedStep& s : q) out.push_back(s.counter);
  return out;
}

class MotionReplyTest : public ::testing::Test {
 protected:
  // The settings, log, sound requests, travel flag and screen layout live in shared objects that
  // outlast a test, so each is put back to a known state before the game is built.
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    TravelManager::instance().travel_in_progress = false;
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    ConfigManager::get().movementLab = ConfigManager::MovementLabSection{};

    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    game.player = &record;
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);

    record.name = "hero";
    record.object_id = kId;
    record.appearance_type = 1;
    record.x = kX;
    record.y = kY;
    record.direction = 3;
    record.hp = 100;
    record.sp = 10;
    // Two pending commands, not ready and a nonzero command time are chosen so that a change is
    // visible. A full correction turns them into 0, ready and 0, while a plain answer just lowers
    // the count to 1.
    record.pending_commands = 2;
    record.ready = 0;
    record.last_command_ms = 123;
    fresh_map();
  }
  // `record` is declared after `game` and is destroyed before it, so the pointer is cleared first.
  // The time source captures this fixture to read `now` and must not outlive it.
  void TearDown() override {
    game.player = nullptr;
    TravelManager::instance().travel_in_progress = false;
    ConfigManager::get().movementLab = ConfigManager::MovementLabSection{};
    qm::shared::set_time_ms_source({});
  }

  // A new window holding only the player on its tile.
  void fresh_map() {
    // Also undoes what an applied rejection leaves behind, since that moves the record and
    // overwrites its drawing and status. It does not touch direction, hit points or the pending
    // count; rows that depend on those set them again.
    record.x = kX;
    record.y = kY;
    record.drawing = empty_drawing_block();
    record.status = {};
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    place(kId, kX, kY, "hero");
  }
  // The assertion ends this helper and not the calling test, because a fatal gtest failure returns
  // from the current function alone.
  void place(std::uint16_t id, int x, int y, const std::string& name) {
    ASSERT_TRUE(game.map_data->update_object(id, x, y, 1, 3, record.drawing.data(),
                                             record.status.data(), name, 0, 0, 0, 0, 0, 0, -1, 0,
                                             false));
  }
  // Dereferences without a check, so the tile has to lie inside the current map window. The
  // reference belongs to the present `map_data` and is dead once that is replaced.
  MapCell& cell(int x, int y) { return *game.map_data->cell_at(x, y); }
  void feed(const Bytes& m) { game.on_motion_reply(m.data(), m.size()); }
  const EventMessageLog::List& lines() const { return EventMessageLog::instance().second(); }
  bool has_line(const std::string& text) const {
    for (const auto& line : lines()) {
      if (line.text == text) return true;
    }
    return false;
  }

  std::int64_t now = kNow;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer record;
  Screen_OnGame* screen = nullptr;
};

// ---------------------------------------------------------------- bad input

TEST_F(MotionReplyTest, FormsTooShortAreDroppedWithOneLogLine) {
  struct ShortCase {
    int kind;
    std::size_t length;
  };
  // The first, second and fourth cases are one byte short of the full 21, 168 and 14. Length 5
  // cuts the kind in half, length 4 has no kind at all, and length 1 does not even hold the id.
  const ShortCase cases[] = {{1001, 20}, {1010, 167}, {1010, 25}, {1040, 13},
                             {1020, 5},  {0, 4},      {1001, 1}};
  // A step is queued so that a dropped reply can be told from a processed one: these messages echo
  // counter 0, which would take the front step away.
  game.predicted_steps.push_back(step(0));
  for (const ShortCase& c : cases) {
    qm::test::LogCapture log;
    Bytes m = head(c.length, c.kind);
    feed(m);
    EXPECT_EQ(log.count_in("network.log", "dropped"), 1u) << c.kind << " " << c.length;
    EXPECT_EQ(game.m_last_motion_reply_ms, 0u);
    EXPECT_EQ(game.predicted_steps.size(), 1u);
    EXPECT_EQ(record.pending_commands, 2);
    EXPECT_EQ(record.x, kX);
  }
  qm::test::LogCapture log;
  // A null pointer is turned away without a log line even though the stated length would be enough
  // for any form.
  game.on_motion_reply(nullptr, 400);
  EXPECT_EQ(log.count_in("network.log", "dropped"), 0u);
  EXPECT_EQ(game.m_last_motion_reply_ms, 0u);
}

TEST_F(MotionReplyTest, ExactLengthsAreRead) {
  Bytes r = reject(kX + 2, kY, 0);
  ASSERT_EQ(r.size(), 168u);
  feed(r);
  EXPECT_EQ(record.x, kX + 2);
  EXPECT_EQ(game.m_last_motion_reply_ms, kNow);

  Bytes p = position_set(kX, kY, 0);
  ASSERT_EQ(p.size(), 14u);
  feed(p);
  EXPECT_EQ(record.x, kX);
}

TEST_F(MotionReplyTest, UnknownKindsOnlyStampTheReplyTime) {
  // The kind is not known, but the message is long enough, so the reply time is set while the
  // count of pending commands stays.
  feed(head(40, 1050));
  EXPECT_EQ(game.m_last_motion_reply_ms, kNow);
  EXPECT_EQ(record.pending_commands, 2);
}

TEST_F(MotionReplyTest, TravelUnderWayIgnoresTheReply) {
  TravelManager::instance().travel_in_progress = true;
  feed(confirm(kX, kY, 0, 0, 50, 0));
  feed(head(6, 1020));
  // The time is stamped before the travel check. The reply's 50 hit points are not taken over, and
  // the second message does not lower the pending count.
  EXPECT_EQ(game.m_last_motion_reply_ms, kNow) << "the watchdog still hears the server";
  EXPECT_EQ(record.hp, 100);
  EXPECT_EQ(record.pending_commands, 2);
}

TEST_F(MotionReplyTest, ReachedThroughTheGameScreensTable) {
  Bytes m = head(6, 1030);
  EXPECT_TRUE(screen->on_game_message(kMotionReplyId, 0, m.data(), m.size()));
  EXPECT_EQ(record.pending_commands, 1);
}

// ---------------------------------------------------------------- confirm

TEST_F(MotionReplyTest, ConfirmMatchesTheQueue) {
  struct QueueCase {
    const char* name;
    std::vector<std::int32_t> queue;
    // `base` separates the counters of the previous map from those of the current one. A reply
    // whose counter lies below it and is not in the queue belongs to the old map.
    std::uint32_t base;
    std::uint32_t echoed;
    std::vector<std::int32_t> left;
    bool applied;
  };
  // A match removes everything up to the echoed counter: with 5, 6, 7 queued, 6 leaves 7. Counter
  // 100 under base 2049 is not found and is ignored, while 1000 is still queued and counts. 2050
  // lies above the base, so it is applied even though its step is gone.
  const QueueCase cases[] = {
      {"counter 0 removes one", {5, 6, 7}, 0, 0, {6, 7}, true},
      {"counter 0 on an empty queue", {}, 0, 0, {}, true},
      {"up to the echoed one", {5, 6, 7}, 0, 6, {7}, true},
      {"zero counters go with them", {0, 5, 0, 7}, 0, 6, {7}, true},
      {"past every entry", {5, 6, 7}, 0, 9, {}, true},
      {"previous map ignored", {2050}, 2049, 100, {2050}, false},
      {"previous map, found, applied", {1000, 2050}, 2049, 1000, {2050}, true},
      {"this map, not found", {2051}, 2049, 2050, {2051}, true},
  };
  for (const QueueCase& c : cases) {
    game.predicted_steps.clear();
    for (std::int32_t n : c.queue) game.predicted_steps.push_back(step(n));
    game.motion_counter_base = c.base;
    record.hp = 100;
    record.pending_commands = 2;
    feed(confirm(kX, kY, 0, 0, 90, c.echoed));
    EXPECT_EQ(counters(game.predicted_steps), c.left) << c.name;
    EXPECT_EQ(record.hp, c.applied ? 90 : 100) << c.name;
    EXPECT_EQ(record.pending_commands, c.applied ? 1 : 2) << c.name;
  }
}

TEST_F(MotionReplyTest, ConfirmTakesStaminaAndReportsHitPoints) {
  feed(confirm(kX, kY, 0, 3, 100 - 1234 + 1234, 0));
  EXPECT_EQ(record.sp, 7);
  EXPECT_TRUE(lines().back().text.empty()) << "unchanged hit points say nothing";

  record.hp = 2000;
  now += 10;
  // 2000 - 766 is 1234, printed with a thousands separator. The cost of 20 is more than the 7
  // stamina left, so the result stops at 0.
  feed(confirm(kX, kY, 0, 20, 766, 0));
  EXPECT_EQ(record.sp, 0) << "not below 0";
  EXPECT_EQ(record.hp, 766);
  EXPECT_TRUE(has_line("- 1,234 HP Decreased."));
  EXPECT_EQ(game.last_damage_ms, kNow + 10);

  feed(confirm(kX, kY, 0, 0, 771, 0));
  EXPECT_TRUE(has_line("+ 5 HP Increased."));
  EXPECT_EQ(game.last_damage_ms, kNow + 10);
  // The count starts at 2 and gets three confirmations, so the last one arrives at 0 and must not
  // take it to -1.
  EXPECT_EQ(record.pending_commands, 0) << "three answers, never below 0";
}

TEST_F(MotionReplyTest, LossCancelsTheLogoutCountdownUnlessSwitching) {
  const char* kCancelled = "Logout count cancels if HP decreases while logout count.";
  screen->logout_countdown = 5;
  // Hit points fall from 100 to 90, which would normally stop the countdown. A pending character
  // switch keeps it running and the message unsent.
  game.character_switch_pending = 1;
  feed(confirm(kX, kY, 0, 0, 90, 0));
  EXPECT_EQ(screen->logout_countdown, 5);
  EXPECT_FALSE(has_line(kCancelled));

  game.character_switch_pending = 0;
  feed(confirm(kX, kY, 0, 0, 95, 0));
  EXPECT_EQ(screen->logout_countdown, 5) << "a gain does not cancel";
  feed(confirm(kX, kY, 0, 0, 80, 0));
  // -1 is the value of a countdown that is not running. It takes the loss from 95 to 80 to get
  // there, as the gain from 90 to 95 just before left it at 5.
  EXPECT_EQ(screen->logout_countdown, -1);
  EXPECT_TRUE(has_line(kCancelled));
}

TEST_F(MotionReplyTest, ConfirmShiftsTheViewAndReadsItsBlock) {
  Bytes m = confirm(kX + 1, kY, 3, 0, 100, 0);
  // Growing the message from 21 to 23 bytes adds two zero bytes, read as an object count of 0. The
  // view block is there but brings no objects.
  m.resize(23);  // an object count of 0
  feed(m);
  // The window moves one tile to the east, from 100 to 101, and the view origin takes the
  // confirmed tile. The player's cell is found by map tile, so it has to survive the shift at
  // 120,220.
  EXPECT_EQ(game.map_data->pivot_x, kPivotX + 1);
  EXPECT_EQ(game.map_data->pivot_y, kPivotY);
  EXPECT_EQ(game.m_view_origin_x, kX + 1);
  EXPECT_EQ(game.m_view_origin_y, kY);
  EXPECT_EQ(cell(kX, kY).object_id, kId) << "the player keeps its tile";
}

TEST_F(MotionReplyTest, ConfirmRelinksThePlayersCell) {
  // Found in another cell: moved into the player's.
  // Placed while the record stood there; the record then moved on.
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(kPivotX, kPivotY);
  record.x = kX - 2;
  record.y = kY + 1;
  place(kId, kX - 2, kY + 1, "hero");
  record.x = kX;
  record.y = kY;
  // A mark that the record does not contain. Finding 9 in the new cell shows that the old cell was
  // moved whole, with its motion, rather than rebuilt.
  cell(kX - 2, kY + 1).motion.offset_x = 9.0f;
  feed(confirm(kX, kY, 0, 0, 100, 0));
  EXPECT_EQ(cell(kX, kY).name, "hero");
  EXPECT_EQ(cell(kX, kY).object_id, kId);
  EXPECT_EQ(cell(kX, kY).motion.offset_x, 9.0f);
  EXPECT_EQ(cell(kX - 2, kY + 1).object_id, 0);
  EXPECT_TRUE(cell(kX - 2, kY + 1).name.empty());

  // Nowhere: rebuilt from the record.
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(kPivotX, kPivotY);
  feed(confirm(kX, kY, 0, 0, 100, 0));
  EXPECT_EQ(cell(kX, kY).name, "hero");
  EXPECT_EQ(cell(kX, kY).object_id, kId);

  // Dead: left alone.
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(kPivotX, kPivotY);
  // The confirmation itself brings the hit points to 0. They are taken over before the cell is
  // looked at, so a player who has just died is not put back on the map.
  feed(confirm(kX, kY, 0, 0, 0, 0));
  EXPECT_TRUE(cell(kX, kY).name.empty());
}

TEST_F(MotionReplyTest, ConfirmWithoutANamedPlayerTouchesNoCell) {
  record.name.clear();
  // This object has an empty name, just like the record now. A search for the player by name would
  // match it and drag it onto the player's tile, so a nameless player must not start that search.
  place(7, kX + 3, kY, "");
  feed(confirm(kX, kY, 0, 0, 100, 0));
  EXPECT_EQ(cell(kX, kY).object_id, kId);
  EXPECT_EQ(cell(kX + 3, kY).object_id, 7);
}

// ---------------------------------------------------------------- reject

TEST_F(MotionReplyTest, RejectMatchesTheQueue) {
  // `applied` moves the player to the server's tile, `answered` counts the reply without moving,
  // and `ignored` does neither. Even an ignored rejection can mark queued steps.
  enum Outcome { applied, answered, ignored };
  struct QueueCase {
    const char* name;
    std::vector<PredictedStep> queue;
    bool stale_suppress;
    std::uint32_t base;
    std::uint32_t echoed;
    int server_x;
    std::vector<std::int32_t> left;
    bool left_rejected;
    Outcome outcome;
  };
  // One tile away counts as near and 31 tiles as far. Distance matters when a nonzero counter
  // finds no step in the queue: near is applied, far is ignored.
  const int kNear = kX + 1;
  const int kFar = kX + 31;
  const QueueCase cases[] = {
      {"0: front fresh, the rest marked", {step(5), step(6)}, false, 0, 0, kNear, {6}, true, applied},
      {"0: front stale, suppressed", {step(5, true, kNear, kY), step(6, true, kNear, kY)}, true, 0, 0, kNear, {6}, true, answered},
      {"0: front stale, not suppressed", {step(5, true, kNear, kY), step(6, true, kNear, kY)}, false, 0, 0, kNear, {6}, true, applied},
      {"0: empty queue", {}, false, 0, 0, kNear, {}, false, applied},
      {"match stale, same tile", {step(5), step(6, true, kNear, kY), step(7)}, true, 0, 6, kNear, {7}, false, answered},
      {"match stale, other tile: queue emptied", {step(5), step(6, true, kX - 1, kY), step(7)}, true, 0, 6, kNear, {}, false, applied},
      {"match fresh: the rest marked", {step(5), step(6), step(7)}, true, 0, 6, kNear, {7}, true, applied},
      {"match stale, suppression off", {step(6, true, kNear, kY), step(7)}, false, 0, 6, kNear, {7}, true, applied},
      {"no match, near", {step(10)}, false, 0, 9, kNear, {10}, true, applied},
      {"no match, far", {step(10), step(11)}, false, 0, 9, kFar, {10, 11}, true, ignored},
      {"match, far", {step(9)}, false, 0, 9, kFar, {}, false, applied},
      {"counter 0, far", {}, false, 0, 0, kFar, {}, false, applied},
      {"previous map", {step(2050)}, false, 2049, 100, kNear, {2050}, false, ignored},
  };
  for (const QueueCase& c : cases) {
    // A rejection is stale when its step was already marked by an earlier one. With suppression on
    // and the same server tile it brings nothing new and is just answered. With another tile the
    // prediction no longer holds, so the whole queue is emptied and the new tile applied.
    game.predicted_steps.assign(c.queue.begin(), c.queue.end());
    ConfigManager::get().movementLab.staleSuppress = c.stale_suppress;
    game.motion_counter_base = c.base;
    record.x = kX;
    record.y = kY;
    record.pending_commands = 2;
    record.ready = 0;
    feed(reject(c.server_x, kY, c.echoed));
    EXPECT_EQ(counters(game.predicted_steps), c.left) << c.name;
    // Marked steps also store the tile of this rejection, the far one included, so that the next
    // reply for them can be recognised as stale.
    for (const PredictedStep& s : game.predicted_steps) {
      EXPECT_EQ(s.rejected, c.left_rejected ? 1 : 0) << c.name;
      if (c.left_rejected) {
        EXPECT_EQ(s.server_x, c.server_x) << c.name;
        EXPECT_EQ(s.server_y, kY) << c.name;
      }
    }
    switch (c.outcome) {
      case applied:
        EXPECT_EQ(record.x, c.server_x) << c.name;
        EXPECT_EQ(record.pending_commands, 0) << c.name;
        EXPECT_EQ(record.ready, 1) << c.name;
        break;
      case answered:
        EXPECT_EQ(record.x, kX) << c.name;
        // One of the two pending commands is answered and the other stays open. An applied
        // rejection clears them all at once and makes the player ready.
        EXPECT_EQ(record.pending_commands, 1) << c.name;
        EXPECT_EQ(record.ready, 0) << c.name;
        break;
      case ignored:
        EXPECT_EQ(record.x, kX) << c.name;
        EXPECT_EQ(record.pending_commands, 2) << c.name;
        break;
    }
    // An applied row has moved the player's cell, so the next row needs a new window with the
    // player on the starting tile.
    fresh_map();
  }
}

TEST_F(MotionReplyTest, RejectsForOthersOrWhileDeadAreIgnored) {
  // The id belongs to another object, so even counter 0, which is otherwise applied at any
  // distance, has no effect.
  feed(reject(kX + 1, kY, 0, 6, 1, kId + 1));
  EXPECT_EQ(record.x, kX);
  // A dead player is not moved by either form of correction; the position set below is turned away
  // just like the rejection.
  record.hp = 0;
  feed(reject(kX + 1, kY, 0));
  EXPECT_EQ(record.x, kX);
  EXPECT_EQ(record.pending_commands, 2);
  feed(position_set(kX + 1, kY, 0));
  EXPECT_EQ(record.x, kX);
}

TEST_F(MotionReplyTest, SlideAndSnapAreLoggedAndPlayed) {
  struct KindCase {
    const char* name;
    int dx;
    int dy;
    int look;
    const char* line;
    int sound;  // 0: none
    std::uint8_t facing;
    std::uint8_t motion;
  };
  // A correction of one tile slides and takes its facing from the delta: 1,-1 gives 2 and -1,0
  // gives 7. Zero or several tiles snap and keep facing 3. The direction 6 in the reply does not
  // reach the cell in these rows. Snapping plays sound 12 for look 1, 13 for look 5 and none for
  // look 7.
  const KindCase cases[] = {
      {"slide north-east", 1, -1, 1,
       "[MOVE-REJECT] predicted=(120,220) -> server=(121,219) delta=(1,-1) cmdcount=2 [slide]", 0, 2, 2},
      {"slide west", -1, 0, 4,
       "[MOVE-REJECT] predicted=(120,220) -> server=(119,220) delta=(-1,0) cmdcount=2 [slide]", 0, 7, 2},
      {"snap two tiles", 2, 0, 1,
       "[MOVE-REJECT] predicted=(120,220) -> server=(122,220) delta=(2,0) cmdcount=2 [snap]", 12, 3, 0},
      {"snap on the same tile", 0, 0, 5,
       "[MOVE-REJECT] predicted=(120,220) -> server=(120,220) delta=(0,0) cmdcount=2 [snap]", 13, 3, 0},
      {"snap, a look without sound", 0, -3, 7,
       "[MOVE-REJECT] predicted=(120,220) -> server=(120,217) delta=(0,-3) cmdcount=2 [snap]", 0, 3, 0},
  };
  for (const KindCase& c : cases) {
    qm::test::LogCapture log;
    AudioManager::instance().clear_sound_requests();
    record.x = kX;
    record.y = kY;
    // The previous row's reply left its direction, look and pending count in the record, so these
    // are set again. The log line prints the count before the correction clears it.
    record.direction = 3;
    record.appearance_type = 1;
    record.pending_commands = 2;
    feed(reject(kX + c.dx, kY + c.dy, 0, 6, c.look));
    EXPECT_EQ(log.count_in("network.log", c.line), 1u) << c.name << "\n" << log.text();
    const auto& sounds = AudioManager::instance().sound_requests();
    if (c.sound == 0) {
      EXPECT_TRUE(sounds.empty()) << c.name;
    } else {
      ASSERT_EQ(sounds.size(), 1u) << c.name;
      EXPECT_EQ(sounds[0].category, 0);
      EXPECT_EQ(sounds[0].sound_id, c.sound);
      EXPECT_EQ(sounds[0].distance, 0);
    }
    const MapCell& at = cell(kX + c.dx, kY + c.dy);
    EXPECT_EQ(at.object_id, kId) << c.name;
    EXPECT_EQ(at.animation.direction, c.facing) << c.name;
    EXPECT_EQ(at.animation.action, c.motion) << c.name;
    fresh_map();
  }
}

TEST_F(MotionReplyTest, RejectTakesTheServersFigureAndResetsTheCommandState) {
  ConfigManager::get().movementLab.inputHoldReplay = true;
  screen->pointing_mode = 3;
  // These fields describe a command still under way. They have to be dropped, or the player would
  // carry on toward 140 from the corrected tile.
  record.action = 2;
  record.dest_x = 140;
  feed(reject(kX + 2, kY - 1, 0, 6, 4));
  EXPECT_EQ(record.x, kX + 2);
  EXPECT_EQ(record.y, kY - 1);
  EXPECT_EQ(record.appearance_type, 4);
  EXPECT_EQ(record.direction, 6);
  EXPECT_EQ(record.drawing[0], 0xAB);
  // Index 67 is the last byte of the 68-byte drawing block, at 25 + 67 = 92 in the message.
  // Likewise status index 69 comes from byte 162.
  EXPECT_EQ(record.drawing[67], 0xCD);
  EXPECT_EQ(record.status[0], 0x11);
  EXPECT_EQ(record.status[69], 0x22);
  // Comes from byte 28 of the appearance record, which the reply sets to 1.
  EXPECT_EQ(record.is_game_master, 1);
  EXPECT_EQ(record.action, 0);
  EXPECT_EQ(record.dest_x, kX + 2);
  EXPECT_EQ(record.dest_y, kY - 1);
  EXPECT_EQ(record.pending_commands, 0);
  EXPECT_EQ(record.ready, 1);
  EXPECT_EQ(record.last_command_ms, 0u);
  EXPECT_EQ(record.correction_pending, 1);
  EXPECT_EQ(screen->pointing_mode, 0);
  // 800 x 600: (x - 12) * 32 - 16, (y - 8) * 32 - 48.
  EXPECT_EQ(game.camera.target_x, (kX + 2 - 12) * 32 - 16);
  EXPECT_EQ(game.camera.target_y, (kY - 1 - 8) * 32 - 48);
  EXPECT_EQ(game.input_hold_until_ms, kNow + 120);
  // The flag is raised while the rejection is being applied and has to be back at 0 afterwards.
  EXPECT_EQ(game.applying_reject, 0);
  EXPECT_EQ(game.camera.error_x, 0.0f) << "only mode 2 leaves an offset";
  EXPECT_EQ(cell(kX + 2, kY - 1).drawing[0], 0xAB);
}

TEST_F(MotionReplyTest, RecoveryModeTwoKeepsTheDrawingWhereItWas) {
  struct OffsetCase {
    const char* name;
    int dx;
    float step_x;
    float step_y;
    float error_x;
    float error_y;
  };
  // errClampPx 80: up to 96 pixels clamp to 80, beyond that nothing.
  const OffsetCase cases[] = {
      {"one tile with a step offset", 1, 5.0f, -3.0f, -27.0f, -3.0f},
      {"two tiles", 2, 0.0f, 0.0f, -64.0f, 0.0f},
      {"three tiles clamp", 3, 0.0f, 0.0f, -80.0f, 0.0f},
      {"three tiles, step keeps in margin", 3, 4.0f, 0.0f, -80.0f, 0.0f},
      {"past the margin: dropped", 3, -4.0f, 0.0f, 0.0f, 0.0f},
      {"west, scaled on both axes", -3, 0.0f, 40.0f, 80.0f, 100.0f / 3.0f},
  };
  // In mode 2 the player jumps to the new tile at once and the camera error makes up for the jump.
  // It is the running step's offset minus 32 pixels per tile: 5 - 32 is -27. Going three tiles
  // west with 40 down gives 96,40, and scaling by 80 / 96 makes it 80 and 33.3, which keeps the
  // direction.
  ConfigManager::get().movementLab.rejectRecoveryMode = 2;
  for (const OffsetCase& c : cases) {
    // New offsets are added to the present error, so what the previous row left has to be cleared.
    game.camera.error_x = 0.0f;
    game.camera.error_y = 0.0f;
    record.x = kX;
    record.y = kY;
    MapCell& own = cell(kX, kY);
    // Gives the player's cell a step in progress. After the reply the cell's own motion is
    // inactive and at 0, because its offset now lives in the camera error and would otherwise be
    // counted twice.
    own.motion.active = 1;
    own.motion.offset_x = c.step_x;
    own.motion.offset_y = c.step_y;
    now += 5;
    // Here the cell takes direction 8 from the reply, whereas a plain slide or snap works out its
    // facing without it.
    feed(reject(kX + c.dx, kY, 0, 8));
    EXPECT_FLOAT_EQ(game.camera.error_x, c.error_x) << c.name;
    EXPECT_FLOAT_EQ(game.camera.error_y, c.error_y) << c.name;
    EXPECT_EQ(game.camera.error_ms, static_cast<std::uint32_t>(now)) << c.name;
    const MapCell& moved = cell(kX + c.dx, kY);
    EXPECT_EQ(moved.object_id, kId) << c.name;
    EXPECT_EQ(moved.animation.direction, 8) << "the reply's facing: " << c.name;
    EXPECT_EQ(moved.animation.action, 0) << c.name;
    EXPECT_EQ(moved.motion.active, 0) << c.name;
    EXPECT_EQ(moved.motion.offset_x, 0.0f) << c.name;
    fresh_map();
  }
}

// ---------------------------------------------------------------- position set, answers

TEST_F(MotionReplyTest, PositionSetPlacesWithoutSoundOrLog) {
  qm::test::LogCapture log;
  ConfigManager::get().movementLab.inputHoldReplay = true;
  // The reply echoes 3, so that step goes. Step 4 was predicted from a position that no longer
  // holds, so it stays but is marked with the server's tile.
  game.predicted_steps.push_back(step(3));
  game.predicted_steps.push_back(step(4));
  feed(position_set(kX + 5, kY + 5, 3));
  EXPECT_EQ(record.x, kX + 5);
  EXPECT_EQ(record.y, kY + 5);
  EXPECT_EQ(record.direction, 3);
  EXPECT_EQ(record.pending_commands, 0);
  EXPECT_EQ(record.ready, 1);
  EXPECT_EQ(record.correction_pending, 1);
  EXPECT_EQ(counters(game.predicted_steps), std::vector<std::int32_t>{4});
  EXPECT_EQ(game.predicted_steps.front().rejected, 1);
  EXPECT_EQ(game.predicted_steps.front().server_x, kX + 5);
  const MapCell& at = cell(kX + 5, kY + 5);
  EXPECT_EQ(at.object_id, kId);
  EXPECT_EQ(at.animation.direction, 3);
  EXPECT_EQ(at.animation.action, 0);
  // (125 - 12) * 32 - 16 is 3600: the camera is aimed at the new tile directly.
  EXPECT_EQ(game.camera.target_x, (kX + 5 - 12) * 32 - 16);
  EXPECT_EQ(game.input_hold_until_ms, kNow + 120);
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
  EXPECT_EQ(log.count_in("network.log", "[MOVE-REJECT]"), 0u);
}

TEST_F(MotionReplyTest, OtherAnswersOnlyCount) {
  // Each kind is fed twice from a count of 1. The first brings it to 0 and the second has to leave
  // it there.
  for (int kind : {1020, 1030}) {
    record.pending_commands = 1;
    feed(head(6, kind));
    EXPECT_EQ(record.pending_commands, 0) << kind;
    feed(head(6, kind));
    EXPECT_EQ(record.pending_commands, 0) << kind;
  }
  EXPECT_EQ(record.ready, 0) << "ready comes back with the frame update";
}

// ---------------------------------------------------------------- small operations

TEST_F(MotionReplyTest, CorrectionOffsetAddsThenClampsOrDrops) {
  struct ClampCase {
    float start_x, start_y, add_x, add_y;
    int clamp;
    float x, y;
  };
  // The sum is scaled as a whole: 70 + 20 and 10 give 90,10, which becomes 80 and 8.9. A sum of
  // exactly 80 stays, 96 is still cut to 80, and 96.5 is dropped to 0. A clamp of 0 leaves no
  // offset at all.
  const ClampCase cases[] = {
      {0, 0, 30, -20, 80, 30, -20},
      {70, 0, 10, 5, 80, 80, 5},
      {70, 0, 20, 10, 80, 80, 80.0f * 10 / 90},
      {0, 0, 0, -96, 80, 0, -80},
      {0, 0, 0, -96.5f, 80, 0, 0},
      {10, 10, -10, -10, 80, 0, 0},
      {0, 0, 20, 0, 0, 0, 0},
  };
  for (const ClampCase& c : cases) {
    ConfigManager::get().movementLab.errClampPx = c.clamp;
    game.camera.error_x = c.start_x;
    game.camera.error_y = c.start_y;
    // Moving the clock for every row shows that the time is stamped each time, also when the
    // offset is dropped.
    now += 1;
    game.add_correction_offset(c.add_x, c.add_y);
    EXPECT_FLOAT_EQ(game.camera.error_x, c.x) << c.add_x << "," << c.add_y;
    EXPECT_FLOAT_EQ(game.camera.error_y, c.y) << c.add_x << "," << c.add_y;
    EXPECT_EQ(game.camera.error_ms, static_cast<std::uint32_t>(now));
  }
}

TEST_F(MotionReplyTest, InputHoldOnlyWithItsSetting) {
  // 7 is a value that arming would not produce, so finding it again shows that the field was not
  // written. With the setting on it becomes 50000 + 120.
  game.input_hold_until_ms = 7;
  game.arm_input_hold();
  EXPECT_EQ(game.input_hold_until_ms, 7u);
  ConfigManager::get().movementLab.inputHoldReplay = true;
  game.arm_input_hold();
  EXPECT_EQ(game.input_hold_until_ms, kNow + 120);
}

TEST_F(MotionReplyTest, CellMotionOnlyOfThePlayersOwnCell) {
  // Compares addresses: the result points into the map cell itself and is not a copy, so it is
  // valid no longer than the current `map_data`.
  EXPECT_EQ(game.local_player_cell_motion(kX, kY), &cell(kX, kY).motion);
  place(7, kX + 1, kY, "other");
  EXPECT_EQ(game.local_player_cell_motion(kX + 1, kY), nullptr);
  // One tile left of the pivot and 81 to its right both lie outside the window. The result is
  // null, as it is for another object's cell or without a player, so callers have to test it.
  EXPECT_EQ(game.local_player_cell_motion(kPivotX - 1, kY), nullptr);
  EXPECT_EQ(game.local_player_cell_motion(kPivotX + 81, kY), nullptr);
  game.player = nullptr;
  EXPECT_EQ(game.local_player_cell_motion(kX, kY), nullptr);
  game.player = &record;
}

}  // namespace
