// The demo world's NPC services on the client: the shop keeper, blacksmith
// and city hall officer stand beside the player, the shop's goods fill the
// client's catalogue, and a purchase or a hero's piece lands in the bag.
// Requests are made by the client's own builders; answers go through the
// game's message entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/net/messages.h"
#include "client/windows/minimap/minimap_markers.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/shop_list.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/npc/dialog_box_magic_shop.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/quest_officer_service.h"
#include "tools/dev_world/recipe_service.h"
#include "tools/dev_world/shop_service.h"
#include "tools/dev_world/skill_service.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Runs the NPC services against a client already in the map. The shop catalogue is a single
// instance shared by the whole process, so it is tied to this fixture's game on the way in and
// emptied on the way out.
class ClientNpcs : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::in_map);
    read_server_tables();
    // The catalogue must know the game before any shop answer arrives, because the goods are built
    // from that game's item definitions.
    ShopCatalog::instance().set_game(&game);
  }
  void TearDown() override {
    // Cleared before the base fixture is torn down, so that no goods from this game stay in the
    // shared catalogue. The pending shop number is put back to 0 separately.
    ShopCatalog::instance().clear();
    ShopCatalog::instance().pending_shop = 0;
    ClientInWorld::TearDown();
  }
  // Plays one round trip: the service answers the request at time 0, and each answer goes into the
  // client in the order sent. The reply is returned so that a test can also check that nothing was
  // answered.
  dw::Reply send(const Bytes& m) {
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  // Builds a request in one of two layouts. Code 2564 takes the 69-byte form with both values and
  // the text; other codes take the 27-byte form, where value2 and text are ignored.
  Bytes command(std::uint16_t code, std::int32_t value1, std::int32_t value2 = 0, const std::string& text = "") {
    Bytes m(69, 0);
    if (code == 2564) {
      make_long_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                               static_cast<std::int16_t>(connection.tile_y), 0, value1, value2, 0, text, 0);
    } else {
      m.resize(27);
      make_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                          static_cast<std::int16_t>(connection.tile_y), 0);
      // Written after the builder has filled the message: the short form carries its one value in
      // bytes 11 to 14.
      qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    }
    return m;
  }
  // Matches part of a line anywhere in the record so far, so an earlier request with the same text
  // would satisfy it as well.
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  // Returns the first item with this id in slot order, or null when none is carried. The inventory
  // keeps ownership, so look it up again after a request that may change the bag.
  const CItem* carried(std::int16_t id) const {
    for (const auto& item : record.inventory) {
      if (item != nullptr && item->id == id) return item.get();
    }
    return nullptr;
  }
};

TEST_F(ClientNpcs, TheShopKeeperBlacksmithAndOfficerStandBesideThePlayer) {
  std::vector<std::uint16_t> kinds;
  // An NPC's kind is an index into the demo table, and the owner type the client knows it by is
  // found there.
  for (const dw::NpcPlace& npc : connection.npcs) kinds.push_back(dw::kDemoNpcKinds[npc.kind].owner_type);
  for (const std::uint16_t kind : {15, 24, 25}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
  }
}

TEST_F(ClientNpcs, TheShopsGoodsFillTheCatalogueInTwoSections) {
  const auto request = shop_list::make_request(2);
  send(Bytes(request.begin(), request.end()));
  const ShopCatalog& catalog = ShopCatalog::instance();
  // Counts up to the first empty slot, at most 140. A good without a client definition would leave
  // its slot empty and cut the count short.
  int goods = 0;
  while (goods < 140 && catalog.items[static_cast<std::size_t>(goods)] != nullptr) ++goods;
  EXPECT_EQ(goods, dw::kDemoShopGoods) << "every good has a definition on the client";
  ASSERT_EQ(catalog.section_headers.size(), 2u);
  // The second header sits at position 6, so the first section covers goods 0 to 5.
  EXPECT_EQ(catalog.section_headers[1].position, 6);
  const auto red_potion = std::find_if(catalog.items.begin(), catalog.items.end(),
                                       [](const auto& item) { return item != nullptr && item->id == 2; });
  ASSERT_NE(red_potion, catalog.items.end());
  EXPECT_EQ((*red_potion)->price, game.get_item_config(2)->price) << "no shop price: the definition's";
  EXPECT_TRUE(recorded("0x0FA31500 shop 2 12 goods"));
}

TEST_F(ClientNpcs, BoughtPotionsJoinTheStackAndOtherGoodsTakeSlots) {
  // The entry bag may or may not hold potions, so the count starts from 0 when there is no stack.
  const auto before = carried(dw::kDemoPotion) != nullptr ? carried(dw::kDemoPotion)->count : 0u;
  send(command(2564, 3, dw::kDemoPotion, "Healing Potion"));
  ASSERT_NE(carried(dw::kDemoPotion), nullptr);
  // Looks at the first stack only: had the three potions gone to a new slot further on, this count
  // would not have moved.
  EXPECT_EQ(carried(dw::kDemoPotion)->count, before + 3);
  EXPECT_TRUE(recorded("2564 item 12 x3"));

  send(command(2564, 2, dw::kDemoRing, "Magic Ring"));
  // Two rings were bought in one request, and they must show up as two inventory entries rather
  // than one entry with a count of 2.
  EXPECT_EQ(std::count_if(record.inventory.begin(), record.inventory.end(),
                          [](const auto& item) { return item != nullptr && item->id == dw::kDemoRing; }),
            2) << "one ring per slot";
  // An item the shop doesn't sell gets no answer at all; the only trace is the line in the record.
  EXPECT_TRUE(send(command(2564, 1, 7000, "Nothing")).messages.empty());
  EXPECT_TRUE(recorded("2564 item 7000 not sold here"));
}

TEST_F(ClientNpcs, TalkRestPrizeGoldAndHeroPiecesAreRecorded) {
  send(command(2586, 2));
  send(command(2740, 0));
  send(command(2576, 0));
  EXPECT_TRUE(recorded("2586 talk 2"));
  EXPECT_TRUE(recorded("2740 rest"));
  EXPECT_TRUE(recorded("2576 prize gold"));
  send(command(2589, dw::kDemoHeroHelm));
  ASSERT_NE(carried(dw::kDemoHeroHelm), nullptr) << "the piece is given";
  EXPECT_EQ(game.get_item_config(dw::kDemoHeroHelm)->name, "Hero's Helm");
  EXPECT_TRUE(recorded("2589 piece 405 given"));
  EXPECT_TRUE(send(command(2589, 419)).messages.empty());
  EXPECT_TRUE(recorded("2589 piece 419 not kept here"));
  Bytes short_buy = command(2564, 1, dw::kDemoPotion);
  // Cuts a valid 69-byte purchase to 40 bytes. The service has to turn it down by its length, and
  // it records that length.
  short_buy.resize(40);
  EXPECT_TRUE(send(short_buy).messages.empty());
  EXPECT_TRUE(recorded("2564 of 40 bytes"));
}

TEST_F(ClientNpcs, TalkAnswersOpenTheTalkWindowOnTheGeneratedText) {
  for (const dw::DemoTalk& talk : dw::kDemoTalks) {
    SCOPED_TRACE(talk.code);
    DialogManager& windows = *get_game_screen()->dialogs();
    // Closed before every talk, so that finding it open proves this answer opened it and not the
    // one before.
    windows.disable_dialog(DialogBox_NpcTalk::kId);
    ASSERT_EQ(send(command(2586, talk.code)).messages.size(), 1u);
    ASSERT_TRUE(windows.is_enabled(DialogBox_NpcTalk::kId));
    const auto& window = *dynamic_cast<DialogBox_NpcTalk*>(windows.get_dialog(DialogBox_NpcTalk::kId));
    EXPECT_EQ(window.text_number, dw::demo_talk_text_number(talk.code));
    const std::string lines = talk.lines;
    ASSERT_NE(get_game_screen()->npc_talk_lines[0], nullptr);
    // The window holds the text line by line, so its first line is compared with the part before
    // the first newline. When a talk has no newline, substr takes the whole text.
    EXPECT_EQ(get_game_screen()->npc_talk_lines[0]->text, lines.substr(0, lines.find('\n')));
  }
}

TEST_F(ClientNpcs, TheSorcerersShopListsTheDemoMagicTableAndLearningIsRecorded) {
  std::vector<std::uint16_t> kinds;
  for (const dw::NpcPlace& npc : connection.npcs) kinds.push_back(dw::kDemoNpcKinds[npc.kind].owner_type);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), 19), kinds.end()) << "the sorcerer stands in the field";
  // The spell catalogue is shared by the process; it is reset here and again after the lists are
  // checked, so that spells from one test don't reach another.
  SpellCatalog::instance().reset();
  record.skill_levels[dw::kMagicSkill] = dw::kDemoMagicMastery;
  DialogManager& windows = *get_game_screen()->dialogs();
  // The screen was made before the fixture's player record was handed over.
  windows.player_record = &record;
  windows.enable_dialog(DialogBox_MagicShop::kId, 0, 0, 0, nullptr);
  EXPECT_TRUE(windows.is_enabled(DialogBox_MagicShop::kId));
  // The second argument picks one group of the shop's spells, and the ids must come back in
  // exactly this order.
  EXPECT_EQ(build_magic_shop_list(game, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(build_magic_shop_list(game, 1), (std::vector<int>{10, dw::kDemoAreaSpell}));
  EXPECT_EQ(build_magic_shop_list(game, 2), (std::vector<int>{dw::kDemoBoltSpell, dw::kDemoShopSpell.id}));
  EXPECT_EQ(build_magic_shop_list(game, 3), (std::vector<int>{dw::kDemoStormPathSpell}));
  SpellCatalog::instance().reset();

  // Built by hand because command() gives the long form to 2564 only, while learning needs the
  // spell's name in its text field.
  Bytes learn(69, 0);
  make_long_common_command(learn.data(), 2574, 0, 0, 0, 0, 0, 0, dw::kDemoShopSpell.name, 0);
  EXPECT_TRUE(send(learn).messages.empty());
  EXPECT_TRUE(recorded("2574 learn Lightning"));
  EXPECT_TRUE(send(command(2941, 1)).messages.empty());
  EXPECT_TRUE(recorded("2941 unlearn 1"));
  learn.resize(30);
  send(learn);
  EXPECT_TRUE(recorded("2574 of 30 bytes"));
}

TEST_F(ClientNpcs, TheRecipeListCountsOnceItsSecondPartArrives) {
  BuildItemTable& table = BuildItemTable::instance();
  // The table is shared and may have been filled before, so the test compares versions with this
  // starting value instead of a fixed number.
  const int before = table.version;
  const std::vector<Bytes> parts = dw::recipe_list_messages();
  ASSERT_EQ(parts.size(), 2u);
  game.on_game_message(parts[0].size(), parts[0].data());
  // The first part alone must leave the version as it was, so that a reader watching the version
  // doesn't take up half a list.
  EXPECT_EQ(table.version, before);
  game.on_game_message(parts[1].size(), parts[1].data());
  EXPECT_EQ(table.version, before + 1);
  ASSERT_NE(table.recipes[2], nullptr);
  EXPECT_EQ(table.recipes[0]->name, "Magic Ring");
  EXPECT_EQ(table.recipes[0]->material_names[0], "Gold");
  EXPECT_EQ(table.recipes[0]->material_names[1], "Healing Potion");
  EXPECT_EQ(table.recipes[2]->name, "Traveller's Cape");
  // Slot 2 is filled and slot 3 is empty, so the list ends after its third place. The shared table
  // is then emptied for later tests.
  EXPECT_EQ(table.recipes[3], nullptr);
  table.recipes = {};
  table.available = {};
}

}  // namespace

namespace {

TEST_F(ClientNpcs, TheQuestOfficersMarkNamesAnNpcTheMinimapDrawsAsAnOfficerBadge) {
  const Bytes marks = dw::npc_marks_bytes(connection.npcs);
  game.on_game_message(marks.size(), marks.data());
  // A negative type sets an officer's mark apart from the other markers; officer_entry then turns
  // it into the NPC id used for the badge and the name.
  const auto officer = std::find_if(game.m_npc_markers.begin(), game.m_npc_markers.end(),
                                    [](const NpcMarker& m) { return m.npc_type < 0; });
  ASSERT_NE(officer, game.m_npc_markers.end());
  const auto entry = qm::client::minimap_markers::officer_entry(officer->npc_type);
  EXPECT_EQ(qm::client::minimap_markers::officer_row(
                qm::client::minimap_markers::officer_sprite_type(game, entry.npc_id)),
            1);
  EXPECT_EQ(qm::client::minimap_markers::officer_name(game, entry.npc_id), "Quest Officer");
  // The officer in the world keeps the look its quest board menu goes with.
  bool standing = false;
  // Checks the NPC placed in the world as well as the minimap mark, since the two carry their
  // types separately.
  for (const dw::NpcPlace& npc : connection.npcs) {
    standing = standing || dw::kDemoNpcKinds[npc.kind].owner_type == dw::kQuestOfficerOwnerType;
  }
  EXPECT_TRUE(standing);
}

}  // namespace
