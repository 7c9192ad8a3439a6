// The spell book as the running game builds it: spells the server teaches
// show as rows, and the player's mouse carries one from a row to the hotbar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game_records.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::hud::HotbarSlot;

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kSpellLearned = 2832;

// The bar art of button_bar_art.h at full size with ten slots (the fixture's
// slot_x and kSlotY): the magic button (270, 510) of side 15.
constexpr int kMagicButtonX = 277;
constexpr int kMagicButtonY = 517;

// A point inside row k of the book at its opening place.
constexpr int kRowX = DialogBox_Magic::kLeft + 40;
int row_y(int k) {
  return DialogBox_Magic::kTop + DialogBox_Magic::kRowTop + DialogBox_Magic::kRowHeight * k + 9;
}

class SpellBookDrag : public qm::test::BarInGameFixture {
 protected:
  void SetUp() override {
    BarInGameFixture::SetUp();
    // Circle I and Fire, so both the classic and the element view list them.
    ASSERT_TRUE(SpellCatalog::instance().parse(R"({"spells": [
        {"id": 4, "name": "Energy Bolt", "circle": 1, "element": 3},
        {"id": 7, "name": "Heal", "circle": 1, "element": 3},
        {"id": 9, "name": "Not Learned", "circle": 1, "element": 3}]})"));
    define_spell(4, "Energy Bolt");
    define_spell(7, "Heal");
    define_spell(9, "Not Learned");
    learn(4, "Energy Bolt");
    learn(7, "Heal");
  }

  void define_spell(int id, const char* name) {
    auto spell = std::make_unique<CMagic>();
    spell->name = name;
    game.magic_table[static_cast<std::size_t>(id)] = std::move(spell);
  }
  // The server's notice that the player learned a spell.
  void learn(int id, const std::string& name) {
    const qm::test::MessageBuilder m =
        qm::test::MessageBuilder(kNotify, kSpellLearned).u8(6, static_cast<std::uint8_t>(id)).text(7, name, 30);
    ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  }

  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }

  // One frame with the left button as the player's hand has it, drawn.
  void mouse(int x, int y, bool left) {
    hand(x, y, left);
    render();
    now += 16;
  }
  void tap(int x, int y) {
    mouse(x, y, true);
    mouse(x, y, false);
  }
  // The book opened the way a player does it: the bar's magic button.
  void open_book() {
    render();
    tap(kMagicButtonX, kMagicButtonY);
    ASSERT_TRUE(dialogs().is_enabled(DialogBox_Magic::kId)) << "the magic button opens the spell book";
  }

};

TEST_F(SpellBookDrag, ListsTheSpellsTheServerTaught) {
  auto* book = dynamic_cast<DialogBox_Magic*>(dialogs().get_dialog(DialogBox_Magic::kId));
  ASSERT_NE(book, nullptr) << "the game builds the spell book under its id";
  std::vector<int> ids;
  for (const SpellEntry* entry : book->build_spell_list()) ids.push_back(entry->id);
  EXPECT_EQ(ids, (std::vector<int>{4, 7}));
}

TEST_F(SpellBookDrag, RowCarriedToASlotPutsTheSpellThere) {
  struct Case {
    const char* label;
    int from_x, from_y;
    int to_x, to_y;
    int slot;   // where the spell should land, -1 nowhere
    int spell;
  };
  const Case cases[] = {
      {"first row onto slot 4", kRowX, row_y(0), slot_x(4), kSlotY, 4, 4},
      {"second row onto slot 0", kRowX, row_y(1), slot_x(0), kSlotY, 0, 7},
      {"let go off the bar: no slot changes", kRowX, row_y(0), 100, 300, -1, 4},
      {"below the last row: nothing picked up", kRowX, row_y(3), slot_x(2), kSlotY, -1, 4},
      {"right of the rows: the window is dragged", DialogBox_Magic::kLeft + 270, row_y(0), slot_x(2), kSlotY, -1,
       4},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i) qm::hud::clear_hotbar_slot(i);
    if (IDialogBox* book = dialogs().get_dialog(DialogBox_Magic::kId)) {
      book->x = DialogBox_Magic::kLeft;
      book->y = DialogBox_Magic::kTop;
    }
    dialogs().disable_dialog(DialogBox_Magic::kId);
    open_book();
    mouse(c.from_x, c.from_y, true);
    mouse((c.from_x + c.to_x) / 2, (c.from_y + c.to_y) / 2, true);
    mouse(c.to_x, c.to_y, true);
    mouse(c.to_x, c.to_y, false);
    for (int i = 0; i < 10; ++i) {
      const HotbarSlot expected = i == c.slot ? HotbarSlot{HotbarSlot::kSpell, c.spell} : HotbarSlot{};
      EXPECT_EQ(qm::hud::bar_slot_entry(i), expected) << c.label << ", slot " << i;
    }
    EXPECT_EQ(mouse_cursor::selected_type(), 0) << c.label << ": the cursor lets go";
    EXPECT_EQ(mouse_cursor::press_state(), 0) << c.label;
  }
}

}  // namespace
