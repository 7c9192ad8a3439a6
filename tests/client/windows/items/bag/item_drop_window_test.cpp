// The drop confirmation as the player meets it: Yes sends the drop, both
// buttons and any other close release the item, the window drags within the
// screen and centres again when the screen changes, the switch flips.
#include <gtest/gtest.h>

#include <string>

#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/bag/dialog_box_item_drop.h"
#include "client/windows/items/inventory_manager.h"
#include "tests/client/windows/fake_chat_font.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// The slot is used twice over: the item lies there, and it is the first argument of
// enable_dialog(), which the window keeps as its slot.
constexpr int kSlot = 6;

// Each test starts with the window already open on a locked sword, so a test that needs another
// item or a fresh window has to replace the item and lock and open again itself.
class ItemDropWindow : public qm::test::ItemNoticeFixture {
 protected:
  ItemDropWindow() {
    define_item(120, "Long Sword");
    give_item(kSlot, 120);
    // The window only has to give the lock back; taking it is done by hand here, before opening,
    // so that the later checks for an unlocked slot prove a real release.
    InventoryManager::instance().lock_slot(kSlot);
    dialogs().enable_dialog(DialogBox_ItemDrop::kId, kSlot, 1, 0, nullptr);
  }
  DialogManager& dialogs() { return *on_game->dialogs(); }
  // The window is looked up on each call and the cast result is used unchecked, so the id must
  // belong to a DialogBox_ItemDrop.
  DialogBox_ItemDrop& drop() { return *dynamic_cast<DialogBox_ItemDrop*>(dialogs().get_dialog(DialogBox_ItemDrop::kId)); }
  // A tap: the pointer moves there, presses and lets go in one frame.
  bool tap(int x, int y) {
    input()->feed_mouse_position(x, y);
    // The position goes in before the frame begins and both button changes after it, so on_click()
    // finds press and release in the same frame.
    input()->begin_frame();
    input()->feed_mouse_down(0);
    input()->feed_mouse_up(0);
    return drop().on_click();
  }
};

TEST_F(ItemDropWindow, OpensCentredOnItsSlot) {
  const auto& screen = qm::shared::render::get_screen_layout();
  // The tests write the id as a plain 4 while the fixture opens kId, which also pins the value of
  // the constant.
  EXPECT_TRUE(dialogs().is_enabled(4));
  EXPECT_EQ(drop().slot, kSlot);
  EXPECT_EQ(drop().x, (screen.logical_width - 340) / 2);
  EXPECT_EQ(drop().y, (screen.logical_height - 130) / 2);
  EXPECT_EQ(drop().w, 340);
  EXPECT_EQ(drop().h, 130);
  // Slot 9 is asked for while the window is open on 6; taking it over would leave 6 locked with no
  // window to release it.
  dialogs().enable_dialog(4, 9, 1, 0, nullptr);
  EXPECT_EQ(drop().slot, kSlot) << "an open window keeps its first slot";
}

TEST_F(ItemDropWindow, YesSendsTheDropAndReleasesTheItem) {
  player().x = 55;
  player().y = 66;
  const int x = drop().x;
  const int y = drop().y;
  // At 90 below the top edge, 80 from the left hits Yes; the next test uses 180 for No.
  const auto sent = sent_by(1, [&] { EXPECT_TRUE(tap(x + 80, y + 90)); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2561);
  EXPECT_EQ(u16_at(m, 6), 55);
  EXPECT_EQ(u16_at(m, 8), 66);
  // The three 32-bit values sit unaligned at 11, 15 and 19. The text runs from 23 up to 65, which
  // is 42 bytes, and a last 32-bit value ends the message at 69.
  EXPECT_EQ(u32_at(m, 11), static_cast<std::uint32_t>(kSlot));
  EXPECT_EQ(u32_at(m, 15), 1u) << "value 2";
  EXPECT_EQ(u32_at(m, 19), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Long Sword");
  EXPECT_EQ(u32_at(m, 65), 0u);
  EXPECT_FALSE(dialogs().is_enabled(4));
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kSlot));
}

TEST_F(ItemDropWindow, EveryCloseReleasesTheItemWithoutSending) {
  struct Case {
    const char* name;
    bool missing_definition;
    int dx;  // a tap at (x + dx, y + 90); -1: closed by the manager
  };
  const Case cases[] = {{"No", false, 180}, {"Yes without a definition", true, 80}, {"closed otherwise", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Id 5000 is never defined, so Yes has no item name to send: the window must still close and
    // unlock, but stay silent.
    give_item(kSlot, c.missing_definition ? 5000 : 120);
    // The close in the previous round released the slot and shut the window, so both are set up
    // again. In the first round the window from the fixture is still open and simply stays on the
    // same slot.
    InventoryManager::instance().lock_slot(kSlot);
    dialogs().enable_dialog(4, kSlot, 1, 0, nullptr);
    const int x = drop().x;
    const int y = drop().y;
    const auto sent = sent_by(0, [&] {
      if (c.dx < 0) {
        dialogs().disable_dialog(4);
      } else {
        EXPECT_TRUE(tap(x + c.dx, y + 90));
      }
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(dialogs().is_enabled(4));
    EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kSlot));
  }
}

TEST_F(ItemDropWindow, DraggingStopsAtTheScreenEdgeAndAScreenChangeCentresAgain) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int x = drop().x;
  const int y = drop().y;
  // The grab point is 10 right and 10 down inside the window, well above the button row at 90.
  input()->feed_mouse_position(x + 10, y + 10);
  input()->begin_frame();
  input()->feed_mouse_down(0);
  EXPECT_TRUE(drop().on_click()) << "above the buttons starts a drag";
  input()->feed_mouse_position(x + 2000, y + 10);
  // The move happens while drawing: on_draw() reads the pointer, shifts the window and clamps it,
  // here to 800 - 340 = 460.
  drop().on_draw();
  EXPECT_EQ(drop().x, screen.logical_width - 340) << "460 on an 800-wide screen";
  input()->feed_mouse_position(-500, -500);
  drop().on_draw();
  EXPECT_EQ(drop().x, 0);
  EXPECT_EQ(drop().y, 0);
  input()->feed_mouse_up(0);
  drop().on_draw();
  EXPECT_FALSE(drop().dragging);

  // The window stands at 0, 0 after the drag, so finding it in the middle again can only come from
  // the size comparison in on_draw().
  drop().last_screen_w = 1;  // as if the screen had another size at the last frame
  drop().on_draw();
  EXPECT_EQ(drop().x, (screen.logical_width - 340) / 2);
  EXPECT_EQ(drop().y, (screen.logical_height - 130) / 2);
}

TEST_F(ItemDropWindow, TheSwitchFlipsWithoutClosing) {
  // The line is hit where it is drawn, so its font must measure it.
  qm::test::FakeChatFont font{6};
  // The old renderer is saved by the member initialiser, before the constructor body replaces it.
  // The swap is declared after the font and so destroyed first, which keeps the default renderer
  // from pointing at a dead font, even when a test ends early.
  struct FontSwap {
    qm::shared::text::ITextRenderer* saved = qm::shared::text::get_default_text_renderer();
    explicit FontSwap(qm::shared::text::ITextRenderer* f) { qm::shared::text::set_default_text_renderer(f); }
    ~FontSwap() { qm::shared::text::set_default_text_renderer(saved); }
  } swap{&font};
  EXPECT_STREQ(drop().switch_text(), "No asking for a same item. OFF");
  const auto line = drop().switch_rect();
  // The OFF text has 30 characters at 6 pixels each, so 180 wide, and starts (340 - 180) / 2 = 80
  // inside the window.
  EXPECT_EQ(line.width, 6 * 30);
  EXPECT_EQ(line.x, drop().x + (340 - 180) / 2);
  EXPECT_TRUE(tap(line.x + 1, line.y + 1));
  EXPECT_TRUE(game.drop_confirm_skip);
  EXPECT_STREQ(drop().switch_text(), "No asking for a same item. ON");
  EXPECT_TRUE(dialogs().is_enabled(4));
  // The ON text is one character shorter, 174 wide, and starts at 83 instead of 80, so the
  // rectangle is asked for again before the second tap.
  EXPECT_TRUE(tap(drop().switch_rect().x + 1, line.y + 1));
  EXPECT_FALSE(game.drop_confirm_skip);
}

}  // namespace
