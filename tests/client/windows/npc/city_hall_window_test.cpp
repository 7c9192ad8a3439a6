// The city hall officer's window in the running game screen: its menu rows,
// the prize gold, the hero's equipment and its purchase plan, the
// confirmation and the citizenship answer.
#include "client/windows/npc/dialog_box_city_hall_menu.h"

#include <gtest/gtest.h>

#include "client/media/audio_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/npc/city_hall_heroes.h"
#include "client/windows/npc/npc_texts.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

// Opens window 13 for a fixture player, taps points measured from the window's corner, and checks
// the page, the drawn texts, the click sounds and the commands sent. The first three tests need no
// window and call the rules directly. In the others the player record is the shared state: kills,
// prize gold and carried items are set there first, a hover draws a frame, and a tap then acts on
// what that frame offers. A tap that should send something runs inside sent_by, whose result is
// filtered by command number.
class CityHall : public qm::test::NpcWindowFixture {
 protected:
  CityHall() {
    player().is_vuzariv = 1;
    player().appearance_type = 1;
    dialogs().enable_dialog(13, 0, 0, 0, nullptr);
    hover(0, 0);
  }
  DialogBox_CityHallMenu& hall() { return window<DialogBox_CityHallMenu>(13); }
  void at(int dx, int dy) { tap(hall().x + dx, hall().y + dy); }
  // Rows are 24 pixels apart starting at y 40, and 10 more lands inside the row: row 2 is tapped
  // at 40 + 48 + 10 = 98.
  void menu_row(int i) { at(100, 40 + 24 * i + 10); }
  int clicks() const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, 14} ? 1 : 0;
    return n;
  }
  void carry(int slot, int id) { give_item(slot, id); }
};

TEST(CityHallRules, VariantIndex) {
  struct Case {
    std::uint8_t vuzariv;
    std::int16_t appearance;
    int variant;
  };
  // The flag picks the pair, 0 and 1 when set or 2 and 3 when clear. The appearance picks within
  // the pair: 1 and 3 give its first variant, 4 and 6 its second, so the step lies between 3 and
  // 4.
  const Case cases[] = {{1, 1, 0}, {1, 4, 1}, {0, 3, 2}, {0, 6, 3}};
  for (const Case& c : cases) EXPECT_EQ(city_hall::variant_index(c.vuzariv, c.appearance), c.variant);
}

TEST(CityHallRules, MouseInRectEdgesAndWindowScale) {
  qm::shared::render::install_input_without_window();
  auto* input = qm::shared::render::get_input();
  struct Case {
    int mx, my;
    bool inside;
  };
  // The left and top edges belong to the rectangle, the right and bottom do not: x runs from 10 to
  // 39 because 10 + 30 = 40 is already outside, and y stops at 49 in the same way.
  const Case cases[] = {{10, 20, true}, {39, 49, true}, {40, 30, false}, {20, 50, false}, {9, 30, false}};
  for (const Case& c : cases) {
    input->feed_mouse_position(c.mx, c.my);
    EXPECT_EQ(mouse_in_rect(10, 20, 30, 30), c.inside) << c.mx << "," << c.my;
  }
  WindowScaleState& scale = window_scale_state();
  // The scale is shared state held by reference, so a copy is kept and put back at the end.
  // Without that, later tests would have their mouse positions mapped through the 0.8 factor.
  const WindowScaleState saved = scale;
  scale = {true, 100.0f, 50.0f, 0.8f};
  // The one-pixel rectangles pin the rounding of x exactly. The y of 50 equals the scale's origin,
  // so it maps to itself and cannot affect the result.
  input->feed_mouse_position(180, 50);
  EXPECT_TRUE(mouse_in_rect(200, 50, 1, 1)) << "floor((180 - 100) / 0.8 + 100) = 200";
  EXPECT_FALSE(mouse_in_rect(199, 50, 1, 1));
  scale = saved;
  qm::shared::render::destroy_window();
}

TEST(CityHallRules, WarriorPlanSortsByCostAndStopsAtTheFirstMiss) {
  CPlayer p;
  // The Hauberk costs 100 and the Leggings the remaining 150, so 250 kills pay for both with
  // nothing left over. A piece whose cost exactly equals what remains is still bought.
  p.enemy_kills = 250;
  const city_hall::Plan plan = city_hall::purchase_plan(p, 0, 0);
  ASSERT_EQ(plan.pieces, (std::vector<int>{0, 3})) << "Hauberk, then Leggings";
  EXPECT_EQ(plan.total, 250);
  EXPECT_EQ(plan.item_ids, (std::vector<std::int16_t>{419, 423}));
  // One kill short of the cheapest piece gives an empty plan.
  p.enemy_kills = 99;
  EXPECT_TRUE(city_hall::purchase_plan(p, 7, 0).pieces.empty());
  p.enemy_kills = 100000;
  EXPECT_EQ(city_hall::purchase_plan(p, 7, 0).pieces, (std::vector<int>{0, 3, 2, 9, 5, 6}))
      << "tab 7 is the warrior set";
}

TEST_F(CityHall, MenuRowsFollowPrizeGoldAndKills) {
  EXPECT_EQ(hall().w, 240);
  EXPECT_EQ(hall().h, 194);
  // Earlier frames are dropped so that the text found below comes from the next hover, drawn while
  // the prize gold is still zero.
  texts.draws.clear();
  hover(0, 0);
  const auto* prize = texts.last(npc_text::kTakePrizeGold);
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->colour.r, 90);
  EXPECT_EQ(prize->colour.g, 90);
  EXPECT_EQ(prize->colour.b, 100);
  AudioManager::instance().clear_sound_requests();
  menu_row(1);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu);
  EXPECT_EQ(clicks(), 0) << "a disabled row is silent";

  // 99 and 100 stand on the two sides of the threshold; the row opens at exactly 100 kills.
  player().enemy_kills = 99;
  menu_row(2);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu);
  player().enemy_kills = 100;
  menu_row(2);
  ASSERT_EQ(hall().page, DialogBox_CityHallMenu::kHeroEquipment);
  // Changing the page also resizes and recentres the window on the 800 by 600 screen, here to
  // (240, 65). Tap offsets therefore have to be added to the current corner, as at() does.
  EXPECT_EQ(hall().x, (800 - 320) / 2);
  EXPECT_EQ(hall().y, (600 - 470) / 2);
  EXPECT_EQ(hall().w, 320);
  EXPECT_EQ(hall().h, 470);
}

TEST_F(CityHall, PrizeGoldIsTakenOnYes) {
  player().prize_gold = 500;
  menu_row(1);
  ASSERT_EQ(hall().page, DialogBox_CityHallMenu::kPrizeGold);
  hover(0, 0);
  EXPECT_NE(texts.last("activities is 500 Gold. Do"), nullptr);
  // The No button is reached from x 154 and Yes from x 30, both at y 292. Either answer returns to
  // the menu, so the page alone cannot tell them apart; the sent command does.
  at(154 + 10, 292 + 10);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu) << "No sends nothing";
  menu_row(1);
  const auto sent = commands(sent_by(1, [&] { at(30 + 10, 292 + 10); }), 2576);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu);
}

TEST_F(CityHall, ThePrizeGoldTheServerReportsIsOfferedAndTaken) {
  struct Case {
    std::int32_t reported;
    std::int32_t kept;
  };
  // A negative amount off the wire is none.
  const Case cases[] = {{1500, 1500}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    qm::test::MessageBuilder m(qm::test::kNotifyId, 2895);
    m.i32(6, c.reported);
    game.on_game_message(m.size(), m.data());
    EXPECT_EQ(player().prize_gold, c.kept);
    // Opening the window again puts it back on the menu page, so the page left by the previous
    // case does not carry over.
    dialogs().enable_dialog(13, 0, 0, 0, nullptr);
    texts.draws.clear();
    hover(0, 0);
    const auto* row = texts.last(npc_text::kTakePrizeGold);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->colour.b, c.kept > 0 ? 200 : 100) << "enabled rows keep their own colour";
    menu_row(1);
    if (c.kept <= 0) {
      EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu);
      continue;
    }
    ASSERT_EQ(hall().page, DialogBox_CityHallMenu::kPrizeGold);
    hover(0, 0);
    EXPECT_NE(texts.last("activities is 1500 Gold. Do"), nullptr);
    const auto sent = commands(sent_by(1, [&] { at(30 + 10, 292 + 10); }), 2576);
    ASSERT_EQ(sent.size(), 1u);
    // The value field stays zero although 1500 was offered: the request does not state the amount
    // there.
    EXPECT_EQ(u32_at(sent[0], 11), 0u);
  }
}

TEST_F(CityHall, MenuRowsOpenTheirWindows) {
  const std::pair<int, int> rows[] = {{0, 67}, {3, 51}, {5, 110}};
  // Choosing a row closes this window, so it has to be opened again before the next row can be
  // tapped.
  for (const auto& [row, opens] : rows) {
    dialogs().enable_dialog(13, 0, 0, 0, nullptr);
    hover(0, 0);
    menu_row(row);
    EXPECT_FALSE(hall().enabled);
    EXPECT_TRUE(dialogs().is_enabled(opens)) << opens;
  }
}

TEST_F(CityHall, WarriorPlanIsConfirmedAndSentPieceByPiece) {
  player().enemy_kills = 250;
  menu_row(2);
  hall().set_tab = 7;
  texts.draws.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("0 / 6 pieces"), nullptr);
  EXPECT_NE(texts.last("BUY 2 FOR 250 EK"), nullptr) << "tab 7 shows as the warrior set; buttons upper-case";
  at(14 + 90, 434 + 12);
  ASSERT_EQ(hall().page, DialogBox_CityHallMenu::kConfirmation);
  EXPECT_EQ(hall().title, "2 pieces for 250 EK");
  EXPECT_TRUE(hall().pieces_flag);
  // One confirmation sends a separate command for each planned piece, with the item id at offset
  // 11, in the order of the plan: Hauberk 419, then Leggings 423.
  const auto sent = commands(sent_by(2, [&] { at(74 + 40, 243 + 11); }), 2589);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(u32_at(sent[0], 11), 419u);
  EXPECT_EQ(u32_at(sent[1], 11), 423u);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kHeroEquipment);
  EXPECT_FALSE(hall().pieces_flag);

  // One card: the Hauberk (third row, right) for a female Zazuvi character.
  player().is_vuzariv = 0;
  player().appearance_type = 5;
  // The item id follows the character: the same Hauberk was 419 for the first character and
  // becomes 422 here.
  at(14 + 152 + 70, 122 + 104 + 48);
  ASSERT_EQ(hall().page, DialogBox_CityHallMenu::kConfirmation);
  EXPECT_EQ(hall().title, "Hero's Hauberk (EK 100 - Contrib 10)");
  EXPECT_EQ(hall().item_id, 422);
  const auto one = commands(sent_by(0, [&] { at(166 + 40, 243 + 11); }), 2589);
  EXPECT_TRUE(one.empty()) << "Cancel sends nothing";
}

TEST_F(CityHall, OwningTheWholeSetCompletesIt) {
  // With 5000 kills, a shortage cannot be what disables the plan button; owning the pieces is. The
  // six ids go into slots 0 to 5 in no plan order, so the count must not depend on slot positions.
  player().enemy_kills = 5000;
  const int ids[] = {403, 411, 423, 419, 400, 6517};
  for (int i = 0; i < 6; ++i) carry(i, ids[i]);
  menu_row(2);
  texts.draws.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("6 / 6 pieces"), nullptr);
  EXPECT_NE(texts.last(npc_text::kSetComplete), nullptr);
  EXPECT_NE(texts.last("SET COMPLETE"), nullptr) << "the disabled plan button";
  at(14 + 90, 434 + 12);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kHeroEquipment) << "the plan button is disabled";
  at(210 + 40, 434 + 12);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu);
}

TEST_F(CityHall, CitizenshipAnswerSetsThePage) {
  struct Case {
    std::uint16_t type;
    std::uint8_t page;
  };
  const Case cases[] = {{1, DialogBox_CityHallMenu::kCitizenshipAcquired},
                        {0, DialogBox_CityHallMenu::kCitizenshipFailed},
                        {7, DialogBox_CityHallMenu::kCitizenshipFailed}};
  // The answer is handled with the window closed, so the page must be set without the player
  // having it open. The type is at offset 4, and a value other than 1, such as 7, counts as a
  // failure.
  dialogs().disable_dialog(13);
  for (const Case& c : cases) {
    qm::test::MessageBuilder m;
    m.u32(0, 0x0FC9420F).u16(4, c.type).text(6, "vuzariv", 10);
    on_game->on_game_message(0x0FC9420F, 0, m.data(), m.size());
    EXPECT_EQ(hall().page, c.page) << c.type;
  }
  dialogs().enable_dialog(13, 0, 0, 0, nullptr);
  EXPECT_EQ(hall().page, DialogBox_CityHallMenu::kMenu) << "every opening starts at the menu";
}

TEST_F(CityHall, AGrantedCitizenshipSetsThePlayersTownFlagsByTheNamesStart) {
  struct Case {
    const char* town;
    std::uint8_t vuzariv;
    std::uint8_t citizen;
    std::uint8_t civilian;
  };
  // Matching looks at the start of the name, so "vuzarivxyz", which fills the whole ten-byte
  // field, counts as "vuzariv". An unknown town gives no citizenship but sets is_vuzariv to 1; the
  // case before it left 0, which shows that the value is written and not merely kept.
  const Case cases[] = {{"vuzariv", 1, 1, 0},   {"vururevid", 1, 1, 1}, {"zazuvi", 0, 1, 0},
                        {"zarurodur", 0, 1, 1}, {"elsewhere", 1, 0, 1}, {"vuzarivxyz", 1, 1, 0}};
  for (const Case& c : cases) {
    qm::test::MessageBuilder m;
    m.u32(0, 0x0FC9420F).u16(4, 1).text(6, c.town, 10);
    on_game->on_game_message(0x0FC9420F, 0, m.data(), m.size());
    EXPECT_EQ(player().is_vuzariv, c.vuzariv) << c.town;
    EXPECT_EQ(player().is_citizen, c.citizen) << c.town;
    EXPECT_EQ(player().is_hunter, c.civilian) << c.town;
  }
  // A refusal leaves them as they were.
  qm::test::MessageBuilder refused;
  refused.u32(0, 0x0FC9420F).u16(4, 0);
  on_game->on_game_message(0x0FC9420F, 0, refused.data(), refused.size());
  // The last granted case left a 1 here, so a refusal that cleared the flag would show.
  EXPECT_EQ(player().is_citizen, 1);
}

}  // namespace
