// The dev world's effect triggers: each "/dev <word>" line of the table is
// answered before the other dev lines and recorded under the dev stage; the
// level-up line raises the character one level and the client plays the
// level-up effect from the notice; the generated level-up sheet reads back
// as a valid one.
#include "tools/dev_world/effect_triggers.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <set>
#include <string>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/levelup_sheet_reader.h"
#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_levelup.h"
#include "tools/dev_world/dev_commands.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

TEST(DevEffectTriggers, EveryLineIsOneDevWordNamedOnceAndOnlyTheTableAnswers) {
  std::set<std::string_view> seen;
  for (const dw::EffectTrigger& trigger : dw::effect_triggers()) {
    EXPECT_TRUE(trigger.line.starts_with(dw::kDevPrefix)) << trigger.line;
    EXPECT_GT(trigger.line.size(), dw::kDevPrefix.size()) << trigger.line;
    EXPECT_FALSE(trigger.what.empty()) << trigger.line;
    EXPECT_NE(trigger.answer, nullptr) << trigger.line;
    EXPECT_TRUE(seen.insert(trigger.line).second) << trigger.line << " twice";
    // Not taken by the older dev lines.
    EXPECT_FALSE(dw::answer_dev_command(trigger.line).has_value()) << trigger.line;
  }
  EXPECT_TRUE(seen.contains(dw::kLevelUpLine));
  dw::PlayerSheet sheet;
  for (const char* other : {"/dev levelup ", "/dev LEVELUP", "/dev levelupx", "dev levelup", "/dev level"}) {
    EXPECT_FALSE(dw::answer_effect_trigger(other, sheet).has_value()) << other;
  }
  EXPECT_EQ(sheet.level, dw::kDemoLevel) << "no other line changes the sheet";
}

class DevLevelUpLine : public ::testing::Test {
 protected:
  dw::Reply chat(std::string_view line) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000);
  }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevLevelUpLine, SendsTheLevelUpNoticeOneLevelUpToTheCap) {
  conn.sheet.stats = {11, 12, 13, 14, 15, 16};
  const dw::Reply reply = chat(dw::kLevelUpLine);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& notice = reply.messages[0];
  ASSERT_EQ(notice.size(), 34u);
  EXPECT_EQ(net::get_u32(notice.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(notice.data() + 4), 2838);
  EXPECT_EQ(i32_at(notice, 6), dw::kDemoLevel + 1);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(i32_at(notice, 10 + 4 * i), conn.sheet.stats[i]) << i;
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel + 1) << "the server's sheet agrees";
  EXPECT_EQ(world.record.lines().back(), "dev levelup " + std::to_string(dw::kDemoLevel + 1));

  conn.sheet.level = dw::kDemoMaxLevel;
  const dw::Reply capped = chat(dw::kLevelUpLine);
  ASSERT_EQ(capped.messages.size(), 1u);
  EXPECT_EQ(i32_at(capped.messages[0], 6), dw::kDemoMaxLevel) << "the cap holds";
  EXPECT_EQ(conn.sheet.level, dw::kDemoMaxLevel);
}

class ClientLevelUpLine : public dw::test_world::ClientWithBag {};

TEST_F(ClientLevelUpLine, TheClientRaisesItsLevelAndPlaysTheLevelUpEffect) {
  ASSERT_NE(game.player, nullptr);
  ASSERT_NE(game.effects, nullptr);
  const int before = game.player->level;
  chat(std::string(dw::kLevelUpLine));
  EXPECT_EQ(game.player->level, before + 1);
  int level_up_effects = 0;
  for (const auto& effect : game.effects->slots) {
    if (effect != nullptr && effect->type == 254) ++level_up_effects;
  }
  EXPECT_EQ(level_up_effects, 1);
}

TEST(DevLevelUpArt, TheGeneratedSheetReadsBackValidAndHoldsItsGrid) {
  qm::test::TempDir dir;
  dw::write_levelup_art(dir.path());
  LevelUpSheetValues v;
  ASSERT_EQ(read_levelup_json(qm::test::read_text(dir.path() / "sprites/effects/levelup_vover2.json"), v),
            LevelUpJson::kRead);
  EXPECT_TRUE(levelup_values_valid(v));
  EXPECT_EQ(v.count, dw::kLevelUpFrames);
  EXPECT_EQ(v.cols, dw::kLevelUpColumns);
  EXPECT_EQ(v.pivot_x, dw::kLevelUpPivotX);
  EXPECT_EQ(v.pivot_y, dw::kLevelUpPivotY);
  // Ends before the light pillar behind it (125 frames of 16 ms).
  EXPECT_LT(v.count * v.ms, 125 * 16);
  sf::Image grid;
  ASSERT_TRUE(grid.loadFromFile((dir.path() / "sprites/effects/levelup_vover2.png").string()));
  const int rows = (v.count + v.cols - 1) / v.cols;
  EXPECT_EQ(grid.getSize().x, static_cast<unsigned>(v.w * v.cols));
  EXPECT_EQ(grid.getSize().y, static_cast<unsigned>(v.h * rows));
  // Every frame shows the sheet's colour at its pivot's column, just above the ground point.
  for (int f = 0; f < v.count; ++f) {
    const sf::Color c = grid.getPixel(static_cast<unsigned>((f % v.cols) * v.w + v.pivot_x),
                                      static_cast<unsigned>((f / v.cols) * v.h + v.pivot_y - 4));
    EXPECT_EQ(c, sf::Color(dw::kLevelUpColour.r, dw::kLevelUpColour.g, dw::kLevelUpColour.b)) << "frame " << f;
  }
}

}  // namespace
