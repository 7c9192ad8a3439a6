// The auction house's frame in the running game: clicks resolved against the
// last drawn areas from the top down, dropdown and form gating, dropped
// items, the right click, the toast's fade and the rating form that a
// completed purchase opens through the notification route.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_frame_parts.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

using auction::AuctionHitArea;

// Opens the house over a page of six listings, the second of them sold by Carla. A click is
// resolved against the areas registered by the last drawn frame, so the helpers draw with the
// mouse in place before they tap, and work out coordinates before the list of areas is rebuilt.
// Tests that call do_action, on_click or on_item_drop directly check the window's own rules; those
// that use taps, drops and right clicks go through the game's input route as well.
class AuctionFrame : public AuctionWindowFixture {
 protected:
  AuctionFrame() {
    // The bag would cover the house's right side.
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    open_house();
    notice(page({{.id = 1}, {.id = 2, .seller = "Carla"}, {.id = 3}, {.id = 4}, {.id = 5}, {.id = 6}}));
  }

  // A frame drawn with the mouse parked at the house's corner.
  void draw() { house_frame(0, 0); }
  static std::pair<int, int> centre(const AuctionHitArea& a) { return {a.x + a.w / 2, a.y + a.h / 2}; }
  void tap_at(int sx, int sy) {
    // The frame is drawn with the mouse already at the point, so that the tap meets the areas of
    // that frame.
    frame_at(sx, sy);
    tap(sx, sy);
  }
  void tap_area(std::uint8_t code, std::int32_t argument) {
    draw();
    const AuctionHitArea* a = area(code, argument);
    // Failing here ends the helper and not the calling test, which then goes on without the tap.
    ASSERT_NE(a, nullptr) << "no area " << int(code) << " " << argument;
    // The centre is taken as plain numbers, because tap_at draws a new frame and a may no longer
    // point to a valid area.
    const auto [cx, cy] = centre(*a);
    tap_at(cx, cy);
  }
  // A point inside both areas, when they overlap.
  static std::optional<std::pair<int, int>> overlap(const AuctionHitArea& a, const AuctionHitArea& b) {
    // The shared rectangle runs from the larger of the left and top edges to the smaller of the
    // right and bottom ones. Spans 0 to 10 and 6 to 20 share 6 to 10, with the middle at 8. Areas
    // that merely touch have left equal to right and count as not overlapping.
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (left >= right || top >= bottom) return std::nullopt;
    return std::pair{(left + right) / 2, (top + bottom) / 2};
  }
  const AuctionHitArea* first_of(std::uint8_t code) {
    for (const auto& a : house().hit_areas) {
      // The pointer refers to the last frame's list and is good until the next frame is drawn.
      if (a.code == code) return &a;
    }
    return nullptr;
  }
  // A point of the window that no clickable area covers.
  std::optional<std::pair<int, int>> empty_point() {
    // A grid of points 3 apart is enough to find a gap and keeps the search short; a gap narrower
    // than that could be missed.
    for (int dy = 60; dy < DialogBox_AuctionHouse::kHeight - 2; dy += 3) {
      for (int dx = 2; dx < DialogBox_AuctionHouse::kWidth - 2; dx += 3) {
        const int sx = house().x + dx;
        const int sy = house().y + dy;
        // Codes from 32 up are left out, since they do not mark clickable areas and would
        // otherwise count as cover.
        const bool covered = std::any_of(house().hit_areas.begin(), house().hit_areas.end(),
                                         [&](const AuctionHitArea& a) { return a.code < 32 && a.contains(sx, sy); });
        if (!covered) return std::pair{sx, sy};
      }
    }
    return std::nullopt;
  }
  void right_click_at(int sx, int sy) {
    now += 1000;  // right clicks close together count as one
    input()->begin_frame();
    input()->feed_mouse_position(sx, sy);
    input()->feed_mouse_down(1);
    // The press and the release are handled in separate input frames, as the game would see them
    // from a real mouse.
    game.process_player_input(sx, sy, 0, 0, 0, 1);
    input()->begin_frame();
    input()->feed_mouse_up(1);
    game.process_player_input(sx, sy, 0, 0, 0, 0);
  }
  static MessageBuilder status(std::int16_t code, std::int32_t listing_id, const std::string& text) {
    MessageBuilder m(kNotifyId, auction::kNotifyStatus);
    // The length is one more than the text so that the closing zero byte is sent with it.
    m.i16(6, code).i32(8, listing_id).text(16, text, text.size() + 1);
    return m;
  }
};

TEST_F(AuctionFrame, TheFormShieldsTheControlsUnderIt) {
  // The Buy button carries the id of the listing it buys, here the one that is selected.
  tap_area(auction::kActBuy, static_cast<std::int32_t>(model().selected_id));
  ASSERT_EQ(house().modal.kind, auction::kConfirmPurchase);
  draw();
  const AuctionHitArea* box = first_of(auction::kActModalBox);
  ASSERT_NE(box, nullptr);
  std::optional<std::pair<int, int>> under;
  std::uint32_t tile_id = 0;
  for (const auto& a : house().hit_areas) {
    // The selected tile is no use for this check: clicking it would leave the selection as it is,
    // whether or not the form let the click through.
    if (a.code != auction::kActTile || a.argument == static_cast<std::int32_t>(model().selected_id)) continue;
    // The point is kept by value, so it stays usable after the frames that follow.
    if ((under = overlap(a, *box))) {
      tile_id = static_cast<std::uint32_t>(a.argument);
      break;
    }
  }
  ASSERT_TRUE(under) << "the form covers no other tile";
  const std::uint32_t before = model().selected_id;
  tap_at(under->first, under->second);
  EXPECT_EQ(model().selected_id, before) << "tile " << tile_id << " acted through the form";
  EXPECT_EQ(house().modal.kind, auction::kConfirmPurchase) << "the box swallows the click";

  // Outside the box the backdrop closes the form.
  tap_at(house().x + 2, house().y + DialogBox_AuctionHouse::kHeight - 3);
  EXPECT_EQ(house().modal.kind, auction::kNoModal);
  EXPECT_TRUE(window_open(kHouse));
}

TEST_F(AuctionFrame, WhileAFormIsOpenOnlyItsOwnCodesAct) {
  house().open_modal(auction::kRateSeller, listing(1, 100));
  struct Case {
    std::uint8_t code;
    std::int32_t argument;
    int stars;
  };
  // A star count of 0 marks an action that must have no effect; its result is checked after the
  // loop. Star arguments are brought into 1 to 5, so 9 gives 5 and -2 gives 1.
  const Case cases[] = {
      {auction::kActTile, 3, 0}, {auction::kActTab, 2, 0}, {auction::kActModalStar, 4, 4},
      {auction::kActModalStar, 9, 5}, {auction::kActModalStar, -2, 1},
  };
  for (const Case& c : cases) {
    // Called without a click, so the refusal has to come from the action itself and not from the
    // form covering the control.
    house().do_action(c.code, c.argument);
    if (c.stars != 0) {
      EXPECT_EQ(house().modal.listing.my_rating, c.stars) << int(c.code) << " " << c.argument;
    }
  }
  EXPECT_EQ(house().tab, auction::kTabBrowse);
  EXPECT_NE(model().selected_id, 3u);
}

TEST_F(AuctionFrame, TheOpenDropdownListShieldsTheGrid) {
  tap_area(auction::kActDropdownButton, auction::kSortDropdown);
  ASSERT_EQ(house().open_dropdown, auction::kSortDropdown);
  draw();
  const AuctionHitArea* list = first_of(auction::kActDropdownList);
  ASSERT_NE(list, nullptr);
  std::optional<std::pair<int, int>> on_row;
  std::int32_t row = -1;
  for (const auto& tile : house().hit_areas) {
    if (tile.code != auction::kActTile) continue;
    for (const auto& r : house().hit_areas) {
      // Row 0 is skipped because the sort is already 0, and choosing it would not show whether the
      // click had reached the row.
      if (r.code == auction::kActDropdownRow && r.argument > 0 && (on_row = overlap(tile, r))) {
        row = r.argument;
        break;
      }
    }
    // The inner break leaves just the loop over rows; this one ends the search as well.
    if (on_row) break;
  }
  ASSERT_TRUE(on_row) << "the list covers no tile";
  const std::uint32_t before = model().selected_id;
  tap_at(on_row->first, on_row->second);
  // One point lies on both a row and a tile: the row acts and the tile's selection stays as it
  // was.
  EXPECT_EQ(house().sort, row);
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  EXPECT_EQ(model().selected_id, before);
}

TEST_F(AuctionFrame, AnotherControlClosesTheDropdownAndStillActs) {
  tap_area(auction::kActDropdownButton, auction::kSortDropdown);
  ASSERT_EQ(house().open_dropdown, auction::kSortDropdown);
  // A single click does both: it closes the list and changes the category, so the player need not
  // click twice.
  tap_area(auction::kActCategory, 2);
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  EXPECT_EQ(house().category, 2);

  // Its own button closes it; another dropdown's button swaps it.
  tap_area(auction::kActDropdownButton, auction::kSortDropdown);
  tap_area(auction::kActDropdownButton, auction::kSortDropdown);
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  // With the attribute list open, the sort button must switch to its own list and not just close
  // the open one.
  tap_area(auction::kActDropdownButton, auction::kAttributeDropdown);
  tap_area(auction::kActDropdownButton, auction::kSortDropdown);
  EXPECT_EQ(house().open_dropdown, auction::kSortDropdown);
}

TEST_F(AuctionFrame, EmptySpaceOnlyClosesTheDropdown) {
  draw();
  // Searched for while no dropdown is open, and kept as plain coordinates for both halves of the
  // test.
  const auto empty = empty_point();
  ASSERT_TRUE(empty);
  frame_at(empty->first, empty->second);
  // The return value tells the caller whether the window used the click.
  EXPECT_FALSE(house().on_click()) << "nothing open: the click is not the window's";

  tap_area(auction::kActDropdownButton, auction::kAttributeDropdown);
  frame_at(empty->first, empty->second);
  const auto before = house().category;
  // Same point, but now the click closes the open list and therefore counts as used.
  EXPECT_TRUE(house().on_click());
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  EXPECT_EQ(house().category, before);
  EXPECT_TRUE(window_open(kHouse));
}

TEST_F(AuctionFrame, TabArgumentsAreClampedAndMyAuctionsAsksForOwnData) {
  struct Case {
    std::int32_t argument;
    std::uint8_t tab;
    std::size_t own_data_requests;
  };
  // Arguments are held within the three tabs, so 7 ends on the last and -1 on the first. Each
  // change to My Auctions asks for the player's data again, as the last row shows after a visit to
  // Sell.
  const Case cases[] = {{7, auction::kTabMine, 1}, {-1, auction::kTabBrowse, 0}, {1, auction::kTabSell, 0},
                        {2, auction::kTabMine, 1}};
  for (const Case& c : cases) {
    const auto sent = commands_by(c.own_data_requests, [&] { house().do_action(auction::kActTab, c.argument); });
    EXPECT_EQ(house().tab, c.tab) << c.argument;
    // Counts the request by its command number, since the total alone would not tell which command
    // was sent.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Command& m) { return m.command == 2982; }),
              static_cast<long>(c.own_data_requests))
        << c.argument;
  }
  // A person's tap on the tab does the same.
  house().do_action(auction::kActTab, 0);
  // The tab was put back to Browse first, so that the tap is a real change of tab.
  const auto sent = commands_by(1, [&] { tap_area(auction::kActTab, 2); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2982);
  EXPECT_EQ(house().tab, auction::kTabMine);
}

TEST_F(AuctionFrame, OnlyASellableBagItemDroppedIsTaken) {
  carry(0, kGold, 10, 10, 500);
  carry(1, kSword, 40, 10);
  carry(2, kSword, 70, 10);
  InventoryManager::instance().lock_slot(2);
  house().open_modal(auction::kMakeOffer, listing(1, 100));
  struct Case {
    int slot;
    bool taken;
  };
  // Slot 0 is gold, slot 2 is locked, slot 7 holds nothing and -1 is no slot. The sword in slot 1
  // comes last, so that the state checked after the loop is the one its drop left behind.
  const Case cases[] = {{0, false}, {2, false}, {7, false}, {-1, false}, {1, true}};
  for (const Case& c : cases) {
    // on_item_drop takes no argument; it reads the dragged item from the cursor's selection, which
    // must be set beforehand.
    mouse_cursor::select(2, c.slot, 0, 0);
    EXPECT_EQ(house().on_item_drop(), c.taken) << c.slot;
  }
  // The selection is shared state outside the window, so it is cleared once the drops are done.
  mouse_cursor::clear_selection();
  EXPECT_EQ(house().tab, auction::kTabSell);
  EXPECT_EQ(house().chosen_slot, 1);
  EXPECT_EQ(house().modal.kind, auction::kNoModal) << "the drop closes the form";
}

TEST_F(AuctionFrame, ASwordDraggedOntoTheHouseOpensSellItem) {
  carry(1, kSword, 40, 10);
  // A price typed for an earlier item must not carry over to the one dropped now.
  house().price_text = "55";
  // Unlike the direct calls to on_item_drop, this goes through the game's own drag and drop.
  drop_at(1, house().x + 300, house().y + 200);
  EXPECT_EQ(house().tab, auction::kTabSell);
  EXPECT_EQ(house().chosen_slot, 1);
  EXPECT_TRUE(house().price_text.empty());
}

TEST_F(AuctionFrame, RightClickClosesTheFormThenTheDropdownThenTheWindow) {
  draw();
  const int sx = house().x + 300;
  const int sy = house().y + 300;
  house().open_modal(auction::kCancelAuction, listing(1, 100));
  // One click takes away one layer, so the window behind the form has to stay open.
  right_click_at(sx, sy);
  EXPECT_EQ(house().modal.kind, auction::kNoModal);
  EXPECT_TRUE(window_open(kHouse));

  house().open_dropdown = auction::kSortDropdown;
  right_click_at(sx, sy);
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  EXPECT_TRUE(window_open(kHouse));

  // False means the window had nothing of its own left to close; in the click that follows, the
  // window itself is closed.
  EXPECT_FALSE(house().on_right_click());
  right_click_at(sx, sy);
  EXPECT_FALSE(window_open(kHouse));
}

TEST_F(AuctionFrame, ToastRisesInAndFadesOut) {
  struct Case {
    std::int64_t t;
    float opacity;
  };
  // Opacity climbs over the first 160 ms, so 80 gives 0.5, and falls over the 350 ms from 3650 to
  // 4000, so 3825 gives 175 / 350 = 0.5. Times before the start and after the end give 0.
  const Case cases[] = {{-5, 0.0f},   {0, 0.0f},      {80, 0.5f},    {160, 1.0f}, {2000, 1.0f},
                        {3650, 1.0f}, {3825, 0.5f},   {4000, 0.0f},  {4001, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(auction::toast_opacity(c.t), c.opacity, 1e-4) << c.t;

  // Drawn: half way up after 80 ms, text gone after 4000.
  house().show_toast("Sold", true);
  now += 80;
  draw();
  const RecordingRenderer::ShapeCall* box = nullptr;
  for (const auto& s : recorded().shapes) {
    // The toast's box is picked out by its fill colour, and the last match is kept.
    if (s.kind == RecordingRenderer::ShapeCall::kRoundFill && s.color.r == 0x08 && s.color.g == 0x0A) box = &s;
  }
  ASSERT_NE(box, nullptr);
  // Half the opacity at 80 ms gives 120, so the box is at 240 when fully shown.
  EXPECT_EQ(box->color.a, 120);
  // The box comes up from below: halfway through it is still 4 under its resting height of 420.
  EXPECT_EQ(box->y, house().y + 420 + 4);
  // The toast is now 4080 ms old, past its end, and it is the next draw that removes its text.
  now += 4000;
  draw();
  EXPECT_TRUE(model().toast.text.empty());
}

TEST_F(AuctionFrame, ACompletedPurchaseOpensTheRatingFormUnlessAFormIsOpen) {
  struct Case {
    const char* name;
    std::optional<auction::AuctionModalKind> open_first;
    bool window_open;
    auction::AuctionModalKind expected;
  };
  const Case cases[] = {
      {"no form", std::nullopt, true, auction::kRateSeller},
      {"an offer form", auction::kMakeOffer, true, auction::kMakeOffer},
      {"window closed", std::nullopt, false, auction::kNoModal},
  };
  for (const Case& c : cases) {
    if (!window_open(kHouse)) open_house();
    // A form left open by the case before would keep the rating form from appearing.
    house().close_modal();
    notice(page({{.id = 2, .seller = "Carla"}}));
    // The purchase has to be sent first, so that the model is waiting for the status of listing 2
    // when it arrives.
    model().send_buy(listing(2, 100, 0, "Carla"));
    if (c.open_first) house().open_modal(*c.open_first, listing(2, 100, 0, "Carla"));
    // Closed between the purchase and its status, so the answer reaches a window that is no longer
    // there.
    if (!c.window_open) dialogs().disable_dialog(kHouse);
    notice(status(auction::kStatusPurchased, 2, "Bought"));
    EXPECT_EQ(house().modal.kind, c.expected) << c.name;
    // The wish for a rating is used up even when no form opens; if it stayed set, the form could
    // appear later, out of place.
    EXPECT_FALSE(model().rating_wanted) << c.name;
    if (c.expected == auction::kRateSeller) {
      EXPECT_EQ(house().modal.listing.seller, "Carla");
    }
  }
}

TEST_F(AuctionFrame, BrowseTypesIntoTheSearchFieldAndOtherTabsLetItGo) {
  draw();
  // No click into the field is needed: the frame drawn before has given it the keyboard.
  type("Axe");
  EXPECT_EQ(house().search_text, "Axe");
  draw();
  // The typed text becomes the applied filter in the next frame, not on the key press itself.
  EXPECT_EQ(house().applied_search_text, "Axe");
  house().do_action(auction::kActSearchClear, 0);
  EXPECT_TRUE(house().search_text.empty());
  house().do_action(auction::kActTab, 2);
  draw();
  // My Auctions has no search field, so the window's text box must have been ended by this frame.
  EXPECT_FALSE(text_input_manager::instance().active);
}

}  // namespace
}  // namespace qm::test
