// The character window as the player meets it in the game screen: its tabs
// and the windows it hosts, its scale, the equipment slots and paperdoll,
// taking items off and putting them on, and the MODS page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/titles/equipment_modifiers.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/character/character_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using CharacterWindow = qm::test::CharacterWindow;
using qm::test::kArrows;
using qm::test::kAxe;
using qm::test::kBody;
using qm::test::kBoots;
using qm::test::kCape;
using qm::test::kHelm;
using qm::test::kLongLeggings;
using qm::test::kRobe;
using qm::test::kSword;

// Whether the sheet goes away with its hosted window depends on how the two came to be open. It
// closes only if the hosted window brought it up. If it was open before, or the player used its
// button, it stays and falls back to the character page.
TEST_F(CharacterWindow, OpeningAndClosingHostedWindows) {
  struct Case {
    const char* name;
    bool sheet_open_before;
    int hosted;  // window opened
    bool by_button;
    bool sheet_closes_with_it;
  } cases[] = {
      {"a hosted window opens the closed sheet on its tab", false, 32, false, true},
      {"the sheet was open: it stays when the window goes", true, 62, false, false},
      {"chosen by its button: the sheet stays", true, 78, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with the sheet closed, since the row before may have left it open.
    dialogs().disable_dialog(DialogBox_Character::kId);
    if (c.sheet_open_before) dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
    // Needed for the button row: tap_button searches the buttons recorded by the last draw and
    // fails if there are none.
    frame();
    if (c.by_button) {
      tap_button(hosted_tab_of_window(c.hosted)->button_type);
    } else {
      dialogs().enable_dialog(c.hosted, 0, 0, 0, nullptr);
    }
    ASSERT_TRUE(open(DialogBox_Character::kId));
    EXPECT_EQ(sheet().page, hosted_tab_of_window(c.hosted)->page);
    EXPECT_TRUE(open(c.hosted));
    dialogs().disable_dialog(c.hosted);
    // The result is checked only after one more drawn frame, as the player would see it.
    frame();
    EXPECT_EQ(open(DialogBox_Character::kId), !c.sheet_closes_with_it);
    if (!c.sheet_closes_with_it) {
      EXPECT_EQ(sheet().page, DialogBox_Character::kCharacterPage);
    }
  }
}

// Goes through pages 2 to 10 from the character page: each round taps the bottom button, checks
// the hosted page, then returns by tab 0. The drawn frames between the taps refresh the button
// list, which differs between the two kinds of page.
TEST_F(CharacterWindow, EveryHostedIdIsATabThatTheSheetCanShow) {
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  for (int page = 2; page <= 10; ++page) {
    const HostedTab* tab = hosted_tab_of_page(page);
    ASSERT_NE(tab, nullptr) << page;
    ASSERT_NE(dialogs().get_dialog(tab->window_id), nullptr) << tab->label;
    frame();
    tap_button(tab->button_type);
    EXPECT_EQ(sheet().page, page) << tab->label;
    EXPECT_TRUE(open(tab->window_id)) << tab->label;
    EXPECT_EQ(open(DialogBox_Inventory::kId), tab->opens_inventory) << tab->label;
    frame();
    ASSERT_EQ(sheet().buttons.size(), 3u) << "a third tab on a hosted page";
    // Three tabs are 114 wide each, where the two tabs of the character page are 172.
    EXPECT_EQ(sheet().buttons[0].w, 114);
    // A hosted window takes no clicks of its own and is never dragged.
    IDialogBox* hosted = dialogs().get_dialog(tab->window_id);
    // A cross-cast from the dialog base: it gives null when the window's class does not also
    // implement f5_hosted.
    EXPECT_NE(dynamic_cast<f5_hosted*>(hosted), nullptr) << tab->label << " has no tab interface";
    EXPECT_FALSE(hosted->contains(hosted->x + 5, hosted->y + 5)) << tab->label;
    EXPECT_FALSE(hosted->can_drag()) << tab->label;
    // Some tabs open the bag along with their window. It is closed by hand so that the next
    // round's comparison with opens_inventory starts from a closed bag.
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    tap_button(0);
    frame();
    EXPECT_EQ(sheet().page, DialogBox_Character::kCharacterPage);
    EXPECT_FALSE(open(tab->window_id)) << "leaving the tab closes " << tab->label;
  }
  // Closing the sheet closes the window of its page.
  tap_button(6);
  // Button 6 hosts window 7. The loop's last frame drew the character page, so the button was
  // there to tap.
  ASSERT_TRUE(open(7));
  dialogs().disable_dialog(DialogBox_Character::kId);
  EXPECT_FALSE(open(7));
}

TEST_F(CharacterWindow, TheSelectedTabPlaysNoSoundTalentTreeAsksAndCloses) {
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  frame();
  ASSERT_EQ(sheet().buttons.size(), 2u + 12u);
  EXPECT_EQ(sheet().buttons[0].w, 172);
  // Drops sounds requested while opening, so the list holds only what the taps cause.
  AudioManager::instance().clear_sound_requests();
  tap_button(0);
  EXPECT_TRUE(sounds().empty()) << "CHARACTER is already shown";
  tap_button(2);
  EXPECT_EQ(sheet().page, DialogBox_Character::kModsPage);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  frame();
  // Returns to the character page and draws it again, because the widths below are read from the
  // last drawn buttons.
  tap_button(0);
  frame();
  // Bottom rows of four buttons.
  std::vector<int> widths;
  // The y limit of 410 leaves out the two tabs at the top, so exactly the twelve bottom buttons
  // are measured.
  for (const auto& b : sheet().buttons) {
    if (b.y >= 410) widths.push_back(b.w);
  }
  EXPECT_EQ(widths, (std::vector<int>(12, 83)));
  // Collects what is sent while the tap runs. The 16-bit number at offset 4 tells the kinds of
  // message apart throughout these tests.
  const auto sent = sent_by(1, [&] { tap_button(11); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 2775);
  EXPECT_FALSE(open(DialogBox_Character::kId));
}

// The zoom is pushed and popped once per scaled frame, and an unbalanced pair would leave later
// drawing scaled. The window size follows the setting: 360 * 0.8 = 288.
TEST_F(CharacterWindow, TheScaleShrinksTheWindowAndMapsTheMouse) {
  // A reference to the live recording, so the counts add up: 0 after the first frame, 2 after the
  // first scaled one, 4 after the second.
  auto& zooms = recorded().zoom_calls;
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  frame();
  EXPECT_TRUE(zooms.empty()) << "at 100 nothing is pushed";
  EXPECT_EQ(sheet().w, 360);
  // Changed while the window is open: the next draw takes up the new size, with no need to reopen
  // it.
  ConfigManager::get().display.f5ScalePct = 80;
  frame();
  EXPECT_EQ(sheet().w, 288);
  EXPECT_EQ(sheet().h, 394);
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_TRUE(zooms[0].push);
  EXPECT_FLOAT_EQ(zooms[0].factor, 0.8f);
  EXPECT_FALSE(zooms[1].push);
  // A page that returns early pops all the same.
  sheet().page = DialogBox_Character::kModsPage;
  frame();
  ASSERT_EQ(zooms.size(), 4u);
  EXPECT_FALSE(zooms[3].push);
  // Only the distance from the window's corner is stretched: 100 + (180 - 100) / 0.8 = 200. This
  // turns a screen position into the unscaled layout's coordinates.
  EXPECT_EQ(scale_mouse_coordinate(180, 100.0f, 0.8f), 200);
  EXPECT_FALSE(window_scale_state().active) << "the scope ends with the frame";
}

// Several equipment entries can share one box: entries 2 and 13 both belong to box 1, and 8 and 9
// to box 9. The lookup returns a bag slot, not an entry or item id, and -1 for an empty box.
TEST_F(CharacterWindow, SlotBoxesPreferFullBodyTwoHandAndTheQuiver) {
  wear(3, kBody, 2);
  wear(4, kRobe, 13);
  wear(5, kSword, 8);
  wear(6, kAxe, 9);
  CItem& arrows = wear(7, kArrows, 14);
  arrows.count = 12345;
  const EquipmentMap map = sheet().build_equipment_map();
  EXPECT_EQ(DialogBox_Character::slot_item_index(1, map), 4) << "Full Body before Body";
  EXPECT_EQ(DialogBox_Character::slot_item_index(9, map), 6) << "Two Hand before Right Hand";
  EXPECT_EQ(DialogBox_Character::slot_item_index(11, map), 7) << "a quiver item whatever its position";
  EXPECT_EQ(DialogBox_Character::slot_item_index(13, map), -1);
  // Bad positions from the server never index past the map.
  define(150, "Odd", 4, 40);
  // Item 150 claims position 40, far beyond the entries in use. Bag slot 8 must then turn up in no
  // box at all.
  wear(8, 150, 0);
  const EquipmentMap odd = sheet().build_equipment_map();
  for (int box = 0; box < equipment::kBoxes; ++box) EXPECT_NE(DialogBox_Character::slot_item_index(box, odd), 8);
}

// The widths are what 28 pixels give with the fraction dropped: 60 % is 16.8, drawn as 16, 40 % is
// 11.2, drawn as 11, and 20 % is 5.6, drawn as 5.
TEST_F(CharacterWindow, DurabilityBarsColourByWhatIsLeft) {
  struct Case {
    int durability;
    qm::shared::render::RgbaColor colour;
    int width;
  } cases[] = {{60, {64, 178, 72, 255}, 16}, {40, {222, 150, 40, 255}, 11}, {20, {205, 52, 40, 255}, 5}};
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durability);
    // The maximum belongs to the shared definition, while the durability set below belongs to the
    // single worn item.
    game.item_table[kHelm]->max_durability = 100;
    CItem& helm = wear(2, kHelm, 1);
    helm.durability = static_cast<std::uint16_t>(c.durability);
    // Without this a bar recorded for an earlier row could be found again.
    recorded().shapes.clear();
    frame();
    const equipment::Box b = equipment::box_at(0);
    bool found = false;
    for (const auto& s : recorded().shapes) {
      // The bar is recognised by place, size and colour: 30 pixels below the box's top and 3 high.
      // Alpha is not compared.
      if (s.x == sheet().x + b.x && s.y == sheet().y + b.y + 30 && s.height == 3 && s.width == c.width &&
          s.color.r == c.colour.r && s.color.g == c.colour.g && s.color.b == c.colour.b) {
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

// Two kinds of draw are told apart by ignore_pivot: slot icons set it and paperdoll layers do not.
// The mouse rests on the helm's own box, where an unlocked item would have its layer drawn a
// second time as a highlight.
TEST_F(CharacterWindow, LockedItemsAreFaintAndNeverHighlighted) {
  wear(2, kHelm, 1);
  // The lock takes the bag slot, 2, not the box or the equipment entry.
  InventoryManager::instance().lock_slot(2);
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  input()->feed_mouse_position(box_x(0), box_y(0));
  pack->clear();
  frame();
  int icons = 0;
  int layers = 0;
  for (const auto& d : pack->draws()) {
    if (d.params.ignore_pivot) {
      ++icons;
      EXPECT_FLOAT_EQ(d.params.alpha, 0.35f);
    } else {
      ++layers;
      EXPECT_FLOAT_EQ(d.params.alpha, 0.25f);
    }
  }
  EXPECT_EQ(icons, 1);
  EXPECT_EQ(layers, 1) << "the hovered box's layer is not drawn again";
}

// A hit needs an opaque pixel among the 5 x 5 points around the mouse, up to 2 away on each axis.
// With a single opaque pixel, an offset of (2, -2) still hits and (3, 0) misses. The result is the
// equipment entry, 1 for the helm and 8 for the sword, and 0 for no hit.
TEST_F(CharacterWindow, ThePaperdollIsHitOnItsOpaquePixelsTopLayerFirst) {
  // The helm (drawn last) and the cape (first) both over the same point.
  std::vector<bool> dot(20 * 20, false);
  // The mask is stored row by row, so this is column 10 of row 10 in a 20 x 20 picture.
  dot[10 * 20 + 10] = true;
  // Frame 5 is the one the fixture gives the helm, so the mask applies to that picture.
  pack->set_opacity_mask(5, dot);
  wear(2, kHelm, 1);
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  const EquipmentMap map = sheet().build_equipment_map();
  // The helm layer (72, 106) is drawn at the origin (104, 278) + (-74, -235).
  const int hx = sheet().x + 104 + 72 - 74 + 10;
  // The layer's corner comes to (102, 149) inside the window, and the added 10 leads to the one
  // opaque pixel.
  const int hy = sheet().y + 278 + 106 - 235 + 10;
  const auto hit_at = [&](int mx, int my) {
    input()->feed_mouse_position(mx, my);
    return sheet().paperdoll_hit_test(map);
  };
  EXPECT_EQ(hit_at(hx, hy), 1);
  EXPECT_EQ(hit_at(hx + 2, hy - 2), 1) << "within the 25 points";
  EXPECT_EQ(hit_at(hx + 3, hy), 0);
  // A sword layer over the helm at that point wins.
  wear(5, kSword, 8);
  // The map is a snapshot of what is worn, so it has to be built again after the sword is put on.
  const EquipmentMap both = sheet().build_equipment_map();
  const int sx = sheet().x + 104 + 57 - 74;
  const int sy = sheet().y + 278 + 157 - 235;
  input()->feed_mouse_position(sx + 3, sy + 3);
  EXPECT_EQ(sheet().paperdoll_hit_test(both), 8);
  // Looks without a paperdoll hit and draw nothing.
  for (const int look : {0, 7}) {
    // Only the look changes here. The maps still hold the worn items, so the missing hit and the
    // empty drawing come from the look alone.
    player().appearance_type = static_cast<std::int16_t>(look);
    EXPECT_EQ(hit_at(hx, hy), 0) << look;
    pack->clear();
    sheet().draw_paperdoll(sheet().x, sheet().y, both);
    EXPECT_TRUE(pack->draws().empty()) << look;
  }
}

// Later layers cover earlier ones, so drawing the boots first puts them under the long leggings.
// The item's id decides this: both kinds of leggings sit in the same entry, 4.
TEST_F(CharacterWindow, LongLeggingsDrawTheBootsFirst) {
  player().appearance_type = 5;
  wear(2, kBoots, 5);
  wear(3, kLongLeggings, 4);
  wear(4, kHelm, 1);
  const EquipmentMap map = sheet().build_equipment_map();
  pack->clear();
  sheet().draw_paperdoll(sheet().x, sheet().y, map);
  ASSERT_GE(pack->draws().size(), 3u);
  EXPECT_EQ(pack->draws()[0].frame, 12) << "boots first";
  // The boots' place changes along with the order: 290 - 235 + 278 = 333 below the window's top
  // with long leggings, but 304 with the short ones further down, where 261 replaces 290.
  EXPECT_EQ(pack->draws()[0].y, sheet().y + 278 + 290 - 235);
  EXPECT_EQ(pack->draws()[1].frame, 13) << "then the leggings";
  // Other leggings keep the table order: leggings, then boots.
  define(148, "Short Leggings", 15, 4);
  // Swapping the id on the worn item keeps its bag slot and entry, so the definition is the only
  // difference from the first half.
  player().inventory[3]->id = 148;
  pack->clear();
  sheet().draw_paperdoll(sheet().x, sheet().y, sheet().build_equipment_map());
  ASSERT_GE(pack->draws().size(), 2u);
  EXPECT_EQ(pack->draws()[0].frame, 15);
  EXPECT_EQ(pack->draws()[1].frame, 12);
  EXPECT_EQ(pack->draws()[1].y, sheet().y + 278 + 261 - 235);
}

// Two taps 100 ms apart on the same box count as a double click. What follows depends on the
// stack's count and on whether the blacksmith's window is open. Each row states the expected
// message size, and 0 means that nothing may be sent or changed.
TEST_F(CharacterWindow, DoubleClickTakesOffOrAsksTheRepairCost) {
  CItem& ring = define(1108, "Ring of Strength", 14, 11);
  ring.type = 2;
  struct Case {
    const char* name;
    int id;
    int entry;
    std::uint64_t count;
    bool blacksmith;
    std::size_t sent_bytes;  // 0: nothing sent
    int sound;
  } cases[] = {
      {"a helm comes off", kHelm, 1, 1, false, 27, 29},
      {"an accessory comes off with its bonus", 1108, 11, 1, false, 27, 53},
      {"at a blacksmith the repair cost is asked", kHelm, 1, 1, true, 69, 0},
      {"a stack of two is left alone", kHelm, 1, 2, false, 0, 0},
  };
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share one game, so the bag and both worn records are emptied first, or an item left on
    // by an earlier row would still be worn.
    for (auto& item : player().inventory) item.reset();
    game.equipped.fill(0);
    game.equip_slots.fill(-1);
    // A bonus that must drop to 0 when the ring comes off. It is set again in every row because
    // the ring's row clears it.
    game.accessory_bonuses[0] = 30;
    CItem& item = wear(2, c.id, c.entry);
    item.count = c.count;
    player().drawing[28] = 9;
    if (c.blacksmith) {
      // The open window and the talk partner together make up the visit to the blacksmith. The
      // partner's kind and id come back in the request checked below.
      dialogs().enable_dialog(11, 0, 0, 0, nullptr);
      game.talk_npc_kind = 24;
      game.talk_npc_id = 77;
    }
    AudioManager::instance().clear_sound_requests();
    // Box numbers are not entry numbers: the helm's entry 1 is shown in box 0 and the ring's entry
    // 11 in box 7.
    const int box = c.entry == 1 ? 0 : 7;
    frame();
    const auto sent = sent_by(c.sent_bytes == 0 ? 0 : 1, [&] {
      tap(box_x(box), box_y(box));
      now += 100;
      tap(box_x(box), box_y(box));
    });
    // The visit ends here, ahead of both early continues, so that no later row is still at the
    // blacksmith.
    dialogs().disable_dialog(11);
    game.talk_npc_kind = 0;
    if (c.sent_bytes == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(game.equipped[2], 1);
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), c.sent_bytes);
    // Both messages carry the bag slot, 2, at offset 11.
    EXPECT_EQ(u32_at(sent[0], 11), 2u);
    if (c.blacksmith) {
      EXPECT_EQ(u16_at(sent[0], 4), 2580);
      EXPECT_EQ(u32_at(sent[0], 15), 24u);
      // The name starts at offset 23 and is read up to its zero byte. The partner's id follows at
      // 65, and its four bytes end the 69 byte message.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 23)), "Leather Helm");
      EXPECT_EQ(u32_at(sent[0], 65), 77u);
      // Asking for the cost leaves the helm on.
      EXPECT_EQ(game.equipped[2], 1);
      continue;
    }
    EXPECT_EQ(u16_at(sent[0], 4), 2570);
    // No answer has arrived from the server at this point: the client clears both worn records as
    // soon as it sends the request.
    EXPECT_EQ(game.equipped[2], 0);
    EXPECT_EQ(game.equip_slots[static_cast<std::size_t>(c.entry)], -1);
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, c.sound}}));
    if (c.id == 1108) {
      EXPECT_EQ(game.accessory_bonuses[0], 0);
    }
    if (c.id == kHelm) {
      EXPECT_EQ(player().drawing[28], 0) << "the shown helm is gone at once";
    }
  }
}

// The refusal must hold for both ways of taking the cape off, the double click and picking it up
// with the mouse. Box 8 shows the cape's entry, 12.
TEST_F(CharacterWindow, CapeAndBootsStayOnDuringTheTeamEvent) {
  wear(2, kCape, 12);
  game.map_key = "team";
  game.team_event_active = 1;
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  frame();
  const auto sent = sent_by(0, [&] {
    tap(box_x(8), box_y(8));
    now += 100;
    tap(box_x(8), box_y(8));
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.equipped[2], 1);
  EXPECT_TRUE(posted("You cannot change cape or boots during the team event."));
  hand(box_x(8), box_y(8), true);
  // Cursor type 2 stands for a held item, the same type that the drop test below selects.
  EXPECT_NE(mouse_cursor::selected_type(), 2) << "not picked up either";
  // Lets go of the button, so the press does not stay behind.
  hand(box_x(8), box_y(8), false);
}

// The cursor is set up as if bag slot 4 were already being dragged, and the release over the
// window makes the request. The message names the bag slot at offset 11.
TEST_F(CharacterWindow, AnItemDroppedOnTheWindowIsWorn) {
  carry(4, kHelm, 10, 10);
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  mouse_cursor::select(2, 4, 0, 0);
  mouse_cursor::set_press_state(3);
  const auto sent = sent_by(1, [&] { hand(sheet().x + 250, sheet().y + 200, false); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 2562);
  EXPECT_EQ(u32_at(sent[0], 11), 4u);
}

// The MODS page sums what the game holds: the worn bag slots only, and the
// bonuses the player record carries.
TEST_F(CharacterWindow, ModsPageSumsWornItemsAndThePlayersBonuses) {
  CItem& sword = wear(0, kSword, 8);
  sword.attribute_bytes[3] = 1;  // poison resistance
  // Byte 3 holds the kind of bonus and byte 4 its amount, so the worn sword gives 4 units of
  // poison resistance.
  sword.attribute_bytes[4] = 4;
  CItem& loose = carry(1, kAxe, 0, 0);
  loose.attribute_bytes[3] = 1;
  // Were the carried axe counted as well, the sum would be 13 units instead of 4.
  loose.attribute_bytes[4] = 9;
  player().pet_bonuses[static_cast<std::size_t>(PetBonusStat::kGold)] = 17;
  player().pet_bonuses[static_cast<std::size_t>(PetBonusStat::kManaSave)] = 23;
  player().pet_bonuses[static_cast<std::size_t>(PetBonusStat::kHitRate)] = 5;
  player().pet_bonuses[static_cast<std::size_t>(PetBonusStat::kCritical)] = 40;
  // With dexterity at 0 the hit ratio checked below is the pet bonus alone, 5.
  player().dexterity = 0;
  const EquipmentModifiers m = compute_equipment_modifiers(game);
  // The expected value uses the game's own factor but at least 1, so an entry of 0 in the table
  // does not turn the sum into 0.
  const int multiplier = std::max(1, int{game.attribute_params.secondary[1][0]});
  EXPECT_EQ(m[EquipmentModifiers::kPoisonResist], 4 * multiplier) << "the carried axe is not worn";
  EXPECT_EQ(m[EquipmentModifiers::kGold], 17);
  EXPECT_EQ(m[EquipmentModifiers::kManaSave], 23);
  EXPECT_EQ(m[EquipmentModifiers::kPhysHitRatio], 5);
}

// The page shows 421 pixels at a time. Without slaying values the content is 380 high and fits.
// The first value adds 44, giving 424, which leaves 3 to scroll.
TEST_F(CharacterWindow, ModsPageHeightScrollAndValues) {
  EXPECT_EQ(mods_content_height(0), 380);
  EXPECT_EQ(mods_content_height(1), 424);
  EXPECT_EQ(mods_content_height(1) - 421, 3) << "one slaying value scrolls 3 pixels";
  // Zero counts as positive and gets a plus sign. The flag only adds the percent sign.
  EXPECT_EQ(mods_value_text(0, false), "+0");
  EXPECT_EQ(mods_value_text(0, true), "+0%");
  EXPECT_EQ(mods_value_text(-5, false), "-5");
  EXPECT_EQ(mods_value_text(12, true), "+12%");
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  sheet().page = DialogBox_Character::kModsPage;
  input()->feed_mouse_position(sheet().x + 100, sheet().y + 200);
  // One notch of the wheel while the mouse is over the page.
  input()->feed_wheel(-1);
  frame();
  EXPECT_EQ(sheet().mods_scroll, 0) << "nothing to scroll without slaying values";
  // Written directly, since the wheel cannot scroll content that fits. The tabs are then tapped
  // away and back, with a frame before each tap so that the button list is current.
  sheet().mods_scroll = 50;
  frame();
  tap_button(0);
  frame();
  tap_button(2);
  EXPECT_EQ(sheet().mods_scroll, 0) << "a tab resets the scroll";
}

}  // namespace

namespace {

// The link's box is relative to the window, so the window's corner is added for the tap. It is
// read after a drawn frame, and its width is checked first because a tap on an empty box would
// prove nothing.
TEST_F(CharacterWindow, EditProfileOpensTheOwnCardAndClosesTheSheet) {
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  frame();
  const DialogBox_Character::LinkBox link = sheet().edit_profile_box();
  ASSERT_GT(link.w, 0);
  tap(sheet().x + link.x + link.w / 2, sheet().y + link.y + link.h / 2);
  EXPECT_TRUE(open(116));
  EXPECT_FALSE(open(DialogBox_Character::kId));
}

}  // namespace
