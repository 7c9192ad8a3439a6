// The body sprite's status looks, the rectangle kept for mouse picking, and
// the ground shadow's rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// Draws one recording sprite through the game's layer functions and reads back the parameters,
// frame and position it was given. The constructor registers that sprite under kBody; a test calls
// a layer function with that number and then looks at body->draws(). The recorded draws pile up,
// so each case in a loop clears them first. The rectangle in game.last_drawn_rect is kept by the
// game instead, and shows where a body landed or that none did.
class BodyLayer : public ::testing::Test {
 protected:
  BodyLayer() {
    body = new RecordingSprite(10, 30, 40);
    game.sprites.set(kBody, body);
  }
  // StatusLooks leaves game.player pointing at a record on its own stack, which is gone by now.
  // This body runs before the members are destroyed, so game is torn down with a null player.
  ~BodyLayer() override { game.player = nullptr; }

  static constexpr int kBody = 17000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  RecordingSprite* body = nullptr;
};

// One row of inputs with the draw they must give. rgb is compared only when tint is set, so
// untinted rows carry zeros there.
struct Look {
  const char* name;
  int owner_type;
  bool ghost, frozen, petrified, red_ghost, ghost_form;
  int side;
  bool vuzariv;
  // expected
  float alpha;
  bool tint, dye;
  std::array<int, 3> rgb;
  std::uint32_t blend;
  int frame;
};

TEST_F(BodyLayer, StatusLooks) {
  // Rows with several statuses fix their priority: red ghost beats ghost (alpha 0.5, not 0.8),
  // ghost beats frozen, and frozen beats petrified, keeping frame 6 where petrified alone forces
  // frame 0. Frozen and ghost form combine instead: the colour of the first, alpha 0.35 of the
  // second. For type 111 the colour depends on the viewer: side 1 is red to a vuzariv and blue to
  // anyone else.
  const Look looks[] = {
      {"plain", 20, false, false, false, false, false, 0, false, 1.0f, false, false, {0, 0, 0}, 0, 6},
      {"type 81 ignores status", 81, true, true, true, true, true, 1, false, 1.0f, false, false,
       {0, 0, 0}, 0, 6},
      {"red ghost", 20, true, false, false, true, false, 0, false, 0.5f, true, false,
       {255, 132, 132}, 0, 6},
      {"ghost", 20, true, true, false, false, false, 0, false, 0.8f, true, false, {200, 240, 255}, 1,
       6},
      {"frozen", 20, false, true, false, false, false, 0, false, 1.0f, true, false, {94, 160, 208},
       0, 6},
      {"frozen ghost form", 20, false, true, false, false, true, 0, false, 0.35f, true, true,
       {94, 160, 208}, 0, 6},
      {"ghost form", 20, false, false, false, false, true, 0, false, 0.35f, true, true,
       {232, 244, 255}, 0, 6},
      {"111 side 0 plain", 111, false, false, false, false, false, 0, true, 1.0f, false, false,
       {0, 0, 0}, 0, 6},
      {"111 own side red", 111, false, false, false, false, false, 1, true, 1.0f, true, false,
       {255, 105, 105}, 0, 6},
      {"111 other side blue", 111, false, false, false, false, false, 1, false, 1.0f, true, false,
       {110, 165, 255}, 0, 6},
      {"111 hostile vs non-vuzariv red", 111, false, false, false, false, false, 254, false, 1.0f,
       true, false, {255, 105, 105}, 0, 6},
      {"petrified grey frame 0", 20, false, false, true, false, false, 0, false, 1.0f, true, true,
       {220, 220, 220}, 0, 0},
      {"frozen beats petrified", 20, false, true, true, false, false, 0, false, 1.0f, true, false,
       {94, 160, 208}, 0, 6},
  };
  CPlayer record;
  game.player = &record;
  for (const Look& l : looks) {
    record.is_vuzariv = l.vuzariv ? 1 : 0;
    body->clear();
    game.draw_body_layer(kBody, 10, 20, 6, l.ghost, l.owner_type, l.frozen, l.petrified,
                         l.red_ghost, l.ghost_form, l.side);
    // Stops the test on a wrong count, because draws()[0] below would read past the end of an
    // empty list.
    ASSERT_EQ(body->draws().size(), 1u) << l.name;
    const RecordingSprite::Draw& d = body->draws()[0];
    const sprite::SpriteDrawParams& p = d.params;
    EXPECT_FLOAT_EQ(p.alpha, l.alpha) << l.name;
    EXPECT_EQ(p.tint, l.tint) << l.name;
    EXPECT_EQ(p.dye, l.dye) << l.name;
    if (l.tint) {
      EXPECT_EQ((std::array<int, 3>{p.tint_r, p.tint_g, p.tint_b}), l.rgb) << l.name;
    }
    EXPECT_EQ(p.blend_mode, l.blend) << l.name;
    EXPECT_EQ(d.frame, l.frame) << l.name;
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
  }
}

TEST_F(BodyLayer, FrozenMonsterOffIcyMapsIsTinted) {
  // The map key must make no difference: both maps expect the same frozen colour.
  for (const char* map : {"icebound", "middleland"}) {
    game.map_key = map;
    body->clear();
    game.draw_body_layer(kBody, 0, 0, 1, false, 30, true, false, false, false, 0);
    ASSERT_EQ(body->draws().size(), 1u) << map;
    const sprite::SpriteDrawParams& p = body->draws()[0].params;
    EXPECT_EQ((std::array<int, 3>{p.tint_r, p.tint_g, p.tint_b}),
              (std::array<int, 3>{94, 160, 208}))
        << map;
  }
}

TEST_F(BodyLayer, KeepsWhereTheBodyLanded) {
  game.draw_body_layer(kBody, 10, 20, 3, false, 1, false, false, false, false, 0);
  EXPECT_EQ(game.last_drawn_rect.x, 10);
  EXPECT_EQ(game.last_drawn_rect.y, 20);
  EXPECT_EQ(game.last_drawn_rect.width, 30);
  EXPECT_EQ(game.last_drawn_rect.height, 40);
}

TEST_F(BodyLayer, BadNumbersDrawNothingAndLeaveNoBody) {
  struct Case {
    int sprite_number, frame;
  };
  // kBody + 1 is a number with no sprite registered; the other rows use negative sprite or frame
  // numbers.
  const Case cases[] = {{-1, 0}, {kBody + 1, 0}, {kBody, -1}, {kBody, -128}};
  for (const Case& c : cases) {
    // A good draw fills last_drawn_rect first, so the y of -1 and the width of 0 below must come
    // from the bad draw resetting it.
    game.draw_body_layer(kBody, 10, 20, 3, false, 1, false, false, false, false, 0);
    body->clear();
    game.draw_body_layer(c.sprite_number, 10, 20, c.frame, false, 1, false, false, false, false,
                         0);
    EXPECT_TRUE(body->draws().empty()) << c.sprite_number << "/" << c.frame;
    EXPECT_EQ(game.last_drawn_rect.y, -1) << c.sprite_number << "/" << c.frame;
    EXPECT_EQ(game.last_drawn_rect.width, 0) << c.sprite_number << "/" << c.frame;
  }
}

TEST_F(BodyLayer, ShadowRules) {
  struct Case {
    int owner_type;
    bool ghost;
    int detail;
    bool drawn;
  };
  // A shadow needs a detail level above 0, no ghost and a type that is not excluded. Types 11 and
  // 104 sit next to the excluded 10 and 105, so a check by range instead of by exact number would
  // fail here.
  const Case cases[] = {
      {1, false, 2, true},   {20, false, 1, true},  {1, true, 2, false},  {1, false, 0, false},
      {10, false, 2, false}, {35, false, 2, false}, {50, false, 2, false}, {51, false, 2, false},
      {60, false, 2, false}, {65, false, 2, false}, {81, false, 2, false}, {91, false, 2, false},
      {105, false, 2, false}, {11, false, 2, true}, {104, false, 2, true},
  };
  for (const Case& c : cases) {
    ConfigManager::get().display.detailLevel = c.detail;
    body->clear();
    game.draw_optional_sprite_layer(kBody, 5, 6, 2, c.ghost, c.owner_type);
    ASSERT_EQ(body->draws().size(), c.drawn ? 1u : 0u) << c.owner_type;
    if (!c.drawn) continue;
    const RecordingSprite::Draw& d = body->draws()[0];
    EXPECT_TRUE(d.params.shadow);
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.y, 6);
    EXPECT_EQ(d.frame, 2);
  }
  // Type 1 at detail 2 drew a shadow in the first row, so only the bad numbers can explain an
  // empty list.
  ConfigManager::get().display.detailLevel = 2;
  body->clear();
  game.draw_optional_sprite_layer(-1, 5, 6, 2, false, 1);
  game.draw_optional_sprite_layer(kBody, 5, 6, -1, false, 1);
  EXPECT_TRUE(body->draws().empty());
}

}  // namespace
