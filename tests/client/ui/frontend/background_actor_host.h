// A small map and a recording sprite host for the background creatures.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/frontend/background_actors_draw.h"

namespace qm::test {

// Stands in for the game's map and sprite code. Tests set the public fields to shape the answers,
// then read loads, drawn and the two counters to see what the creature code asked for.
class ActorTestMap : public BackgroundActorHost {
 public:
  int width = 100;
  int height = 100;
  // Blocked tiles. A coordinate outside the set is reported open, even one beyond width and
  // height, so map bounds must be checked through those two values.
  std::set<std::pair<int, int>> closed;
  ActorTiming idle{3, 100};
  // The first number is the last frame's index, so a step has 7 + 1 frames of 60 ms and lasts 480
  // ms.
  ActorTiming moving{7, 60};
  bool load_ok = true;
  std::vector<std::string> loads;
  // Drawing side.
  bool ready = true;
  ActorViewDepth depth;
  sf::RenderTarget* target = nullptr;
  std::set<int> present;  // sprites the table holds; empty: every sprite
  int frames = 8;
  BlurSpriteFrame size{8, 8, 4, 4};
  struct Drawn {
    int sprite;
    int frame;
    float opacity;
    bool plain;
    const BackgroundActor* actor;
  };
  std::vector<Drawn> drawn;
  int sharp_draws = 0;
  int canvas_draws = 0;

  int map_width() const override { return width; }
  int map_height() const override { return height; }
  bool tile_open(int x, int y) const override { return closed.count({x, y}) == 0; }
  ActorTiming timing(int, int state) const override { return state == 1 ? moving : idle; }
  bool load_background_map(const std::string& name) override {
    // The name is recorded even when load_ok makes the load fail, so a refused attempt can still
    // be counted.
    loads.push_back(name);
    return load_ok;
  }
  bool ready_for_actors() const override { return ready; }
  ActorViewDepth view_depth() const override { return depth; }
  bool sprite_present(int sprite) const override {
    return present.empty() || present.count(sprite) != 0;
  }
  // The sprite number serves as its own index, and -1 means the sprite is absent.
  int find_loaded_sprite_index(int sprite, int, int) override {
    return sprite_present(sprite) ? sprite : -1;
  }
  int frame_count(int sprite) override { return sprite_present(sprite) ? frames : 0; }
  BlurSpriteFrame frame_size(int, int) override { return size; }
  sf::RenderTarget* render_target() override { return target; }
  void begin_actor(const Draw&) override {}
  void draw_optional_layer(const Draw&) override {}
  // What a sprite looks like when drawn into a blur canvas.
  std::function<void(sf::RenderTarget&, float, float)> paint;
  void draw_sprite_into(sf::RenderTarget& canvas, const Draw&, float x, float y) override {
    // Counted before the painter is checked, so a test without one still sees the canvas path.
    ++canvas_draws;
    if (paint) paint(canvas, x, y);
  }
  void draw_plain(const Draw& draw) override {
    ++sharp_draws;
    drawn.push_back({draw.sprite.sprite, draw.sprite.frame, draw.opacity, true, draw.actor});
  }
  void end_actor(const Draw& draw) override {
    // draw_plain has already recorded an actor drawn sharp. The pointer comparison avoids a second
    // entry for it, and an actor not at the back gets one marked as not plain.
    if (drawn.empty() || drawn.back().actor != draw.actor) {
      drawn.push_back({draw.sprite.sprite, draw.sprite.frame, draw.opacity, false, draw.actor});
    }
  }
};

}  // namespace qm::test
