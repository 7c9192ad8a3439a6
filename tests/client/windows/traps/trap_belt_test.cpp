// The trap belt as the player uses it: aiming a slot, throwing, the adjacent
// trap, moving kinds between slots, the belt across map entries, the alarm
// pings and the hold-to-pick wheel, driven through the game screen's key and
// click handlers and the notification side where they reach it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_state.h"
#include "tests/client/world/notify/party_notices_fixture.h"

namespace qm::test {
namespace {

namespace render = qm::shared::render;

// Plays the trap belt through the calls that keys, clicks and server notices reach, then reads the
// messages shown, the commands sent and the state left behind. Selecting arms a slot, a map click
// throws from it and sets a latch, and the per-frame update clears the latch once the mouse button
// is up. The belt, its cooldowns, the alarms and the wheel share the single TrapState, which the
// setup resets. Time comes from the fixture's clock, so cooldowns and pings move only when a test
// moves it.
constexpr std::uint8_t kFire = 1;
constexpr std::uint8_t kFrost = 2;
constexpr std::uint8_t kAlarm = 6;   // needs no spell
constexpr std::uint8_t kCancel = 7;  // spell 76
constexpr int kCancelSpell = 76;
constexpr int kLeft = 0;

// The meaning of the fields depends on the code. A throw (2723) carries the target tile and the
// slot, while a belt change (2722) and a question about a trap (2780) carry the player's own tile
// with the packed belt or the trap's id.
struct Command {
  std::uint16_t code = 0;
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::int32_t value = 0;
};

class TrapBelt : public PartyNoticesTest {
 protected:
  void SetUp() override {
    PartyNoticesTest::SetUp();
    // The belt state is a singleton and outlives a test. The button is also let go, since one
    // still held would keep the click latch set through later updates.
    TrapState::instance().reset();
    input()->feed_mouse_up(kLeft);
  }

  static render::IInput* input() { return render::get_input(); }
  // As a pointer move arrives between frames: the frame that follows reads it.
  static void move_mouse(int x, int y) {
    input()->feed_mouse_position(x, y);
    input()->begin_frame();
    input()->begin_frame();
  }
  static TrapState& traps() { return TrapState::instance(); }

  // Puts one stack into inventory place 3, replacing what was there. A count of 0 still leaves an
  // item in the place.
  void kits(std::uint64_t count) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(kMagicTrapItem);
    item->count = count;
    p->inventory[3] = std::move(item);
  }
  // The 27-byte common commands the server received, decoded.
  std::vector<Command> commands(std::size_t expected) {
    std::vector<Command> out;
    for (const Bytes& b : sent(expected)) {
      // Messages of another length or header are skipped, so the result can be shorter than the
      // expected number; tests check its size as well.
      if (b.size() != 27 || le32(b, 0) != 0x0FA314DC) continue;
      EXPECT_EQ(le32(b, 23), 0u) << "no time stamp";
      // The fields are little-endian: the code at byte 4, the two small numbers at 6 and 8, the
      // value at 11. The casts bring back their signs.
      out.push_back(Command{static_cast<std::uint16_t>(b[4] | (b[5] << 8)),
                            static_cast<std::int16_t>(b[6] | (b[7] << 8)),
                            static_cast<std::int16_t>(b[8] | (b[9] << 8)), static_cast<std::int32_t>(le32(b, 11))});
    }
    return out;
  }
  // A left click on the tile as the screen's click handling offers it.
  bool click(int tile_x, int tile_y) {
    std::uint16_t weapon = 0;
    // A result other than 0 means the click was taken and goes no further.
    return game.handle_left_click_target(0, 0, tile_x, tile_y, static_cast<std::uint32_t>(clock_ms), weapon) != 0;
  }
  // Both steps are needed: the latch falls in the update, and there only if the button is already
  // up.
  void release_button() {
    input()->feed_mouse_up(kLeft);
    game.update_traps();
  }
  std::vector<std::string> texts() const { return line_texts(); }
};

// Most cases break several rules at once, so the one message shown proves which rule is asked
// first: a filled slot, then the spell, then the cooldown, then the kits.
TEST_F(TrapBelt, SelectingASlotRefusesInRuleOrder) {
  const struct {
    const char* what;
    std::uint8_t kind;
    bool learned;
    std::int32_t cooldown_left;
    std::uint64_t kits;
    const char* refusal;  // null: aimed
  } cases[] = {
      {"empty before everything", 0, false, 5000, 0, "Choose a trap for that slot first (Ctrl+Q)."},
      {"a kind above 7 is empty", 9, true, 0, 1, "Choose a trap for that slot first (Ctrl+Q)."},
      {"spell before cooldown", kCancel, false, 5000, 0, "You no longer know the spell of that trap."},
      {"spell even when ready", kCancel, false, 0, 1, "You no longer know the spell of that trap."},
      {"cooldown before kits", kCancel, true, 1, 0, "That trap is not ready yet."},
      {"no kits", kAlarm, false, 0, 0, "You don't have any Magic Trap items."},
      {"all met", kCancel, true, 0, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    traps().reset();
    EventMessageLog::instance().clear();
    // An earlier case may have left kits behind, and they would hide a missing-kit refusal.
    p->inventory[3].reset();
    if (c.kits > 0) kits(c.kits);
    p->spells_known[kCancelSpell] = c.learned ? 1 : 0;
    traps().slots[1] = c.kind;
    // One millisecond left is still too early, while a slot ready at exactly the present time can
    // be aimed.
    traps().ready_at[1] = static_cast<std::int32_t>(clock_ms) + c.cooldown_left;
    // The wheel is opened by hand to show both outcomes: a refusal leaves it open, a successful
    // aim closes it.
    traps().wheel_open = 1;
    EXPECT_EQ(game.select_trap_slot(1), c.refusal == nullptr);
    if (c.refusal != nullptr) {
      EXPECT_EQ(texts(), std::vector<std::string>{c.refusal});
      EXPECT_EQ(armed_trap_slot(), -1);
      EXPECT_TRUE(trap_wheel_open()) << "a refusal changes nothing";
    } else {
      EXPECT_TRUE(texts().empty());
      EXPECT_EQ(armed_trap_slot(), 1);
      EXPECT_FALSE(trap_wheel_open());
    }
  }
  EventMessageLog::instance().clear();
  // The belt has slots 0 to 3, so these are the nearest numbers outside it.
  for (const int slot : {-1, 4}) EXPECT_FALSE(game.select_trap_slot(slot));
  EXPECT_TRUE(texts().empty()) << "a slot outside the belt says nothing";
}

TEST_F(TrapBelt, KitsAddTheirCountsAndCountOneAtLeast) {
  EXPECT_EQ(game.count_trap_kits(), 0);
  kits(0);
  // A stack whose count is 0 is still one kit, as it takes up a place in the bag.
  EXPECT_EQ(game.count_trap_kits(), 1);
  auto more = std::make_unique<CItem>();
  more->id = static_cast<std::int16_t>(kMagicTrapItem);
  more->count = 4;
  p->inventory[49] = std::move(more);
  auto other = std::make_unique<CItem>();
  // An item with another id adds nothing, so the sum is 1 + 4 = 5.
  other->id = 300;
  other->count = 9;
  p->inventory[0] = std::move(other);
  EXPECT_EQ(game.count_trap_kits(), 5);
}

// The reach is measured on each axis by itself: 6 and 6 diagonally is allowed, 7 on one axis is
// not. One kit and one slot serve three throws in a row, because the client neither takes the kit
// nor starts the cooldown when it sends the throw.
TEST_F(TrapBelt, ThrowsReachSixTilesOnEitherAxis) {
  kits(1);
  traps().slots = {kAlarm, kAlarm, kAlarm, kAlarm};
  const struct {
    int dx, dy;
    bool sent;
  } cases[] = {{6, 0, true}, {0, -6, true}, {-6, 6, true}, {7, 0, false}, {0, 7, false}, {-7, -3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EventMessageLog::instance().clear();
    // Armed directly, so the checks made at selection are skipped and those of the throw are what
    // counts.
    traps().armed_slot = 2;
    // A throw that is too far is refused, yet the click is still taken and does not become a step
    // or an attack.
    EXPECT_TRUE(click(kX + c.dx, kY + c.dy));
    if (c.sent) {
      const std::vector<Command> got = commands(1);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].code, 2723);
      EXPECT_EQ(got[0].a, kX + c.dx);
      EXPECT_EQ(got[0].b, kY + c.dy);
      // The value is the slot's index, not the kind of trap in it.
      EXPECT_EQ(got[0].value, 2);
      EXPECT_EQ(armed_trap_slot(), -1);
      EXPECT_TRUE(texts().empty());
    } else {
      EXPECT_TRUE(commands(0).empty());
      EXPECT_EQ(texts(), std::vector<std::string>{"Too far to throw the trap."});
      EXPECT_EQ(armed_trap_slot(), 2) << "still aiming";
    }
    EXPECT_EQ(traps().click_latch, 1);
    // Without this the latch of one case would swallow the click of the next.
    release_button();
  }
}

TEST_F(TrapBelt, TheLatchSwallowsClicksUntilTheButtonIsUp) {
  kits(1);
  traps().slots = {kAlarm, 0, 0, 0};
  traps().armed_slot = 0;
  // A held button keeps the latch up through the update below.
  input()->feed_mouse_down(kLeft);
  EXPECT_TRUE(click(kX + 1, kY));
  ASSERT_EQ(commands(1).size(), 1u);
  // Armed again so that the latch alone stands in the way of a second throw.
  traps().armed_slot = 0;
  game.update_traps();  // button still down
  EXPECT_TRUE(click(kX + 1, kY)) << "swallowed";
  EXPECT_TRUE(commands(0).empty());
  // A swallowed click leaves the aim as it was, ready for the next real one.
  EXPECT_EQ(armed_trap_slot(), 0);
  release_button();
  EXPECT_EQ(traps().click_latch, 0);
  EXPECT_TRUE(click(kX + 1, kY));
  EXPECT_EQ(commands(1).size(), 1u);
}

// Mend: a slot that became unusable while aimed is refused at the throw
// instead of being sent to the server.
TEST_F(TrapBelt, AThrowChecksTheSlotAgain) {
  const struct {
    const char* what;
    // A plain function pointer takes lambdas without captures, so they reach the belt through the
    // singleton and the player through the argument.
    void (*spoil)(CPlayer&);
    const char* refusal;
  } cases[] = {
      {"emptied", [](CPlayer&) { TrapState::instance().slots[0] = 0; }, "Choose a trap for that slot first (Ctrl+Q)."},
      {"spell lost", [](CPlayer& me) { me.spells_known[kCancelSpell] = 0; }, "You no longer know the spell of that trap."},
      {"cooling down", [](CPlayer&) { on_trap_cooldown(0); }, "That trap is not ready yet."},
      {"kits used up", [](CPlayer& me) { me.inventory[3].reset(); }, "You don't have any Magic Trap items."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    traps().reset();
    EventMessageLog::instance().clear();
    kits(1);
    p->spells_known[kCancelSpell] = 1;
    traps().slots[0] = kCancel;
    // The aim is taken in the regular way while all conditions hold; only then is one of them
    // spoiled.
    ASSERT_TRUE(game.select_trap_slot(0));
    c.spoil(*p);
    EXPECT_TRUE(click(kX + 2, kY));
    EXPECT_TRUE(commands(0).empty());
    EXPECT_EQ(texts(), std::vector<std::string>{c.refusal});
    // A slot that is no longer usable ends the aim, unlike a tile out of reach, which keeps it.
    EXPECT_EQ(armed_trap_slot(), -1);
    EXPECT_EQ(traps().click_latch, 1);
  }
}

TEST_F(TrapBelt, WithoutAimAnAdjacentStrangersTrapIsAskedAbout) {
  // The fourth number tells whose trap it is: 1 is the player's own, 2 a stranger's. One
  // stranger's trap is diagonally adjacent, one is two tiles away, and the adjacent one on the
  // left is the player's own.
  game.world_traps = {{41, static_cast<std::int16_t>(kX + 1), static_cast<std::int16_t>(kY - 1), 2, kFire, 0},
                      {42, static_cast<std::int16_t>(kX + 2), static_cast<std::int16_t>(kY), 2, kFire, 0},
                      {43, static_cast<std::int16_t>(kX - 1), static_cast<std::int16_t>(kY), 1, kFire, 0}};
  const struct {
    int x, y;
    std::int32_t id;  // 0: the click is not taken
  } cases[] = {{kX + 1, kY - 1, 41}, {kX + 2, kY, 0}, {kX - 1, kY, 0}, {kX, kY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Cleared for each case so that the latch of a taken click does not decide the next.
    traps().click_latch = 0;
    EXPECT_EQ(game.handle_trap_map_click(c.x, c.y), c.id != 0);
    const std::vector<Command> got = commands(c.id != 0 ? 1 : 0);
    if (c.id == 0) {
      EXPECT_TRUE(got.empty());
      EXPECT_EQ(traps().click_latch, 0);
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, 2780);
    // The command carries where the player stands; the trap itself is named by its id alone.
    EXPECT_EQ(got[0].a, kX);
    EXPECT_EQ(got[0].b, kY);
    EXPECT_EQ(got[0].value, c.id);
    EXPECT_EQ(traps().click_latch, 1);
  }
}

TEST_F(TrapBelt, APutKindMovesTheOtherSlotsKindWithItsCooldown) {
  traps().slots = {kFrost, 0, kFire, 0};
  traps().ready_at = {111, 0, 333, 0};
  traps().cooldown = {14000, 0, 10000, 0};
  // Frost already sits in slot 0, so the two slots trade places: slot 0 gets fire with its 333 and
  // 10000, slot 2 gets frost with 111 and 14000. A kind cannot shed its cooldown by being moved.
  game.set_trap_slot(2, kFrost);
  EXPECT_EQ(trap_slots(), (std::array<std::uint8_t, 4>{kFire, 0, kFrost, 0}));
  EXPECT_EQ(traps().ready_at, (std::array<std::int32_t, 4>{333, 0, 111, 0}));
  EXPECT_EQ(traps().cooldown, (std::array<std::int32_t, 4>{10000, 0, 14000, 0}));
  // One byte per slot, slot 0 lowest: fire (1) in slot 0 and frost (2) in slot 2 give 1 + 2 *
  // 65536 = 131073.
  const std::int32_t packed = kFire | (kFrost << 16);
  // The change is stored under the character's name at once, in the same packed form that the
  // server gets.
  EXPECT_EQ(ConfigManager::get().get_trap_belt("Hero"), packed);
  EXPECT_EQ(traps().belt_owner, "Hero");
  std::vector<Command> got = commands(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, 2722);
  EXPECT_EQ(got[0].a, kX);
  EXPECT_EQ(got[0].b, kY);
  EXPECT_EQ(got[0].value, packed);

  // Kind 0 is not looked up in the other slots, so the empty ones stay as they are and the fire is
  // simply gone.
  game.set_trap_slot(0, 0);
  EXPECT_EQ(trap_slots(), (std::array<std::uint8_t, 4>{0, 0, kFrost, 0})) << "emptying moves nothing";
  // A slot outside the belt is ignored and sends nothing, which the count below confirms.
  for (const int slot : {-1, 4}) game.set_trap_slot(slot, kFire);
  EXPECT_EQ(commands(1).size(), 1u) << "only the emptying was sent";
}

TEST_F(TrapBelt, TheBarOpensWhileASlotIsFilledAndNotHidden) {
  DialogManager* windows = dialogs();
  // Filling the first slot opens the bar without a further call.
  game.set_trap_slot(0, kFire);
  EXPECT_TRUE(windows->is_enabled(kTrapBarWindowId));
  set_trap_bar_hidden_and_update(game, true);
  EXPECT_TRUE(trap_bar_hidden());
  // Hiding closes the bar although a slot is filled; showing it again opens it for the same
  // reason.
  EXPECT_FALSE(windows->is_enabled(kTrapBarWindowId));
  set_trap_bar_hidden_and_update(game, false);
  EXPECT_TRUE(windows->is_enabled(kTrapBarWindowId));
  // Emptying the last filled slot closes the bar.
  game.set_trap_slot(0, 0);
  EXPECT_FALSE(windows->is_enabled(kTrapBarWindowId));
}

TEST_F(TrapBelt, MapEntryLoadsTheCharactersBeltAndKeepsItsCooldowns) {
  // Two characters' belts are stored side by side. The alarm in the top byte belongs to slot 3.
  ConfigManager::get().set_trap_belt("Hero", kFire | (kAlarm << 24));
  ConfigManager::get().set_trap_belt("Other", kFrost << 8);
  // A different owner makes everything left over foreign: slots, cooldowns and pings all have to
  // go.
  traps().belt_owner = "Someone";
  traps().slots = {kCancel, kCancel, kCancel, kCancel};
  traps().ready_at = {1, 2, 3, 4};
  traps().cooldown = {5, 6, 7, 8};
  traps().alarm_pings.push_back(AlarmPing{});
  traps().armed_slot = 1;
  game.load_trap_belt();
  EXPECT_EQ(trap_slots(), (std::array<std::uint8_t, 4>{kFire, 0, 0, kAlarm}));
  EXPECT_EQ(traps().ready_at, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(traps().cooldown, (std::array<std::int32_t, 4>{}));
  EXPECT_TRUE(traps().alarm_pings.empty());
  EXPECT_EQ(armed_trap_slot(), -1);
  std::vector<Command> got = commands(1);
  ASSERT_EQ(got.size(), 1u);
  // Loading also tells the server the belt, in the same command as a change by hand.
  EXPECT_EQ(got[0].code, 2722);
  EXPECT_EQ(got[0].value, kFire | (kAlarm << 24));

  // Starts the cooldown of the fire in slot 0, 10000 ms. The clock stands still, so the full time
  // must still be left after the next load.
  on_trap_cooldown(0);
  traps().wheel_open = 1;
  game.load_trap_belt();
  EXPECT_EQ(trap_slot_cooldown_left(0), 10000) << "the same character keeps its cooldowns";
  // The wheel is closed on map entry even when the belt's owner is the same.
  EXPECT_FALSE(trap_wheel_open());
  EXPECT_EQ(commands(1).size(), 1u);

  // A new name is enough to count as another character, so the running cooldown is dropped with
  // the old slots.
  p->name = "Other";
  game.load_trap_belt();
  EXPECT_EQ(trap_slots(), (std::array<std::uint8_t, 4>{0, kFrost, 0, 0}));
  EXPECT_EQ(trap_slot_cooldown_left(0), 0);
  p->name = "New";
  game.load_trap_belt();
  EXPECT_EQ(trap_slots(), (std::array<std::uint8_t, 4>{})) << "no stored belt: empty";
}

TEST_F(TrapBelt, AnAlarmPingsEveryFiveSecondsUntilItRunsOut) {
  // The notice gives the tile at 6 and 8, the running time of 12000 ms at 10 and a name at 12.
  traps_pets(MessageBuilder(kNotifyId, 3225).i16(6, 31).i16(8, 32).u16(10, 12000).text(12, "Sneak", 12));
  const std::int64_t start = clock_ms;
  const struct {
    std::int64_t at;
    int pings;  // pings so far
    // Pings come at 0, 5000 and 10000 ms, with none added by the updates in between. At exactly
    // 12000 the alarm is over and leaves the list.
    bool running;
  } steps[] = {{0, 1, true},     {10, 1, true},    {4999, 1, true}, {5000, 2, true},
               {9999, 2, true},  {10000, 3, true}, {11999, 3, true}, {12000, 3, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    // Set from the start and not added up, so each row is a time since the notice.
    clock_ms = start + s.at;
    game.update_traps();
    EXPECT_EQ(screen->trap_count, s.pings);
    EXPECT_EQ(traps().alarm_pings.size(), s.running ? 1u : 0u);
  }
  // The map shows the tile of the notice under a fixed word, not under the name that came with it.
  const MapPing& ping = screen->map_pings[0];
  EXPECT_EQ(ping.x, 31);
  EXPECT_EQ(ping.y, 32);
  EXPECT_STREQ(ping.text, "Trap");
}

TEST_F(TrapBelt, TheGameScreensUpdateRunsTheTrapsEachFrame) {
  // Set by hand. The setup let the button go, so a single update of the screen has to clear it.
  traps().click_latch = 1;
  traps_pets(MessageBuilder(kNotifyId, 3225).i16(6, 31).i16(8, 32).u16(10, 6000));
  // One call of the screen's own update has to do both jobs, the ping and the latch, without
  // update_traps being called here.
  screen->on_update();
  EXPECT_EQ(screen->trap_count, 1) << "the alarm's first ping";
  EXPECT_EQ(traps().click_latch, 0) << "the button is up";
}

// The longer axis picks the quarter, counted clockwise from the top, with y growing downwards.
// Near the middle nothing is picked: 14,-15 is about 20.5 from the centre and gives -1, while
// 15,-16 is about 21.9 and gives 0.
TEST_F(TrapBelt, WheelQuarters) {
  const struct {
    float dx, dy;
    int sector;
  } cases[] = {{0, -20, -1}, {0, -22, 0}, {300, 0, 1}, {0, 300, 2}, {-300, 0, 3},
               {14, -15, -1}, {15, -16, 0}, {16, -15, 1}, {-500, -499, 3}, {-499, -500, 0}, {0, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(trap_wheel_sector(c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

TEST_F(TrapBelt, TheWheelOpensAtTheMouseAwayFromTheEdges) {
  // The centre is held between 68 and 732 across and no lower than 508, so a mouse in a corner
  // still gets a wheel with room around it.
  const struct {
    int x, y;
    float wx, wy;
  } cases[] = {{400, 300, 400, 300}, {0, 0, 68, 68}, {799, 599, 732, 508}, {700, 520, 700, 508}};
  for (const auto& c : cases) {
    // An open wheel does not move, so it has to be closed before the next place is tried.
    cancel_trap_aim();
    traps().armed_slot = 2;
    // Moves the clock so that each opening has a time of its own to be recognised by.
    clock_ms += 7;
    move_mouse(c.x, c.y);
    open_trap_wheel();
    EXPECT_TRUE(trap_wheel_open());
    EXPECT_EQ(armed_trap_slot(), -1);
    EXPECT_FLOAT_EQ(traps().wheel_x, c.wx) << c.x;
    EXPECT_FLOAT_EQ(traps().wheel_y, c.wy) << c.y;
    EXPECT_EQ(traps().wheel_open_time, static_cast<std::int32_t>(clock_ms));
  }
  const std::int32_t opened = traps().wheel_open_time;
  clock_ms += 50;
  move_mouse(10, 10);
  // Asking again while the wheel is open changes nothing, even with the mouse elsewhere.
  open_trap_wheel();
  EXPECT_EQ(traps().wheel_open_time, opened) << "an open wheel stays where it is";
}

TEST_F(TrapBelt, LettingGoOfTheWheelKeyAimsTheQuarterUnderTheMouse) {
  kits(1);
  traps().slots = {kAlarm, kAlarm, 0, kAlarm};
  const int wheel_key = KeyBindings::get().get_binding(47).key;
  // The wheel follows this key's release, so the test means nothing if no key is bound.
  ASSERT_NE(wheel_key, 0);
  const struct {
    int mouse_dx, mouse_dy;
    int armed;
    const char* line;  // null: none
  } cases[] = {{0, -22, 0, nullptr},
               {0, -20, -1, nullptr},
               {300, 0, 1, nullptr},
               {0, 40, -1, "Choose a trap for that slot first (Ctrl+Q)."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouse_dx << "," << c.mouse_dy);
    EventMessageLog::instance().clear();
    cancel_trap_aim();
    move_mouse(400, 300);
    // The key must be down before the first update, or that update would take it as let go and
    // close the wheel.
    input()->feed_key_down(wheel_key);
    ASSERT_TRUE(screen->run_key_action(47));
    // The wheel stays centred at 400,300 where it opened, so the offset from there is what picks
    // the slot.
    move_mouse(400 + c.mouse_dx, 300 + c.mouse_dy);
    game.update_traps();
    EXPECT_TRUE(trap_wheel_open()) << "held: stays open";
    EXPECT_TRUE(game.handle_trap_map_click(kX + 1, kY)) << "an open wheel swallows map clicks";
    EXPECT_TRUE(screen->on_char('z')) << "and typed characters";
    input()->feed_key_up(wheel_key);
    // Letting go selects by the usual rules. A point too near the middle closes the wheel without
    // a word, and the empty slot 2 below gives its refusal.
    game.update_traps();
    EXPECT_FALSE(trap_wheel_open());
    EXPECT_EQ(armed_trap_slot(), c.armed);
    EXPECT_EQ(texts(), c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST_F(TrapBelt, OwnTrapsAreCounted) {
  EXPECT_EQ(count_own_traps(game), 0);
  // Traps 1 and 3 carry the 1 of the player's own; their different kinds do not matter, so the
  // count is 2.
  game.world_traps = {{1, 0, 0, 1, kFire, 0}, {2, 0, 0, 2, kFire, 0}, {3, 0, 0, 1, kFrost, 0}};
  EXPECT_EQ(count_own_traps(game), 2);
}

TEST_F(TrapBelt, EscapeAndARightClickEndAimingFirst) {
  traps().armed_slot = 1;
  // A running logout countdown shows whether the key got past the aim: it must still be 5.
  screen->logout_countdown = 5;
  input()->feed_key_down(27);
  EXPECT_TRUE(screen->on_key_down(27));
  input()->feed_key_up(27);
  EXPECT_EQ(screen->logout_countdown, 5) << "Escape went no further";
  EXPECT_EQ(armed_trap_slot(), -1);
  // The same holds for an open wheel: the right click is used up by closing it.
  traps().wheel_open = 1;
  std::uint16_t weapon = 0;
  EXPECT_EQ(game.handle_right_click_target(0, 0, kX + 1, kY, 0, weapon), 1);
  EXPECT_FALSE(trap_wheel_open());
}

}  // namespace
}  // namespace qm::test
