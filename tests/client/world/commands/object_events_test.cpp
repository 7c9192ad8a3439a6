// The object event message from byte fixtures: its full and short forms,
// what they leave on the map and in the side tables, the local refresh, the
// damage numbers, cast names and the clean-up after a death.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_records.h"
#include "client/effects/character/mount_summon_fx.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/ui/enter_game_veil.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Message code at offset 0 of each built message, stored little-endian by put32. The last test
// also hands it to the screen separately as the routing code.
constexpr std::uint32_t kObjectEvent = 0x0FA314D7;
// Added to the object id to mark the short form. The sum still fits the 16-bit id field: 12003 +
// 30000 = 42003. Full forms carry the plain id, and the side tables are checked under the plain id
// in both cases.
constexpr std::uint16_t kShort = 30000;
// Map pivot set in SetUp. The tests keep their objects a little beyond it on both axes, for
// example (110, 210), so that cell_at has a cell for them.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr std::uint16_t kSelf = 7;

// Writes the low byte first, so 42003 (0xA413) becomes 13 A4. Higher bits are dropped by the
// casts, and at + 1 must lie inside the buffer because nothing checks it.
void put16(Bytes& m, std::size_t at, int v) {
  m[at] = static_cast<std::uint8_t>(v);
  m[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Masks each half before put16, so a negative value keeps its two's complement bytes. Low half
// first, which makes the whole field little-endian.
void put32(Bytes& m, std::size_t at, std::int32_t v) {
  put16(m, at, v & 0xFFFF);
  put16(m, at + 2, (v >> 16) & 0xFFFF);
}

// The buffer starts zeroed, so a field the builder does not set reads as 0. The size must be at
// least 8 to hold the code, event and id.
Bytes head(std::size_t size, int event, int id) {
  Bytes m(size, 0);
  put32(m, 0, static_cast<std::int32_t>(kObjectEvent));
  put16(m, 4, event);
  put16(m, 6, id);
  return m;
}

// Values for player_full; the defaults let a test name only the fields it cares about. The two
// arrays have exactly the widths of their fields in the message, so they are copied whole.
struct PlayerForm {
  int event = 0;
  int id = 0;
  int x = 0;
  int y = 0;
  int look = 1;
  int direction = 3;
  std::string name;
  std::array<std::uint8_t, 68> drawing{};
  std::array<std::uint8_t, 70> appearance{};
  std::uint8_t extra = 0;
};

// The fields leave no gap: 15 bytes of head, position, look and direction, 11 of name, 68 of
// drawing, 70 of appearance and 1 extra, which gives 165.
Bytes player_full(const PlayerForm& f) {
  Bytes m = head(165, f.event, f.id);
  put16(m, 8, f.x);
  put16(m, 10, f.y);
  put16(m, 12, f.look);
  m[14] = static_cast<std::uint8_t>(f.direction);
  // The copy takes at most 11 bytes and adds no terminator. A shorter name is padded by the zeroes
  // from head; one of exactly 11 runs straight into the drawing bytes at 26.
  std::memcpy(m.data() + 15, f.name.data(), std::min<std::size_t>(f.name.size(), 11));
  std::memcpy(m.data() + 26, f.drawing.data(), 68);
  std::memcpy(m.data() + 94, f.appearance.data(), 70);
  m[164] = f.extra;
  return m;
}

// Builds the 42-byte NPC record, which holds a type number where the player form holds a look. The
// name field here takes 5 bytes, so a longer name is cut.
Bytes npc_full(int event, int id, int x, int y, int npc_type, const std::string& name,
               std::uint8_t status, std::uint8_t colour_a = 0, std::uint8_t byte17 = 0) {
  Bytes m = head(42, event, id);
  put16(m, 8, x);
  put16(m, 10, y);
  put16(m, 12, npc_type);
  m[14] = 5;
  std::memcpy(m.data() + 15, name.data(), std::min<std::size_t>(name.size(), 5));
  // Index 5 counted from offset 22, the counterpart of appearance[5] in the player form: both end
  // up in damage_colour_a. The byte at 39 is index 17 from the same start.
  m[22 + 5] = colour_a;
  m[39] = byte17;
  m[41] = status;
  return m;
}

// Events 4, 6, 7: amount and the packed value b | critical << 7 | e << 8 | f << 9.
Bytes short_amount(int event, int id, std::int32_t amount, int b, bool critical, bool e = false,
                   bool f = false) {
  // The id gets the short-form offset here, so callers pass the plain object id.
  Bytes m = head(15, event, id + kShort);
  m[8] = 2;
  put32(m, 9, amount);
  // With b = 3, critical and e set, this packs 3 + 0x80 + 0x100 = 0x183. Keep b below 128, or it
  // runs into the critical bit.
  put16(m, 13, b | (critical ? 0x80 : 0) | (e ? 0x100 : 0) | (f ? 0x200 : 0));
  return m;
}

// The same layout as short_amount up to offset 14, then the place of death, which makes it 19
// bytes instead of 15.
Bytes short_death(int id, std::int32_t damage, bool critical, int x, int y) {
  Bytes m = head(19, 10, id + kShort);
  m[8] = 4;
  put32(m, 9, damage);
  put16(m, 13, critical ? 0x80 : 0);
  put16(m, 15, x);
  put16(m, 17, y);
  return m;
}

// Runs each test against a real game object and game screen, with a clock the test moves by hand.
// Messages go in through send; cell, texts_of, hits_of and event_line read back what they left
// behind.
class ObjectEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads the member on each call, so assigning now moves the game's clock at once.
    // It captures this, which is why TearDown has to replace it.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      // Ownership goes out with the returned pointer; screen is only a view of the object and must
      // not be deleted or used once the mode has been reset.
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    // Created and given its pivot before any test sends a message, since both the messages and the
    // cell helper work on this map.
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    game.map_data->frame_ms = static_cast<std::uint32_t>(now);
    // Type 12 is the one NPC type the fixture sets up. Its sprite type 40 is the look expected in
    // the cell, and type 13 is left alone for the case without an entry.
    game.npc_types[12].present = 1;
    game.npc_types[12].sprite_type = 40;
    CPlayer& me = *game.player;
    me.name = "Hero";
    // The handler tells the local player's events by this id and name, so a form meant for the
    // local player has to carry both.
    me.object_id = kSelf;
    me.appearance_type = 1;
    me.x = 130;
    me.y = 230;
    // The log is shared by the whole process. A line left by an earlier test could otherwise
    // satisfy event_line.
    EventMessageLog::instance().clear();
  }
  void TearDown() override {
    // Reset runs while the test clock is still installed; the clock's capture of this is dropped
    // after it, before the fixture is destroyed.
    GameModeManager::instance().reset();
    qm::shared::set_time_ms_source({});
  }

  void send(const Bytes& m) { game.on_object_event(m.data(), m.size()); }
  // Dereferences the lookup without a check, so use it only with coordinates that lie on the map
  // around the pivot.
  MapCell& cell(int x, int y) { return *game.map_data->cell_at(x, y); }
  FloatingTextList& texts() { return screen->floating_texts(); }
  // The used slots of one owner, in slot order.
  std::vector<const FloatingText*> texts_of(int owner) {
    std::vector<const FloatingText*> out;
    // Slot 0 is left out of the scan. It is not a usable slot: the death test takes a 0 from
    // add_status_text as a failed add.
    for (int i = 1; i < kFloatingTextSlots; ++i) {
      if (texts().is_owned_by(i, owner)) out.push_back(texts().get_slot(i));
    }
    return out;
  }
  // The shown hits of one owner, newest first.
  std::vector<const DamageEntry*> hits_of(int owner) {
    std::vector<const DamageEntry*> out;
    // An owner without a stack gives an empty result. The returned pointers refer to entries
    // inside the stack, so read them before the next message or clear changes it.
    if (const DamageStack* stack = texts().damage_stack(owner)) {
      for (const DamageEntry& e : stack->entries) {
        if (e.active != 0) out.push_back(&e);
      }
    }
    return out;
  }
  bool event_line(const std::string& text) {
    // Looks through both lists of the log, because a test cares that a line was posted and not
    // where. The text must match exactly.
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  // Puts the local player in its cell as the map entry does.
  void place_self() {
    CPlayer& me = *game.player;
    // A failed assertion in a helper only leaves the helper; the calling test would carry on and
    // fail at its own checks.
    ASSERT_TRUE(game.map_data->update_object(me.object_id, me.x, me.y, 1, 3, me.drawing.data(),
                                             me.status.data(), me.name, 0, 0, 0, 0, 0, 0, -1, 0,
                                             true));
  }

  // Members are built in this order and destroyed in reverse, so the settings home and the fresh
  // statics exist before the game and outlast it.
  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::int64_t now = 5000;
};

TEST_F(ObjectEvents, FullFormsPlaceObjectsAndFillTheSideTables) {
  PlayerForm p;
  p.id = 42;
  p.x = 110;
  p.y = 210;
  p.look = 2;
  p.name = "Ana";
  p.appearance[5] = 3;
  p.appearance[6] = 4;
  // Seeded by hand so that the removal shows; without it a count of 0 would prove nothing.
  game.npc_status[42] = 9;
  send(player_full(p));
  EXPECT_EQ(cell(110, 210).object_id, 42);
  EXPECT_EQ(cell(110, 210).object_type, 2);
  EXPECT_EQ(cell(110, 210).name, "Ana");
  // Uses count because operator[] would insert the id it is asked about.
  EXPECT_EQ(game.npc_status.count(42), 0u) << "a full player form removes the id";
  EXPECT_EQ(game.damage_colour_a[42], 3);
  EXPECT_EQ(game.damage_colour_b[42], 4);
  // A player form must not touch the NPC time stamp. The clock already stands at 5000, so a wrong
  // write would show.
  EXPECT_EQ(game.last_npc_event_ms, 0u);

  // Moves the clock off its starting value, so the stamp checked below can only come from the NPC
  // form.
  now = 6000;
  send(npc_full(0, 12001, 112, 212, 12, "Orcus", 77, 8));
  const MapCell& npc = cell(112, 212);
  EXPECT_EQ(npc.object_id, 12001);
  EXPECT_EQ(npc.object_type, 40) << "the NPC table gives the look";
  EXPECT_EQ(npc.npc_type, 12);
  EXPECT_EQ(npc.name, "Orcus");
  EXPECT_EQ(game.npc_status[12001], 77);
  EXPECT_EQ(game.damage_colour_a[12001], 8);
  EXPECT_EQ(game.last_npc_event_ms, 6000u);

  // An NPC type without a valid table entry has no look.
  send(npc_full(0, 12002, 114, 214, 13, "Gob", 0));
  EXPECT_EQ(cell(114, 214).object_type, 0);
}

TEST_F(ObjectEvents, AnElevenCharacterNameIsReadWhole) {
  PlayerForm p;
  p.id = 43;
  p.x = 111;
  p.y = 211;
  p.name = "Abcdefghijk";
  // This byte lands at offset 26, right behind the name at 15 to 25. Reading up to a zero byte
  // would return "AbcdefghijkZ".
  p.drawing[0] = 'Z';  // the byte after the name field is not a terminator
  send(player_full(p));
  EXPECT_EQ(cell(111, 211).name, "Abcdefghijk");
}

// Covers each form the handler measures, with lengths from 8 bytes for the bare head to 165 for
// the full player. One byte less must be refused, leave one log line and change nothing.
TEST_F(ObjectEvents, AMessageTooShortForItsFormIsDroppedWithOneLine) {
  struct Case {
    const char* form;
    Bytes whole;
  };
  PlayerForm p;
  p.id = 44;
  p.x = 115;
  p.y = 215;
  p.name = "Bo";
  const std::vector<Case> cases = {
      {"full player", player_full(p)},
      {"full npc", npc_full(0, 12003, 116, 216, 12, "Rat", 5)},
      {"short step", head(9, 1, 12003 + kShort)},
      {"short attack", head(15, 3, 12003 + kShort)},
      {"short damage", short_amount(6, 12003, 20, 0, false)},
      {"short death", short_death(12003, 0, false, 116, 216)},
      {"head", head(8, 99, 12003 + kShort)},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of 1 belongs to this message alone.
    qm::test::LogCapture log;
    Bytes cut(c.whole.begin(), c.whole.end() - 1);
    game.on_object_event(cut.data(), cut.size());
    EXPECT_EQ(log.count_in("network.log", "[OBJ-EVENT]"), 1u) << c.form << log.text();
  }
  // Every shorter prefix, each in a buffer exactly that long, is refused too.
  for (const Case& c : cases) {
    // Stops at two bytes short, since one byte short was the loop above. At n = 0 the vector is
    // empty and its data() may be null.
    for (std::size_t n = 0; n + 1 < c.whole.size(); ++n) {
      const Bytes cut(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(n));
      game.on_object_event(cut.data(), cut.size());
    }
  }
  EXPECT_EQ(cell(115, 215).object_id, 0) << "the cut player form placed nothing";
  EXPECT_EQ(cell(116, 216).object_id, 0);
  EXPECT_TRUE(texts_of(12003).empty());
  EXPECT_TRUE(hits_of(12003).empty());
  // The length alone would pass for any form, so the null pointer has to be caught by itself. The
  // test only needs the call to return.
  game.on_object_event(nullptr, 200);
  // Whole forms go through.
  send(cases[0].whole);
  EXPECT_EQ(cell(115, 215).name, "Bo");
}

// The amounts sit on both sides of the limits 50, 200 and 500. The critical bit counts only from
// 300 up: 299 with the bit shows as a plain hit, 300 with it as a heavy one.
TEST_F(ObjectEvents, DamageSizeClassesAndCriticals) {
  send(npc_full(0, 12010, 120, 220, 12, "Ogre", 0));
  struct Case {
    std::int32_t damage;
    bool critical_bit;
    int size_class;
    bool critical;
  };
  const Case cases[] = {
      {1, false, 0, false},   {49, false, 0, false},  {50, false, 1, false},
      {199, false, 1, false}, {200, false, 2, false}, {499, false, 2, false},
      {500, false, 3, false}, {299, true, 2, false},  {300, true, 2, true},
      {700, true, 3, true},   {700, false, 3, false},
  };
  for (const Case& c : cases) {
    // Hits of one owner stack up, so the list is emptied to keep the expected size at 1 for each
    // case.
    texts().clear();
    send(short_amount(6, 12010, c.damage, 3, c.critical_bit, true));
    const auto shown = hits_of(12010);
    ASSERT_EQ(shown.size(), 1u) << c.damage;
    EXPECT_TRUE(texts_of(12010).empty()) << "hits stack apart from the slot texts";
    EXPECT_EQ(shown[0]->amount, c.damage);
    // The list keeps the caller's size class only for the marker words; a
    // number's font follows its amount.
    EXPECT_EQ(shown[0]->severity, c.damage >= 500 ? 2 : 0) << c.damage;
    EXPECT_EQ(shown[0]->heavy != 0, c.critical) << c.damage;
    EXPECT_EQ(shown[0]->magic, 1) << "flag e";
  }
  // The NPC's full form set this to 0, so the 3 can only have come from the damage messages.
  EXPECT_EQ(game.npc_status[12010], 3) << "value b of a damage event";
}

TEST_F(ObjectEvents, DamageCarriesTheColourBytesOfTheLastFullRecord) {
  send(npc_full(0, 12011, 121, 221, 12, "Imp", 0, 6));
  // A short message has no colour field. The 6 comes from damage_colour_a, filled by the full form
  // just before.
  send(short_amount(6, 12011, 60, 0, false));
  ASSERT_EQ(hits_of(12011).size(), 1u);
  EXPECT_EQ(hits_of(12011)[0]->marker_a, 6);
  EXPECT_EQ(hits_of(12011)[0]->style, kDamageMarker);
  // The cell's action takes the number of the event that was sent, here 6.
  EXPECT_EQ(cell(121, 221).animation.action, 6) << "a damage event reaches the map";
}

TEST_F(ObjectEvents, ADamageEventWithFlagFStaysOffTheMap) {
  send(npc_full(0, 12012, 122, 222, 12, "Imp", 0));
  // The last argument sets bit 0x200 of the packed value; e stays clear, so only f can make the
  // difference.
  send(short_amount(6, 12012, 60, 0, false, false, true));
  EXPECT_NE(cell(122, 222).animation.action, 6);
  EXPECT_EQ(hits_of(12012).size(), 1u) << "the number still shows";
}

TEST_F(ObjectEvents, TheLocalPlayerHitEndsPointing) {
  place_self();
  screen->pointing_mode = 1;
  screen->pointing_action = 120;
  // Any hit on the local player without a colour byte drops the aim: the mode goes to 0 and the
  // action to -1.
  send(short_amount(6, kSelf, 10, 0, false));
  EXPECT_EQ(screen->pointing_mode, 0);
  EXPECT_EQ(screen->pointing_action, -1);

  // With a damage colour byte set the aim stays.
  game.player->status[5] = 1;
  // The first hit cleared both fields, so they are set again before the second one.
  screen->pointing_mode = 1;
  screen->pointing_action = 120;
  send(short_amount(6, kSelf, 10, 0, false));
  EXPECT_EQ(screen->pointing_mode, 1);
  ASSERT_FALSE(hits_of(kSelf).empty());
  // The list is newest first, so index 0 is the second hit even while the first is still shown.
  // Its colour is read from the player's status, not from the side table.
  EXPECT_EQ(hits_of(kSelf)[0]->marker_a, 1) << "the player's own colour bytes";
}

TEST_F(ObjectEvents, ALocalRefreshWhileWalkingChangesOnlyTheLook) {
  place_self();
  CPlayer& me = *game.player;
  // A nonzero action makes the player count as moving. The refresh then names a cell one step
  // ahead, and following it would tear the map object away from the walk in progress.
  me.action = 1;
  PlayerForm p;
  p.event = 100;
  p.id = kSelf;
  p.x = me.x + 1;
  p.y = me.y;
  p.look = 1;
  p.name = "Hero";
  p.drawing[0] = 9;
  // Appearance byte 28 feeds is_game_master, checked below, so the refresh also updates the player
  // record while walking.
  p.appearance[28] = 1;
  send(player_full(p));
  EXPECT_EQ(cell(me.x, me.y).object_id, kSelf) << "the map object did not move";
  EXPECT_EQ(cell(me.x, me.y).drawing[0], 9) << "only its look changed";
  EXPECT_EQ(cell(me.x + 1, me.y).object_id, 0);
  EXPECT_EQ(me.drawing[0], 9);
  EXPECT_EQ(me.is_game_master, 1);

  // Standing still, the refresh goes through the map.
  me.action = 0;
  // Standing still, the message's own position is used, so it has to name the player's cell again.
  p.x = me.x;
  p.drawing[0] = 11;
  send(player_full(p));
  EXPECT_EQ(cell(me.x, me.y).drawing[0], 11);
  EXPECT_EQ(cell(me.x, me.y).object_id, kSelf);
}

// Server bytes through the game's message entry: only the appearance
// refresh (event 100) changing a mount already seen starts its reveal, for
// the local player as for others; other events record the mount only.
TEST_F(ObjectEvents, ARefreshChangingTheMountStartsItsRevealOtherEventsRecordIt) {
  // The veil, the reveals and the remembered mounts are global. A mount left from another test
  // would make the first step count as already seen.
  enter_game_veil() = EnterGameVeil{};
  MountSummonFx::clear();
  clear_object_mounts();
  place_self();
  // Goes through the general message entry instead of send; note that this one takes the size
  // before the data.
  const auto deliver = [this](const PlayerForm& f) {
    const Bytes m = player_full(f);
    game.on_game_message(m.size(), m.data());
  };
  struct Step {
    const char* what;
    int event;
    int id;
    std::uint8_t mount;
    bool reveals;
  };
  constexpr int kOther = 20;
  // The steps build on each other and must keep their order. Mount 3 is recorded at first sight, 4
  // by the move, and 9 by the refresh is the first to start a reveal. Repeating 9 expects that
  // reveal still running 100 ms later, and mount 0 ends it.
  const Step steps[] = {
      {"another rider first seen mounted", 0, kOther, 3, false},
      {"their mount changed by a move", 1, kOther, 4, false},
      {"their mount changed by the refresh", 100, kOther, 9, true},
      {"the same mount refreshed again", 100, kOther, 9, true},
      {"off the mount", 100, kOther, 0, false},
      {"the local player mounts through the refresh", 100, kSelf, 3, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    PlayerForm p;
    p.event = s.event;
    p.id = s.id;
    p.name = s.id == kSelf ? "Hero" : "Rider";
    p.x = s.id == kSelf ? game.player->x : 135;
    p.y = s.id == kSelf ? game.player->y : 232;
    // Drawing byte 26 carries the mount, with 0 for none.
    p.drawing[26] = s.mount;
    deliver(p);
    EXPECT_EQ(object_mount(static_cast<std::uint16_t>(s.id)).mount, s.mount);
    const float progress = MountSummonFx::progress(static_cast<std::uint16_t>(s.id));
    if (s.reveals) {
      // Progress is negative when no reveal is running, so 0 already counts as started.
      EXPECT_GE(progress, 0.0f);
    } else {
      EXPECT_LT(progress, 0.0f);
    }
    now += 100;
  }
  EXPECT_EQ(game.player->mount(), 3);
  // Cleared again at the end because this state outlives the fixture's game.
  MountSummonFx::clear();
  clear_object_mounts();
}

TEST_F(ObjectEvents, ModeLinesFollowTheAttackModeByte) {
  place_self();
  CPlayer& me = *game.player;
  PlayerForm p;
  p.event = 100;
  p.id = kSelf;
  p.x = me.x;
  p.y = me.y;
  p.name = "Hero";
  // Drawing byte 4 is the attack mode. A line is posted only when it differs from the player's
  // current attack_mode, so the second identical message stays silent.
  p.drawing[4] = 1;
  send(player_full(p));
  EXPECT_TRUE(event_line("Converted to attack mode."));
  EXPECT_EQ(me.attack_mode, 1);
  EventMessageLog::instance().clear();
  send(player_full(p));
  EXPECT_FALSE(event_line("Converted to attack mode.")) << "no change, no line";
  p.drawing[4] = 0;
  send(player_full(p));
  EXPECT_TRUE(event_line("Converted to peace mode."));
  EXPECT_EQ(me.attack_mode, 0);

  // A refresh for another name is an ordinary update.
  EventMessageLog::instance().clear();
  PlayerForm other = p;
  other.id = 45;
  other.name = "Cid";
  other.x = 118;
  other.y = 218;
  other.event = 0;
  // Placed first with mode 0, so that the refresh below really changes 0 to 1 and only the foreign
  // name and id keep the line away.
  send(player_full(other));
  other.event = 100;
  other.drawing[4] = 1;
  send(player_full(other));
  EXPECT_FALSE(event_line("Converted to attack mode."));
}

TEST_F(ObjectEvents, ADeathClearsTheLockButKeepsItsId) {
  send(npc_full(0, 12020, 124, 224, 12, "Wolf", 4));
  // One slot text and one stacked hit are put up first, because the two are kept apart and the
  // death has to remove both.
  ASSERT_NE(texts().add_status_text(1, "Howl!", 1, 12020, game.map_data.get()), 0);
  texts().show_damage(30, false, 1, 12020, game.map_data.get(), 0, 0, 0, false, false, false);
  ASSERT_FALSE(hits_of(12020).empty());
  game.lock_id = 12020;
  game.lock_x = 124;
  game.lock_y = 224;
  // Marked as well as locked, to show the difference: the party mark is reset to 0, while the lock
  // loses its position and keeps its id.
  game.party_marked_id = 12020;
  send(short_death(12020, 0, false, 124, 224));
  EXPECT_EQ(game.lock_x, -1);
  EXPECT_EQ(game.lock_y, -1);
  EXPECT_EQ(game.lock_id, 12020);
  EXPECT_EQ(game.party_marked_id, 0);
  EXPECT_TRUE(texts_of(12020).empty()) << "no damage: texts gone, none added";
  EXPECT_TRUE(hits_of(12020).empty()) << "the earlier hits go with the death";
  EXPECT_EQ(game.npc_status[12020], 0);
  EXPECT_EQ(cell(124, 224).animation.action, 10);

  send(npc_full(0, 12021, 125, 225, 12, "Wolf", 0));
  // A second NPC dies with damage. Its single entry carries the amount 520 and the word instead of
  // a number; severity 2 follows from 520 being at least 500.
  send(short_death(12021, 520, true, 125, 225));
  const auto shown = hits_of(12021);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "Dead!");
  EXPECT_EQ(shown[0]->style, kDamageDead);
  EXPECT_EQ(shown[0]->severity, 2);
  EXPECT_EQ(shown[0]->amount, 520);
  EXPECT_EQ(shown[0]->heavy, 1);
}

TEST_F(ObjectEvents, CastsShowTheSpellNameAndStartTheAura) {
  // For a cast the amount field holds the spell number, which indexes this table. Number 20 has a
  // name here, and 77 is used below as one without an entry.
  game.magic_table[20] = std::make_unique<CMagic>();
  game.magic_table[20]->name = "Bolt";
  send(npc_full(0, 12030, 126, 226, 12, "Mage", 0));
  send(short_amount(4, 12030, 20, 0, false));
  auto shown = texts_of(12030);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "Bolt!");
  // Kind 1 is the style for casters outside the player's side; a party mark or the local player
  // itself gives 2.
  EXPECT_EQ(shown[0]->status_kind, 1);
  // Only a burst-enabling spell opens an aura entry for the caster.
  auto& auras = qm::shared::effects::HeroAura::states();
  EXPECT_EQ(auras.count("Mage"), 0u);
  // Spell 50 has no table entry in this test, so the aura cannot depend on a name being shown. The
  // entry is keyed by the caster's name, not by its id.
  send(short_amount(4, 12030, 50, 0, false));
  ASSERT_EQ(auras.count("Mage"), 1u);
  EXPECT_EQ(auras.at("Mage").pending, 1);

  // A party mark in the cell makes it the player's side; the old text goes.
  cell(126, 226).appearance[17] = 1;
  send(short_amount(4, 12030, 20, 0, false));
  shown = texts_of(12030);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->status_kind, 2);

  place_self();
  send(short_amount(4, kSelf, 20, 0, false));
  ASSERT_EQ(texts_of(kSelf).size(), 1u);
  EXPECT_EQ(texts_of(kSelf)[0]->status_kind, 2);
  // An unknown spell starts the aura but shows no name.
  send(short_amount(4, 12030, 77, 0, false));
  EXPECT_TRUE(texts_of(12030).empty());
  EXPECT_EQ(auras.at("Mage").pending, 0);
}

TEST_F(ObjectEvents, TheLocalPlayersSkillEventsPostTheSpellName) {
  game.magic_table[5] = std::make_unique<CMagic>();
  game.magic_table[5]->name = "Heal";
  place_self();
  Bytes m = head(15, 3, kSelf + kShort);
  m[8] = 3;
  // The spell number sits at offset 11 in a skill event, in the upper half of the 32-bit field
  // that short_amount fills at 9. The line shows the bare name, without the exclamation mark of a
  // cast text.
  put16(m, 11, 5);
  send(m);
  EXPECT_TRUE(event_line("Heal"));
  EventMessageLog::instance().clear();
  send(npc_full(0, 12040, 127, 227, 12, "Orc", 0));
  Bytes other = head(15, 8, 12040 + kShort);
  put16(other, 11, 5);
  send(other);
  EXPECT_FALSE(event_line("Heal")) << "only the local player's own";
}

TEST_F(ObjectEvents, TheGameScreenRoutesTheMessage) {
  const Bytes m = npc_full(0, 12050, 128, 228, 12, "Bat", 2);
  // Calls the screen directly, with the code as its own argument. The true result says it took the
  // message, and the filled cell says it passed it on.
  EXPECT_TRUE(screen->on_game_message(kObjectEvent, 0, m.data(), m.size()));
  EXPECT_EQ(cell(128, 228).object_id, 12050);
}

}  // namespace
