// "/dev berserk": the set the player is dressed in, the order of what the
// line sends, the toggle, and what the game's own client makes of it (a
// complete tier-1 set on the own figure, the cast, the burst on the
// player's tile, then the berserk flag).
#include "tools/dev_world/berserk_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/core/armour_sets.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/dev_commands.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

std::uint16_t u16_at(const Bytes& m, std::size_t at) { return net::get_u16(m.data() + at); }

// What one message of the answer is, as a short tag.
std::string kind_of(const Bytes& m) {
  const std::uint32_t id = net::get_u32(m.data());
  const std::uint16_t sub = u16_at(m, 4);
  if (id == net::kMsgNotify && sub == 2908) return "off";
  if (id == net::kMsgNotify && sub == 2817) return m[59] != 0 ? "worn" : "carried";
  if (id == dw::kObjectEventId && sub == 100) return m[94 + dw::kStatusBerserkByte] != 0 ? "berserk" : "look";
  if (id == dw::kObjectEventId && sub == 4) return "cast";
  if (id == 0x0FA314DB && sub == 0x0A0D) return "burst";
  return "other";
}
std::vector<std::string> kinds_of(const std::vector<Bytes>& messages) {
  std::vector<std::string> out;
  for (const Bytes& m : messages) out.push_back(kind_of(m));
  return out;
}

dw::PlayerView alba() {
  dw::PlayerView view;
  view.name = "Alba";
  view.direction = 3;
  return view;
}

int worn_at(const dw::DemoBag& bag, int position) {
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    if (bag[slot].equipped && bag[slot].position == position) return bag[slot].id;
  }
  return 0;
}

TEST(BerserkLine, DressesInTheSetThenCastsBurstsAndGoesBerserkTypedAgainItEnds) {
  EXPECT_TRUE(dw::kBerserkLine.starts_with(dw::kDevPrefix));
  EXPECT_FALSE(dw::answer_dev_command(dw::kBerserkLine).has_value()) << "no older dev line takes it";
  dw::DemoBag bag = dw::demo_bag();
  ASSERT_EQ(worn_at(bag, 1), dw::kDemoHelm) << "the demo bag starts with the leather helm on";
  dw::PlayerSheet sheet;
  const dw::Tile tile{20, 21};
  const dw::BerserkAnswer on = dw::answer_berserk_line(bag, sheet, alba(), tile);
  EXPECT_EQ(kinds_of(on.messages), (std::vector<std::string>{"off", "worn", "worn", "worn", "worn", "look", "cast",
                                                             "burst", "berserk"}));
  EXPECT_EQ(on.record, "berserk on, set 4 worn");
  EXPECT_TRUE(sheet.berserk);
  for (int position = 1; position <= 4; ++position) {
    EXPECT_EQ(worn_at(bag, position), dw::kBerserkerSet[static_cast<std::size_t>(position - 1)]) << position;
  }
  EXPECT_FALSE(bag[2].equipped) << "the helm came off";
  EXPECT_EQ(u16_at(on.messages[0], 6), 1) << "at the head";
  EXPECT_EQ(u16_at(on.messages[0], 8), 2) << "from its slot";
  EXPECT_EQ(worn_at(bag, 8), dw::kDemoSword) << "what is worn elsewhere stays on";

  // The player's cast of the berserk spell and the burst on the player's tile.
  const Bytes& cast = on.messages[6];
  EXPECT_EQ(u16_at(cast, 6), dw::kPlayerObjectId + 30000);
  EXPECT_EQ(cast[8], 3);
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(cast.data() + 9)), dw::kBerserkSpell);
  const Bytes& burst = on.messages[7];
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(burst, 14)), dw::kBerserkBurstEffect);
  for (const std::size_t at : {6u, 10u}) {
    EXPECT_EQ(u16_at(burst, at), tile.x);
    EXPECT_EQ(u16_at(burst, at + 2), tile.y);
  }
  // Both player events carry the look: the four set words in their pairs.
  for (const std::size_t n : {5u, 8u}) {
    for (std::size_t pair = 0; pair < 4; ++pair) {
      EXPECT_EQ(static_cast<std::int16_t>(u16_at(on.messages[n], 26 + 28 + 4 * pair)), dw::kBerserkerSet[pair]);
    }
  }

  const dw::BerserkAnswer off = dw::answer_berserk_line(bag, sheet, alba(), tile);
  EXPECT_EQ(kinds_of(off.messages), (std::vector<std::string>{"look"}));
  EXPECT_EQ(off.record, "berserk off");
  EXPECT_FALSE(sheet.berserk);
  EXPECT_EQ(worn_at(bag, 2), dw::kDemoSetPlate) << "the armour stays on";

  const dw::BerserkAnswer again = dw::answer_berserk_line(bag, sheet, alba(), tile);
  EXPECT_EQ(kinds_of(again.messages), (std::vector<std::string>{"look", "cast", "burst", "berserk"}))
      << "no second set";
  EXPECT_EQ(again.record, "berserk on, set 4 worn");
  EXPECT_EQ(std::count_if(bag.begin(), bag.end(), [](const dw::BagEntry& e) { return e.id == dw::kDemoSetHelm; }), 1);
}

// A piece the player took off stays off, and a full bag takes no piece: the
// berserk comes on all the same, and the record says how much of the set is worn.
TEST(BerserkLine, APieceTakenOffOrNoRoomLeavesTheSetIncomplete) {
  dw::PlayerSheet sheet;
  dw::DemoBag full = dw::demo_bag();
  for (dw::BagEntry& e : full) {
    if (e.id == 0) e = {dw::kDemoPotion, 1};
  }
  const dw::BerserkAnswer crowded = dw::answer_berserk_line(full, sheet, alba(), {5, 5});
  EXPECT_EQ(kinds_of(crowded.messages), (std::vector<std::string>{"look", "cast", "burst", "berserk"}));
  EXPECT_EQ(crowded.record, "berserk on, set 0 worn");
  EXPECT_EQ(worn_at(full, 1), dw::kDemoHelm) << "nothing comes off for a piece that never came";

  dw::PlayerSheet other;
  dw::DemoBag bag = dw::demo_bag();
  dw::answer_berserk_line(bag, other, alba(), {5, 5});
  dw::answer_berserk_line(bag, other, alba(), {5, 5});
  for (dw::BagEntry& e : bag) {
    if (e.id == dw::kDemoSetHauberk) e.equipped = false;
  }
  EXPECT_EQ(dw::answer_berserk_line(bag, other, alba(), {5, 5}).record, "berserk on, set 3 worn");
}

// The look block: each worn item in the pair its position is drawn in, with
// its worn appearance; pairs with nothing worn name no item.
TEST(BerserkLine, TheLookNamesEveryWornItemInItsPair) {
  const std::array<std::uint8_t, 68> look = dw::worn_look(dw::demo_bag());
  const auto pair = [&](std::size_t n) {
    return std::pair{static_cast<std::int16_t>(net::get_u16(look.data() + 28 + 4 * n)),
                     static_cast<std::int16_t>(net::get_u16(look.data() + 30 + 4 * n))};
  };
  EXPECT_EQ(pair(kPairHead), std::pair(dw::kDemoHelm, dw::demo_worn_appearance(dw::kDemoHelm)));
  EXPECT_EQ(pair(kPairRightHand), std::pair(dw::kDemoSword, dw::demo_worn_appearance(dw::kDemoSword)));
  for (const std::size_t empty : {kPairBody, kPairArms, kPairLeggings, kPairBoots, kPairLeftHand, kPairBack}) {
    EXPECT_EQ(pair(empty), std::pair(std::int16_t{0}, std::int16_t{-1})) << empty;
  }
}

// Through the game's own client: the line as typed into chat.
class ClientBerserk : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    dw::test_world::ClientWithBag::SetUp();
    saved_hook = world_events::hooks().level_up_effect;
  }
  void TearDown() override {
    world_events::hooks().level_up_effect = saved_hook;
    dw::test_world::ClientWithBag::TearDown();
  }
  // The own figure as the world pass composes it.
  CEntityRenderState own_figure() const {
    LocalLook local;
    local.name = game.player->name;
    load_render_state_blocks(local.look, game.player->drawing, game.player->status);
    CEntityRenderState state;
    std::copy_n(game.player->name.begin(), std::min<std::size_t>(game.player->name.size(), 11), state.name.begin());
    apply_own_player_look(state, local, worn_items_of(game));
    return state;
  }
  std::function<bool(int, int)> saved_hook;
};

// Whether a cast that enables the hero's burst waits for it.
bool pending_cast(const std::string& name) {
  const auto& states = qm::shared::effects::HeroAura::states();
  const auto it = states.find(name);
  return it != states.end() && it->second.pending != 0;
}

TEST_F(ClientBerserk, TheOwnFigureWearsACompleteSetAndGoesBerserkAfterTheCastAndTheBurst) {
  ASSERT_NE(game.player, nullptr);
  EXPECT_EQ(qm::client::armour::armour_set_code(own_figure()), 0) << "no set before the line";
  struct Burst {
    int x, y;
    int set_code;
    std::uint8_t berserk;
    bool cast_pending;
  };
  std::optional<Burst> burst;
  world_events::hooks().level_up_effect = [&](int x, int y) {
    burst = Burst{x, y, qm::client::armour::armour_set_code(own_figure()), own_figure().berserk,
                  pending_cast("Alba")};
    return true;
  };
  chat(std::string(dw::kBerserkLine));
  ASSERT_TRUE(burst.has_value()) << "the burst never reached the client";
  EXPECT_EQ(burst->x, start.x);
  EXPECT_EQ(burst->y, start.y);
  EXPECT_EQ(burst->set_code, 1) << "dressed before the burst";
  EXPECT_EQ(burst->berserk, 0) << "the flag comes after the burst";
  EXPECT_TRUE(burst->cast_pending) << "the cast of the burst's spell comes before the burst";

  const CEntityRenderState figure = own_figure();
  EXPECT_EQ(qm::client::armour::armour_set_code(figure), 1);
  EXPECT_EQ(figure.equipment[kPairBody].item_id, dw::kDemoSetPlate);
  EXPECT_EQ(figure.equipment[kPairHead].appearance, dw::demo_worn_appearance(dw::kDemoSetHelm));
  EXPECT_NE(figure.berserk, 0);
  EXPECT_EQ(game.inventory_equipped[2], 0) << "the client took the leather helm off too";
  EXPECT_EQ(world.record.lines().back(), "dev berserk on, set 4 worn");

  chat(std::string(dw::kBerserkLine));
  EXPECT_EQ(own_figure().berserk, 0);
  EXPECT_EQ(qm::client::armour::armour_set_code(own_figure()), 1) << "the set stays on";
  EXPECT_EQ(world.record.lines().back(), "dev berserk off");
}

}  // namespace
