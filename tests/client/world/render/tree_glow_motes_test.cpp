// Glow motes over the trees as the game's frame draws them: the world pass
// queues the trees it draws at night, and the same frame draws the swarms
// with effect sheet 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "client/assets/glow_motes.h"
#include "client/effects/world_fx/effect_clock.h"
#include "tests/client/world/notify/notice_fixture.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

namespace sprite = qm::shared::sprite;
namespace effects = qm::shared::effects;

constexpr int kTreeTileX = 42;
constexpr int kTreeTileY = 41;

MessageBuilder day_phase(std::uint8_t phase) {
  MessageBuilder m(kNotifyId, 2881);
  m.u8(6, phase);
  return m;
}

class TreeGlowMotes : public NoticeFixture {
 protected:
  void SetUp() override {
    NoticeFixture::SetUp();
    stand_player_at(40, 40);
    const auto base = std::chrono::steady_clock::now();
    effects::set_effect_clock_source([base] { return base; });
    glow = new RecordingSprite;  // the tables own the sheets
    game.effect_sprites.set(0, glow);
    put_tree(104);
  }
  void TearDown() override {
    // Day again for the tests that follow, as the server would say it.
    notice(day_phase(1));
    effects::set_effect_clock_source({});
    sprite::clear_motes();
  }

  void put_tree(int sheet) {
    game.map_data->tile_at(kTreeTileX, kTreeTileY)->object_sprite =
        static_cast<std::int16_t>(sheet);
    tree = new RecordingSprite;
    game.tile_sprites.set(static_cast<std::uint64_t>(sheet), tree);
  }
  // The camera follows the player; far enough from the map's corner that
  // the whole screen lies on the map.
  void stand_player_at(int x, int y) {
    game.map_data->cell_at(player->x, player->y)->object_id = 0;
    player->x = x;
    player->y = y;
    game.map_data->cell_at(x, y)->object_id = kPlayerId;
  }
  void notice(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  void frame() {
    glow->clear();
    tree->clear();
    screen->on_render();
  }

  RecordingSprite* glow = nullptr;
  RecordingSprite* tree = nullptr;
};

TEST_F(TreeGlowMotes, AtNightEachTreeGetsItsSwarmInTheSameFrame) {
  frame();
  ASSERT_FALSE(tree->draws().empty()) << "the tree is in view";
  EXPECT_TRUE(glow->draws().empty()) << "daytime";

  notice(day_phase(2));
  frame();
  ASSERT_FALSE(tree->draws().empty());
  // The tree is drawn 16 pixels up and left of its tile's point.
  const sprite::MoteRequest request{tree->draws()[0].x + 16, tree->draws()[0].y + 16, kTreeTileX,
                                    kTreeTileY};
  const auto motes = sprite::mote_layout(request, 0.0f);
  ASSERT_EQ(glow->draws().size(), 2 * motes.size()) << "a halo and a core per mote";
  for (std::size_t i = 0; i < motes.size(); ++i) {
    EXPECT_EQ(glow->draws()[2 * i].x, motes[i].x - 6) << i;
    EXPECT_EQ(glow->draws()[2 * i].y, motes[i].y - 5) << i;
    EXPECT_EQ(glow->draws()[2 * i + 1].x, motes[i].x - 1) << i;
    EXPECT_EQ(glow->draws()[2 * i + 1].y, motes[i].y - 1) << i;
  }
  EXPECT_TRUE(sprite::mote_queue().empty()) << "the frame empties what it queued";

  notice(day_phase(1));
  frame();
  EXPECT_TRUE(glow->draws().empty()) << "morning";
}

TEST_F(TreeGlowMotes, TreesPast145HaveNone) {
  put_tree(146);
  notice(day_phase(2));
  frame();
  ASSERT_FALSE(tree->draws().empty());
  EXPECT_TRUE(glow->draws().empty());
}

}  // namespace
}  // namespace qm::test
