/*
 * Feeds hand-built upgrade, transform, points, refusal and take-off messages to
 * notify_item_upgrade and checks what they leave in the inventory, the upgrade window, the sounds
 * and the player's look. The handler picks its branch by the sub code, which the helper reads back
 * out of the message itself. Tests that touch the look read the render state out of the player,
 * change it, store it again and read it once more after the message. Sound requests pile up across
 * messages, so a test that expects an exact list either clears them first or counts them all.
 */
#include <gtest/gtest.h>

#include "client/effects/engine/effect_manager.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"
#include "client/world/notify/item_notices.h"
#include "client/world/render/render_state_blocks.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace qm::test {
namespace {

using Sounds = std::vector<std::pair<int, int>>;

class ItemUpgradeTest : public ItemNoticeFixture {
 protected:
  // Inventory slot 0 is a real slot, so an empty position has to hold -1. With zeros, the
  // positions would seem to wear the item in slot 0.
  ItemUpgradeTest() {
    player().appearance_type = 2;
    game.equipped_slot_by_position.fill(-1);
  }
  // The sub code sits at offset 4, behind the four-byte message id, and the payload starts at 6.
  // Reading it back from the bytes lets one helper serve every sub code the tests send.
  void notify(const MessageBuilder& m) {
    notify_item_upgrade(game, u16_at(m.bytes(), 4), reader(m));
  }
  // The slot is signed, so -1 can be sent as a bad one. The values at 25 and 33 end up in
  // attribute words 4 and 6, and the one at 25 can also become the item's maximum durability.
  MessageBuilder upgrade_result(int slot, int level) {
    MessageBuilder m(kNotifyId, 2979);
    m.i16(6, static_cast<std::int16_t>(slot)).u8(13, static_cast<std::uint8_t>(level));
    m.u8(23, 1).i16(25, 11).i16(29, 22).i16(33, 33);
    return m;
  }
  // The result is a copy unpacked from the player's drawing and status blocks. A change to it
  // reaches the player only through store_render_state_blocks.
  CEntityRenderState look() const {
    CEntityRenderState state;
    load_render_state_blocks(state, game.player->drawing, game.player->status);
    return state;
  }
  // The window object exists while closed too, so tests can read its state without opening it. The
  // cast is dereferenced at once and relies on the dialog under this id having this type.
  DialogBox_UpgradeMenu& upgrade_window() {
    return *dynamic_cast<DialogBox_UpgradeMenu*>(on_game->dialogs()->get_dialog(DialogBox_UpgradeMenu::kId));
  }
  // What is worn is recorded twice, by inventory slot and by body position, and both records must
  // agree before a take-off is sent. The backup slot is kept apart in previous_equip_slots and is
  // left as it was.
  void wear(int slot, int position) {
    game.inventory_equipped[static_cast<std::size_t>(slot)] = 1;
    game.equipped_slot_by_position[static_cast<std::size_t>(position)] =
        static_cast<std::int16_t>(slot);
  }
};

TEST_F(ItemUpgradeTest, RisingLevelIsSuccessAndEqualLevelIsFailure) {
  struct Case {
    int old_level, new_level;
    std::uint8_t state;
    Sounds sounds;
  };
  // The new level is compared with the one the item holds before the message: 2 to 3 gives state 3
  // and two sounds, while 2 to 2 and 5 to 1 give state 4 and one sound. The failed cases still
  // store the level sent, so the last item drops from 5 to 1.
  const Case cases[] = {{2, 3, 3, {{2, 23}, {0, 21}}}, {2, 2, 4, {{2, 24}}}, {5, 1, 4, {{2, 24}}}};
  on_game->dialogs()->enable_dialog(34, 0, 0, 0, nullptr);
  for (const Case& c : cases) {
    AudioManager::instance().clear_sound_requests();
    give_item(1, 12).upgrade_level() = static_cast<std::uint8_t>(c.old_level);
    upgrade_window().item_slot = 1;
    // The former case left the window in state 3 or 4, so it is put back to waiting for a result.
    upgrade_window().state = DialogBox_UpgradeMenu::kUpgrading;
    notify(upgrade_result(1, c.new_level));
    EXPECT_EQ(upgrade_window().state, c.state) << c.new_level;
    EXPECT_EQ(sounds(), c.sounds) << c.new_level;
    const CItem& item = *player().inventory[1];
    EXPECT_EQ(item.upgrade_level(), c.new_level);
    EXPECT_EQ(item.epic, 1);  // the epic marker
    EXPECT_EQ(item.attribute_words[4], 11);
    EXPECT_EQ(item.attribute_words[6], 33);
  }
  // The last request comes from the 5 to 1 case, so this is the distance of the failure sound.
  EXPECT_EQ(AudioManager::instance().sound_requests().back().distance, 5);
  // Another item's change is no result of this window.
  give_item(2, 12).upgrade_level() = 1;
  // The window still holds slot 1 and the message names slot 2. Going from 1 to 1 would count as a
  // failure, so a mix-up of the slots would show as state 4.
  upgrade_window().state = DialogBox_UpgradeMenu::kUpgrading;
  notify(upgrade_result(2, 1));
  EXPECT_EQ(upgrade_window().state, DialogBox_UpgradeMenu::kUpgrading);
}

TEST_F(ItemUpgradeTest, FailureIsSilentWhileTheEnchantingWindowIsOpen) {
  on_game->dialogs()->enable_dialog(94, 0, 0, 0, nullptr);
  give_item(1, 12);
  // Level 0 cannot be above the item's own level, so this is a failure, and its sound 24 is held
  // back while dialog 94 is open.
  notify(upgrade_result(1, 0));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(upgrade_window().state, 0);  // the upgrade window is closed
}

TEST_F(ItemUpgradeTest, MaximumDurabilityFollowsTheValueAtTwentyFive) {
  // Both the definition and the item stand at 10, so the 11 expected below can only come from the
  // message.
  define_item(12, "Sword").max_durability = 10;
  give_item(1, 12).max_durability = 10;
  notify(upgrade_result(1, 0));
  EXPECT_EQ(player().inventory[1]->max_durability, 11);
}

TEST_F(ItemUpgradeTest, BadSlotsChangeNothing) {
  // Slot 2 is an ordinary number but holds no item here, while -1 and 50 are no usable slots. All
  // three sub codes that carry a slot have to turn them down before they reach for an item.
  for (const int slot : {-1, 2, 50}) {
    notify(upgrade_result(slot, 3));
    MessageBuilder transformed(kNotifyId, 2981);
    transformed.i16(6, static_cast<std::int16_t>(slot)).i16(64, 5);
    notify(transformed);
    MessageBuilder taken_off(kNotifyId, 2908);
    taken_off.i16(6, 8).i16(8, static_cast<std::int16_t>(slot));
    notify(taken_off);
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(ItemUpgradeTest, TransformWithoutNewIdKeepsTheIdAndCopiesTheRest) {
  give_item(3, 12);
  MessageBuilder m(kNotifyId, 2981);
  // The fields do not land in the order of the attribute words: the byte at 13 goes to word 5, and
  // the values at 66 and 68 go to words 4 and 6.
  m.i16(6, 3).u16(9, 640).u8(11, 8).u8(13, 250).u8(19, 6).u8(20, 1).u8(21, 2);
  m.i16(64, 0).u16(66, 70).u16(68, 71);
  notify(m);
  const CItem& item = *player().inventory[3];
  EXPECT_EQ(item.id, 12);
  EXPECT_EQ(item.durability, 640);
  EXPECT_EQ(item.colour, 8);
  EXPECT_EQ(item.attribute_words[5], 250);
  EXPECT_EQ(item.upgrade_level(), 6);
  EXPECT_EQ(item.epic, 1);
  EXPECT_EQ(item.extra_instance_byte, 2);
  EXPECT_EQ(item.attribute_words[4], 70);
  EXPECT_EQ(item.attribute_words[6], 71);
  EXPECT_EQ(sounds(), (Sounds{{2, 23}, {0, 21}}));

  // The builder writes over the same offset, so the rest of the message stays as it was. An id of
  // 7000 is refused like 0 and the item stays 12, while 99 is taken.
  m.i16(64, 7000);
  notify(m);
  EXPECT_EQ(player().inventory[3]->id, 12);
  m.i16(64, 99);
  notify(m);
  EXPECT_EQ(player().inventory[3]->id, 99);
}

TEST_F(ItemUpgradeTest, MajesticPointsRiseWithSoundAndEffectButFallQuietly) {
  // Emptying the effects first makes slot 0 the place where the new effect must appear, and the
  // same call before the fall lets a null slot 0 prove that none was added.
  game.effects->clear();
  MessageBuilder rise(kNotifyId, 2980);
  rise.i16(6, 12).i16(8, 1);
  notify(rise);
  EXPECT_EQ(on_game->majestic_points, 12);
  EXPECT_EQ(sounds(), (Sounds{{0, 21}}));
  ASSERT_NE(game.effects->slot(0), nullptr);
  EXPECT_EQ(game.effects->slot(0)->type, 254);
  EXPECT_EQ(game.effects->slot(0)->src_x, 120);
  EXPECT_TRUE(posted("Item upgrade is possible."));

  AudioManager::instance().clear_sound_requests();
  game.effects->clear();
  MessageBuilder fall(kNotifyId, 2980);
  fall.i16(6, 4).i16(8, 0);
  notify(fall);
  EXPECT_EQ(on_game->majestic_points, 4);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(game.effects->slot(0), nullptr);
}

// The entry's total is where the count stands; later rises slide in as the
// reward banner, and a fall adds nothing.
TEST_F(ItemUpgradeTest, MajesticRisesAfterTheEntrysTotalFeedTheRewardBanner) {
  // The banner's state is reached without the game object, so it is reset before the test and
  // again at its end to keep totals from leaking between tests.
  reset_reward_banner();
  notify(MessageBuilder(kNotifyId, 2980).i16(6, 500).i16(8, 0));
  EXPECT_EQ(on_game->majestic_points, 500);
  EXPECT_FALSE(reward_banner_state().active) << "the first total after entering is no gain";

  // The gain is the difference from the last total: 512 - 500 = 12.
  notify(MessageBuilder(kNotifyId, 2980).i16(6, 512).i16(8, 0));
  EXPECT_TRUE(reward_banner_state().active);
  EXPECT_EQ(reward_banner_state().total, 12);
  // A fall adds nothing but moves the base down to 400, so the next total gives 403 - 400 = 3 and
  // the banner shows 12 + 3 = 15. Had the base stayed at 512, 403 would be no rise.
  notify(MessageBuilder(kNotifyId, 2980).i16(6, 400).i16(8, 0));
  notify(MessageBuilder(kNotifyId, 2980).i16(6, 403).i16(8, 0));
  EXPECT_EQ(reward_banner_state().total, 15) << "the rises, not the totals";
  reset_reward_banner();
}

TEST_F(ItemUpgradeTest, RefusalOnlyWhileTheUpgradeWindowIsOpen) {
  MessageBuilder m(kNotifyId, 2984);
  m.i16(6, 2);
  notify(m);
  EXPECT_EQ(upgrade_window().state, 0);
  EXPECT_TRUE(sounds().empty());

  on_game->dialogs()->enable_dialog(34, 0, 0, 0, nullptr);
  const std::pair<int, const char*> reasons[] = {{1, "Item is already at max upgrade level."},
                                                 {2, "This item cannot be upgraded."},
                                                 {3, "Not enough upgrade resources."},
                                                 {9, "Upgrade failed."}};
  // Reason 9 has no text of its own and gets the general one. The sounds are not cleared in the
  // loop, so the count of 4 after it means one sound for each refusal.
  for (const auto& [reason, text] : reasons) {
    notify(MessageBuilder(kNotifyId, 2984).i16(6, static_cast<std::int16_t>(reason)));
    EXPECT_EQ(upgrade_window().state, 5);
    EXPECT_EQ(upgrade_window().message, text);
  }
  EXPECT_EQ(sounds().size(), 4u);
}

TEST_F(ItemUpgradeTest, TakeOffWithBackupOfTheSameSlotEmptiesThePositionAndTheLook) {
  CItem& sword = define_item(12, "Sword");
  sword.equip_position = 8;
  sword.appearance_class = 40;
  give_item(2, 12).colour = 3;
  wear(2, 8);
  // The backup names the very slot being taken off. Wearing it again would undo the take-off, so
  // the position and the backup must both end at -1.
  game.previous_equip_slots[8] = 2;
  CEntityRenderState before = look();
  // The glow and the cape key are planted by hand, so the zeros afterwards show that the take-off
  // cleared them. An emptied pair is item 0 with appearance -1, not 0.
  before.equipment[kPairRightHand] = {12, 40};
  before.right_glow_kind = 2;
  before.custom_cape_key = 99;
  store_render_state_blocks(before, player().drawing, player().status);

  notify(MessageBuilder(kNotifyId, 2908).i16(6, 8).i16(8, 2));
  EXPECT_EQ(game.equipped_slot_by_position[8], -1);
  EXPECT_EQ(game.inventory_equipped[2], 0);
  EXPECT_EQ(game.previous_equip_slots[8], -1);
  const CEntityRenderState after = look();
  EXPECT_EQ(after.equipment[kPairRightHand].item_id, 0);
  EXPECT_EQ(after.equipment[kPairRightHand].appearance, -1);
  EXPECT_EQ(after.right_glow_kind, 0);
  EXPECT_EQ(after.custom_cape_key, 0u);
}

TEST_F(ItemUpgradeTest, TakeOffWearsTheBackupAndRebuildsTheLook) {
  CItem& sword = define_item(12, "Sword");
  sword.equip_position = 8;
  CItem& axe = define_item(13, "Axe");
  axe.equip_position = 8;
  axe.appearance_class = 41;
  CItem& cape = define_item(14, "Cape");
  cape.equip_position = 12;
  cape.appearance_class = 7;
  give_item(2, 12);
  CItem& backup = give_item(4, 13);
  backup.colour = 5;
  backup.dye = 6;
  give_item(6, 14);
  player().inventory[6]->appearance_key = 0xABCDu;
  wear(2, 8);
  wear(6, 12);
  // Slot 4 holds the axe for the same position, so taking off the sword in slot 2 must put on slot
  // 4 at once.
  game.previous_equip_slots[8] = 4;
  CEntityRenderState before = look();
  // The stored look knows neither the axe nor the cape, so both must be rebuilt from the worn
  // slots. The glow of 3 stays because the right hand is filled again; with an empty hand it goes
  // to 0.
  before.right_glow_kind = 3;
  store_render_state_blocks(before, player().drawing, player().status);

  notify(MessageBuilder(kNotifyId, 2908).i16(6, 8).i16(8, 2));
  EXPECT_EQ(game.equipped_slot_by_position[8], 4);
  EXPECT_EQ(game.inventory_equipped[4], 1);
  const CEntityRenderState after = look();
  EXPECT_EQ(after.equipment[kPairRightHand].item_id, 13);
  EXPECT_EQ(after.equipment[kPairRightHand].appearance, 41);
  EXPECT_EQ(after.colours[kColourRightHand], 5);
  EXPECT_EQ(after.colours[kColourRightHand + 8], 6);
  EXPECT_EQ(after.right_glow_kind, 3);
  EXPECT_EQ(after.equipment[kPairBack].item_id, 14);
  EXPECT_EQ(after.custom_cape_key, 0xABCDu);
}

TEST_F(ItemUpgradeTest, TakingOffASpecialItemClearsItsBonus) {
  give_item(3, 4996);
  // With all seven bonuses set, the result shows that item 4996 clears index 5 and leaves its
  // neighbours alone.
  game.accessory_bonuses = {1, 1, 1, 1, 1, 1, 1};
  notify(MessageBuilder(kNotifyId, 2908).i16(6, 11).i16(8, 3));
  EXPECT_EQ(game.accessory_bonuses, (std::array<std::int32_t, 7>{1, 1, 1, 1, 1, 0, 1}));
  // A position outside 0..15 still takes the item off.
  game.inventory_equipped[3] = 1;
  notify(MessageBuilder(kNotifyId, 2908).i16(6, 16).i16(8, 3));
  EXPECT_EQ(game.inventory_equipped[3], 0);
}

}  // namespace
}  // namespace qm::test
