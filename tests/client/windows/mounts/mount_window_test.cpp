// The own mount as the player meets it in the running game screen: the
// status words, rest times and pips, the foods the window offers, the feed
// and summon requests byte for byte, the server's status notice through the
// dispatcher and the summon armed at world entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/mounts/mount_window.h"
#include "client/world/screen/auto_mount_summon.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::RgbaColor;

// The first tests check plain rules that need no game: status word, rest time, pips and diet. The
// later ones use the running game screen, where a test sets game.mount_state or sends a notice,
// taps at window coordinates and compares the bytes the client sends. Time comes from the
// fixture's now, which the tests move by hand. The armed summon is shared by the whole process, so
// the fixture clears it before and after each test.
PlayerMountState mount(float health, float energy, bool riding, int type = 7) {
  return PlayerMountState{true, health, energy, type, riding};
}

TEST(MountStatusRules, FirstRuleThatAppliesNamesTheStatus) {
  // The cases sit on the borders: 19.9 energy is tired while 20 is still riding, and health 24 is
  // hungry. Several rules can fit one state, as with health 10 and energy 14, so the order of the
  // tests in mount_status decides the word.
  struct Case {
    const char* name;
    PlayerMountState state;
    const char* text;
    RgbaColor colour;
    bool pulse;
    bool alert;
  } cases[] = {
      {"no health even while riding", mount(0, 100, true), "Very weak", {220, 60, 60, 255}, true, true},
      {"riding just under a fifth of energy", mount(80, 19.9f, true), "Tired", {220, 190, 60, 255}, true, false},
      {"riding at exactly a fifth", mount(80, 20, true), "Riding", {60, 200, 60, 255}, false, false},
      {"energy is tested before hunger", mount(10, 14, false), "Exhausted", {220, 60, 60, 255}, true, true},
      {"full energy but hungry", mount(24, 100, false), "Hungry", {224, 128, 44, 255}, true, false},
      {"resting", mount(80, 99, false), "Resting", {68, 184, 204, 255}, false, false},
      {"ready", mount(80, 100, false), "Ready", {60, 200, 60, 255}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MountStatus s = mount_status(c.state);
    EXPECT_STREQ(s.text, c.text);
    EXPECT_EQ(s.colour.r, c.colour.r);
    EXPECT_EQ(s.colour.g, c.colour.g);
    EXPECT_EQ(s.colour.b, c.colour.b);
    EXPECT_EQ(s.pulse, c.pulse);
    EXPECT_EQ(s.alert, c.alert);
  }
}

TEST(MountStatusRules, RestLineAndDurations) {
  // The values follow from 4 energy gained per minute at rest and 2 lost per minute while riding:
  // 100 / 4 = 25 min, 100 / 2 = 50 min, and 3 / 2 = 1.5, shown as 2 min. The missing 0.1 takes
  // 0.025 min, hence "< 1 min".
  struct Case {
    const char* name;
    PlayerMountState state;
    const char* label;
    const char* value;
  } cases[] = {
      {"full and resting", mount(80, 100, false), "Energy", "full"},
      {"almost full", mount(80, 99.9f, false), "Rested in", "< 1 min"},
      {"riding full", mount(80, 100, true), "Tires in", "50 min"},
      {"empty and resting", mount(80, 0, false), "Rested in", "25 min"},
      {"riding, minutes round up", mount(80, 3, true), "Tires in", "2 min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MountRestText rest = mount_rest_text(c.state);
    EXPECT_STREQ(rest.label, c.label);
    EXPECT_EQ(rest.value, c.value);
  }
  // Minutes are rounded to the nearest whole one, so 61.4 gives 61.
  EXPECT_EQ(format_mount_duration(61.4), "1h 01m");
  // The choice between minutes and hours is made on the unrounded value, so 59.5 rounds to 60 but
  // stays in minutes.
  EXPECT_EQ(format_mount_duration(59.5), "60 min");
  // Rounding comes before the split into hours and minutes; otherwise this would read "1h 60m".
  EXPECT_EQ(format_mount_duration(119.6), "2h 00m");
  // Both are above an upper limit and end in the same text, so a huge value is never converted to
  // an integer as it is.
  EXPECT_EQ(format_mount_duration(1.0e300), format_mount_duration(1.0e12)) << "no overflow";
}

TEST(MountStatusRules, PipsRoundUpByThirtyFour) {
  // The count is value / 34 rounded up and held to 0 to 3: 35 gives 2, 69 gives 3, and 100 / 34 =
  // 2.94 gives 3. Any energy above zero shows at least one pip.
  const std::pair<float, int> cases[] = {{35, 2}, {34, 1}, {0, 0}, {-5, 0}, {0.1f, 1}, {69, 3}, {100, 3}};
  for (const auto& [value, pips] : cases) EXPECT_EQ(mount_pip_count(value), pips) << value;
}

TEST(MountFoods, EachMountShowsWhatItsDietAllows) {
  // Types outside the known range, such as 0, 25 and -3, get the full list. The order counts as
  // well as the content, since the window shows the foods by position and falls back to the first
  // one.
  struct Case {
    int type;
    std::vector<int> foods;
  } cases[] = {
      {4, {99, 100, 721}},
      {24, {824, 830, 99, 100, 721}},
      {1, {824, 830, 721}},
      {0, {824, 830, 99, 100, 721}},
      {25, {824, 830, 99, 100, 721}},
      {-3, {824, 830, 99, 100, 721}},
  };
  for (const Case& c : cases) {
    std::vector<int> shown;
    for (const MountFood& f : foods_for_mount(c.type)) shown.push_back(f.item_id);
    EXPECT_EQ(shown, c.foods) << "type " << c.type;
  }
}

class MountWindow : public BagWindowFixture {
 protected:
  MountWindow() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    define_item(kHorseItem, "Horse Bridle").effect_type = kMountItemKind;
    // Ties the item to mount type 7, which the ride and auto summon tests look for in the bag.
    game.item_table[kHorseItem]->effect_value[0] = 7;
    define_item(99, "Raw Meat");
    define_item(824, "Bundle of Hay");
    auto_mount_summon() = AutoMountSummon{};
  }
  ~MountWindow() override { auto_mount_summon() = AutoMountSummon{}; }

  static constexpr int kHorseItem = 4980;

  DialogBox_Mount& window() { return *dynamic_cast<DialogBox_Mount*>(dialogs().get_dialog(DialogBox_Mount::kId)); }
  void open() { dialogs().enable_dialog(DialogBox_Mount::kId, 0, 0, 0, nullptr); }
  void tap_in_window(int dx, int dy) { tap(window().x + dx, window().y + dy); }
  // Aims at the middle of a button. They are 98 pixels apart, so i = 1 lands at 3 + 98 + 49 = 150.
  void tap_button(int i) { tap_in_window(3 + 98 * i + 49, 264 + 16); }
  // The index is the position among the foods shown, not an item id; the places are 44 pixels
  // apart.
  void tap_food(int k) { tap_in_window(10 + 44 * k + 19, 218 + 19); }
  // Sends a notice through the same dispatcher as a server message. A length below 12 gives a cut
  // notice, in which the riding byte at offset 11 no longer fits.
  void notice(std::uint16_t health, std::uint16_t energy, std::uint8_t type, std::uint8_t riding,
              std::size_t length = 12) {
    MessageBuilder m(kNotifyId, 3879);
    m.u16(6, health).u16(8, energy).u8(10, type).u8(11, riding).length(length);
    game.notify_dispatch(kNotifyId, m.data(), m.size());
  }
};

TEST_F(MountWindow, NoticeReachesTheStateThroughTheDispatcher) {
  notice(655, 1000, 7, 1);
  EXPECT_TRUE(game.mount_state.summoned);
  // Health and energy travel as tenths of a percent, so 655 is 65.5.
  EXPECT_FLOAT_EQ(game.mount_state.health, 65.5f);
  EXPECT_FLOAT_EQ(game.mount_state.energy, 100.0f);
  EXPECT_EQ(game.mount_state.mount_type, 7);
  EXPECT_TRUE(game.mount_state.riding);

  notice(65535, 65535, 9, 0);
  EXPECT_FLOAT_EQ(game.mount_state.health, 100.0f) << "huge values clamp";
  EXPECT_FLOAT_EQ(game.mount_state.energy, 100.0f);

  notice(10, 10, 4, 1, 11);
  // The cut notice carried type 4 and riding 1. Neither arrives, so the length is checked before
  // any field is stored.
  EXPECT_EQ(game.mount_state.mount_type, 9) << "a cut notice changes nothing";
  EXPECT_FALSE(game.mount_state.riding);
}

TEST_F(MountWindow, WindowOffersTheFoodsOfTheDietAndRepairsTheSelection) {
  game.mount_state = mount(80, 50, false, 1);
  open();
  window().selected_food = 824;
  // The selection is put right while drawing, so a test has to draw after changing the mount and
  // before it relies on selected_food.
  window().on_draw();
  EXPECT_EQ(window().selected_food, 824) << "a herbivore keeps its hay";
  game.mount_state.mount_type = 4;
  window().on_draw();
  EXPECT_EQ(window().selected_food, 99) << "a carnivore switches to the first meat";
  tap_food(2);
  EXPECT_EQ(window().selected_food, 721) << "the third shown food";
}

TEST_F(MountWindow, FeedSendsTheFoodAndTheClientTime) {
  game.mount_state = mount(80, 50, false, 4);
  give_item(3, 99, 2);
  open();
  // This draw selects 99, the first food of type 4. Without it the tap could ask for a food that
  // is not in the bag.
  window().on_draw();
  const auto sent = commands(sent_by(1, [&] { tap_button(0); }), kCommandFeedMount);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 27u);
  // Multi-byte fields start at odd offsets after the single byte at 10, so they are read by offset
  // and not through a struct.
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 99u) << "the food";
  EXPECT_EQ(u32_at(m, 15), 0u);
  EXPECT_EQ(u32_at(m, 19), 0u);
  EXPECT_EQ(u32_at(m, 23), static_cast<std::uint32_t>(now)) << "client milliseconds";
}

TEST_F(MountWindow, FeedWithoutTheFoodOnlySaysSo) {
  game.mount_state = mount(80, 50, false, 4);
  open();
  window().on_draw();
  // The bag is empty of the food, and the client decides that itself: no request goes out and the
  // player gets a message.
  EXPECT_TRUE(commands(sent_by(0, [&] { tap_button(0); }), kCommandFeedMount).empty());
  EXPECT_TRUE(posted("You don't have that food."));
}

TEST_F(MountWindow, RideSendsTheItemUseOfTheMountSlot) {
  game.mount_state = mount(80, 50, false, 7);
  // The item has to match the mount type 7. The request names the slot it lies in, so slot 5 must
  // come back in the message.
  give_item(5, kHorseItem);
  open();
  const auto sent = commands(sent_by(1, [&] { tap_button(1); }), kCommandUseItem);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(u32_at(m, 11), 5u) << "the slot";
  // The item use message has a fixed size of 69 bytes, and everything after the slot must be zero.
  for (std::size_t i = 15; i < 69; ++i) EXPECT_EQ(m[i], 0) << "byte " << i;
  EXPECT_NE(std::find(sounds().begin(), sounds().end(), std::pair{2, 14}), sounds().end());
}

TEST_F(MountWindow, RideWithoutTheMountItemSendsNothing) {
  game.mount_state = mount(80, 50, false, 7);
  // The slot is filled, but with meat, so the search has to go by the kind of item and not by any
  // item found.
  give_item(5, 99);
  open();
  EXPECT_TRUE(sent_by(0, [&] { tap_button(1); }).empty());
  EXPECT_TRUE(posted("You don't have that mount."));
}

TEST_F(MountWindow, WindowWithoutAMountTakesClicksAndShowsNoBars) {
  // Summoned is true but the type is 0, and type 0 counts as having no mount, even with full bars.
  game.mount_state = PlayerMountState{true, 100, 100, 0, false};
  open();
  // Drops the shapes recorded so far, so that the check below sees this one draw.
  recorded().shapes.clear();
  window().on_draw();
  EXPECT_TRUE(shapes_of({160, 40, 40, 255}).empty()) << "no health bar";
  tap_button(2);
  EXPECT_TRUE(window_open(DialogBox_Mount::kId)) << "the buttons are not there";
}

TEST_F(MountWindow, PipsFillAndALoneOnePulses) {
  // A time where the pulse at speed 8 is not at its peak.
  now = 100;
  // Health 35 gives two pips and energy 34 gives one, so a steady pair and a lone pulsing pip are
  // tested together.
  game.mount_state = mount(35, 34, false, 7);
  recorded().shapes.clear();
  draw_mount_hud(&game, 200, 300, 50, 50, 1.0f);
  const float pulse = mount_pulse(8.0f);
  const auto alpha = static_cast<std::uint8_t>((0.5f + 0.5f * pulse) * 255.0f);
  // Keeps the alpha at 242 or less, so the pulsing pip cannot be mistaken for a steady one at 255.
  ASSERT_LT(pulse, 0.9f);
  // Each diamond has five rows; the large layout's middle row is at y + 43.
  auto rows_at = [&](int cx, RgbaColor colour) {
    // Counts exact matches of the widest row, which is five pixels and starts two to the left of
    // the centre. A result of 1 means the pip was drawn once and in that colour.
    int n = 0;
    for (const auto& s : recorded().shapes) {
      if (s.y == 343 && s.x == cx - 2 && s.width == 5 && s.color.r == colour.r && s.color.g == colour.g &&
          s.color.b == colour.b && s.color.a == colour.a) {
        ++n;
      }
    }
    return n;
  };
  // The middle of the box: 200 + 50 / 2. Health pips lie to the left at -19, -13 and -7, energy
  // pips to the right from +2, six pixels apart.
  const int centre = 225;
  EXPECT_EQ(rows_at(centre - 19, {160, 40, 40, 255}), 1) << "first health pip";
  EXPECT_EQ(rows_at(centre - 13, {160, 40, 40, 255}), 1) << "second health pip";
  EXPECT_EQ(rows_at(centre - 7, {40, 40, 40, 240}), 1) << "third empty";
  int pulsing = 0;
  for (const auto& s : recorded().shapes) {
    // The subtraction is done in int, so a difference of -1 is seen as such; one step of rounding
    // is allowed.
    if (s.y == 343 && s.x == centre + 2 - 2 && s.color.r == 208 && std::abs(s.color.a - alpha) <= 1) ++pulsing;
  }
  EXPECT_EQ(pulsing, 1) << "the lone energy pip is drawn pulsing";
  EXPECT_EQ(rows_at(centre + 8, {40, 40, 40, 240}), 1) << "the other energy pips are empty";
}

TEST_F(MountWindow, AutoSummonRetriesEverySecondUntilRidden) {
  give_item(2, kHorseItem);
  // The last field is the time of the next try; 0 lets the first update send at once.
  auto_mount_summon() = AutoMountSummon{7, static_cast<std::uint32_t>(now) + kAutoMountWindowMs, 0};
  // Moves the clock, runs one update and returns how many item use requests it sent.
  auto step_at = [&](std::int64_t at) {
    now = at;
    return commands(sent_by(0, [&] { on_game->on_update(); }), kCommandUseItem).size();
  };
  const std::int64_t start = now;
  EXPECT_EQ(step_at(start), 1u) << "at once";
  EXPECT_EQ(step_at(start + 999), 0u);
  EXPECT_EQ(step_at(start + 1000), 1u) << "a second later";
  EXPECT_EQ(step_at(start + 1500), 0u);
  notice(1000, 1000, 7, 0);
  // Being summoned is not enough to stop: the next try is due one second after the last one sent,
  // at 1000.
  EXPECT_EQ(step_at(start + 2000), 1u) << "summoned but not ridden yet";
  notice(1000, 1000, 7, 1);
  EXPECT_EQ(step_at(start + 3000), 0u) << "ridden: done";
  // Id 0 marks the summon as disarmed, so later updates have nothing to do.
  EXPECT_EQ(auto_mount_summon().mount_id, 0);
}

TEST_F(MountWindow, AutoSummonRunsOutAfterEightSeconds) {
  auto_mount_summon() = AutoMountSummon{7, static_cast<std::uint32_t>(now) + kAutoMountWindowMs, 0};
  const std::int64_t start = now;
  // Without the item each try stays silent and the summon stays armed, up to and including 8000
  // ms.
  for (std::int64_t t = start; t <= start + 8000; t += 1000) {
    now = t;
    EXPECT_TRUE(sent_by(0, [&] { on_game->on_update(); }).empty()) << "no item, silent at " << t - start;
  }
  EXPECT_EQ(auto_mount_summon().mount_id, 7);
  // The item arrives only now, so the silence at 8001 can come from the expired time alone and not
  // from an empty bag.
  give_item(2, kHorseItem);
  now = start + 8001;
  EXPECT_TRUE(commands(sent_by(0, [&] { on_game->on_update(); }), kCommandUseItem).empty());
  EXPECT_EQ(auto_mount_summon().mount_id, 0);
  EXPECT_TRUE(event_lines().empty() || !posted("You don't have that mount."));
}

TEST_F(MountWindow, GoldCountSaturates) {
  // The first two stacks would wrap: max - 1 plus 5 is 3 in 64 bits. The sum has to stop at the
  // maximum.
  give_item(1, kGoldItemId, std::numeric_limits<std::uint64_t>::max() - 1);
  give_item(2, kGoldItemId, 5);
  give_item(3, kGoldItemId, 0);
  EXPECT_EQ(player_gold(game), std::numeric_limits<std::uint64_t>::max());
  // With the large stack gone, 5 and the stack of 0 remain, and the latter counts as one piece,
  // which makes 6.
  game.player->inventory[1].reset();
  EXPECT_EQ(player_gold(game), 6u) << "an empty stack counts one";
}

}  // namespace
}  // namespace qm::test
