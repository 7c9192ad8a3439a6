// A guild's emblem fitted into a box: scaled down, never up, centred, and a
// custom mark the client does not hold yet asked of the server once.
#include "client/windows/guild/guild_emblem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/loading/stages_interface.h"
#include "client/world/notify/guild_mark_cache.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// Checks how an emblem's scale, place and frame are worked out, without real graphics: a recording
// sprite takes the icon sheet's place in the game's sprite table and notes each draw. GuildEmblem
// supplies the game and that sheet for the preset icons. GuildEmblemMark adds a scripted server,
// so that the request for a mark not held yet can be counted as it arrives.
class GuildEmblem : public ::testing::Test {
 protected:
  // Each call puts a new sheet with no draws under the icon key. The table owns it, so the
  // reference must not be used after the next call or an erase.
  RecordingSprite& icons(int frames, int width, int height) {
    auto* sheet = new RecordingSprite(frames, width, height);
    game.sprites.set(static_cast<std::uint64_t>(qm::loading::kGuildIconKey), sheet);
    return *sheet;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(GuildEmblem, PresetIconsShrinkToTheBoxAndNeverGrow) {
  // The scale is the smaller of box / frame for the two sides, at most 1. For 40 x 30 in 10 x 100
  // it is 10 / 40 = 0.25; the height 7.5 is cut to 7 and halved to 3, which gives top 50 - 3 = 47
  // and left 100 - 5 = 95.
  const struct {
    const char* name;
    int frame_w, frame_h, box_w, box_h;
    float scale;
    int width, left, top;
  } cases[] = {
      {"twice the box", 40, 30, 20, 15, 0.5f, 20, 90, 43},
      {"smaller than the box", 10, 10, 20, 15, 1.0f, 10, 95, 45},
      {"the height decides", 40, 30, 80, 15, 0.5f, 20, 90, 43},
      {"the width decides", 40, 30, 10, 100, 0.25f, 10, 95, 47},
      {"exactly the box", 20, 15, 20, 15, 1.0f, 20, 90, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSprite& sheet = icons(8, c.frame_w, c.frame_h);
    EXPECT_EQ(draw_guild_emblem(&game, "Ash", 3, 100, 50, c.box_w, c.box_h), c.width);
    ASSERT_EQ(sheet.draws().size(), 1u);
    const RecordingSprite::Draw& drawn = sheet.draws()[0];
    EXPECT_EQ(drawn.frame, 2) << "icon n is frame n - 1";
    EXPECT_FLOAT_EQ(drawn.scale(), c.scale);
    EXPECT_EQ(drawn.x, c.left);
    EXPECT_EQ(drawn.y, c.top);
    EXPECT_FALSE(drawn.params.tint);
  }
}

TEST_F(GuildEmblem, NothingToDrawGivesZero) {
  // Icon 254 would need frame 253, but 253 frames end at 252. Icon 300 has a frame on its sheet of
  // 400, so there the code itself must be refused. The zero sizes cover a frame or box that gives
  // no usable scale.
  const struct {
    const char* name;
    int icon, frames, frame_w, frame_h, box_w, box_h;
  } cases[] = {
      {"no emblem", 0, 8, 20, 20, 20, 20},
      {"past the sheet", 9, 8, 20, 20, 20, 20},
      {"one past the last frame", 254, 253, 20, 20, 20, 20},
      {"negative code", -3, 8, 20, 20, 20, 20},
      {"code above a byte", 300, 400, 20, 20, 20, 20},
      {"empty frame", 1, 8, 0, 20, 20, 20},
      {"empty box", 1, 8, 20, 20, 0, 15},
      {"negative box", 1, 8, 20, 20, 20, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSprite& sheet = icons(c.frames, c.frame_w, c.frame_h);
    EXPECT_EQ(draw_guild_emblem(&game, "Ash", c.icon, 100, 50, c.box_w, c.box_h), 0);
    EXPECT_TRUE(sheet.draws().empty());
  }
  // Done after the loop because it removes the last sheet, to which no reference is used any more.
  game.sprites.erase(static_cast<std::uint64_t>(qm::loading::kGuildIconKey));
  EXPECT_EQ(draw_guild_emblem(&game, "Ash", 1, 100, 50, 20, 20), 0) << "no sheet";
  EXPECT_EQ(draw_guild_emblem(nullptr, "Ash", 1, 100, 50, 20, 20), 0) << "no game";
}

class GuildEmblemMark : public GuildEmblem {
 protected:
  // The server belongs to this class and is destroyed before the base's game, so the socket is
  // closed here, while both still exist.
  void TearDown() override { game.m_game_socket.reset(); }
  std::size_t mark_requests() const {
    std::size_t n = 0;
    for (const auto& m : server.received()) {
      // The length is tested first, so the bytes read after it are known to be there.
      if (m.size() >= 6 && m[0] == 0x03 && m[3] == 0x1C && m[4] == 60) ++n;
    }
    return n;
  }

  qm::test::NetScriptedServer server;
};

TEST_F(GuildEmblemMark, AnUncachedMarkIsAskedForOnceAndDrawsNothing) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  // Three draws stand for three frames; each finds no mark, yet only the first may send a request.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(draw_guild_emblem(&game, "Ash", kGuildCustomMark, 100, 50, 19, 15), 0);
  }
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return mark_requests() >= 1; }));
  // Pumping goes on after the first request arrives, so that a second one would have time to show
  // up and be counted.
  for (int i = 0; i < 20; ++i) qm::test::pump_game_once(game, server);
  EXPECT_EQ(mark_requests(), 1u);
  EXPECT_TRUE(GuildMarkCache::instance().was_requested("Ash"));
}

}  // namespace
