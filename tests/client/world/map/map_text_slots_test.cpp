// The window gives an object's floating-text slot back to the game screen's
// list when the object's texts go, and only then.
#include <gtest/gtest.h>

#include <memory>

#include "client/core/game_mode_manager.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

// Hangs slots 4, 5 and 6 of the screen's floating-text list on map cells by hand, then reads the
// list to see which of them a map call gave back. The map works on the list that
// get_floating_texts() returns, so the fixture first makes a Screen_OnGame current and checks that
// the two are the same list. The last test needs no screen and drives a bare list.
class MapTextSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      // The raw pointer is taken before the unique_ptr is returned, because ownership leaves this
      // function with it.
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(get_floating_texts(), &screen->floating_texts());
    map = std::make_unique<CMapData>(&game);
    map->set_pivot(50, 60);
    for (int slot : {4, 5, 6}) {
      FloatingText t;
      t.text = "t" + std::to_string(slot);
      ASSERT_NE(texts().place_slot(slot, t), nullptr);
    }
  }
  // Runs while the fixture's members still exist, so the singleton is reset before game, which the
  // screen points to, is destroyed.
  void TearDown() override { GameModeManager::instance().reset(); }

  FloatingTextList& texts() { return screen->floating_texts(); }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::unique_ptr<CMapData> map;
};

TEST_F(MapTextSlots, ReleasingFreesTheSlotForgettingDoesNot) {
  MapCell* cell = map->cell_at(52, 62);
  cell->text_slot = 4;
  cell->corpse_text_slot = 5;
  map->forget_corpse_text_slot(52, 62);
  EXPECT_TRUE(texts().is_used(5)) << "a corpse's slot is only forgotten";
  map->release_text_slot(52, 62);
  EXPECT_FALSE(texts().is_used(4));
  EXPECT_EQ(texts().get_slot(4), nullptr);
  EXPECT_TRUE(texts().is_used(6));
}

TEST_F(MapTextSlots, DuplicatesGiveTheirSlotsBack) {
  map->cell_at(51, 61)->object_id = 10001;
  map->cell_at(51, 61)->text_slot = 4;
  map->cell_at(70, 61)->object_id = 10001;
  map->cell_at(70, 61)->text_slot = 6;
  // The last two arguments are the window offsets of the copy to keep. With the pivot at (50, 60),
  // (20, 1) is cell (70, 61), so the copy at (51, 61) goes and gives back slot 4.
  EXPECT_EQ(map->remove_duplicate_object(10001, 20, 1), 1);
  EXPECT_FALSE(texts().is_used(4));
  EXPECT_TRUE(texts().is_used(6));
}

TEST(FloatingTextSlots, RemoveSlotKeepsSlotZeroEmptyAndIgnoresStrangers) {
  FloatingTextList list;
  EXPECT_EQ(list.place_slot(0, FloatingText{}), nullptr) << "slot 0 never holds a text";
  for (int slot : {1, 2, 499}) ASSERT_NE(list.place_slot(slot, FloatingText{}), nullptr);
  // Just outside the usable range on both sides: 1 and 499 are the lowest and highest slots that
  // take a text.
  for (int slot : {0, -1, 500}) list.remove_slot(slot);
  EXPECT_TRUE(list.is_used(1)) << "strangers free nothing";
  EXPECT_TRUE(list.is_used(499));
  for (int slot : {1, 499}) list.remove_slot(slot);
  EXPECT_FALSE(list.is_used(0));
  EXPECT_FALSE(list.is_used(1));
  EXPECT_TRUE(list.is_used(2));
  EXPECT_FALSE(list.is_used(499));
}

}  // namespace
