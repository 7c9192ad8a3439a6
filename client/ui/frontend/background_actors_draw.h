// The selection screen's actor callback: loads the spawn file once, peoples
// the chosen map around the chosen tile, moves and draws the creatures.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/frontend/actor_blur.h"
#include "client/ui/frontend/background_actors.h"

// The sprite one actor shows this frame; sprite < 0 draws nothing.
struct ActorSpriteChoice {
  int sprite = -1;
  int frame = 0;
};

// What the 3D scene and the game's sprite tables give the creatures.
class BackgroundActorHost : public ActorMapView {
 public:
  // The game has map data and the 3D renderer is inside its world pass.
  virtual bool ready_for_actors() const = 0;
  virtual ActorViewDepth view_depth() const = 0;
  // The facing turned by the rotating camera.
  virtual int camera_relative_direction(int facing) const { return facing; }
  // Whether the sprite table holds the sprite at all.
  virtual bool sprite_present(int sprite) const = 0;
  // For types above 91 may fall back to another block of the type; -1 when
  // none is loaded.
  virtual int find_loaded_sprite_index(int sprite, int facing, int type) = 0;
  // Loads the sprite when needed; its frame count, 0 when it cannot.
  virtual int frame_count(int sprite) = 0;
  virtual BlurSpriteFrame frame_size(int sprite, int frame) = 0;
  // The current render target, or null.
  virtual sf::RenderTarget* render_target() = 0;
  // One creature's draw, with the world drawing state set for it and
  // restored after: the optional layer, then `draw_sprite` (the blurred
  // draw), and when that answers false the plain layered draw at `opacity`.
  struct Draw {
    const BackgroundActor* actor = nullptr;
    ActorSpriteChoice sprite;
    ActorFrame frame;
    float opacity = 1.f;
  };
  virtual void begin_actor(const Draw& draw) = 0;
  virtual void draw_optional_layer(const Draw& draw) = 0;
  // The layered sprite draw of the world renderer at (x, y) on `canvas`.
  virtual void draw_sprite_into(sf::RenderTarget& canvas, const Draw& draw, float x, float y) = 0;
  virtual void draw_plain(const Draw& draw) = 0;
  virtual void end_actor(const Draw& draw) = 0;
};

// An animation length from the map data's table; zeros outside it.
class CMapData;
ActorTiming actor_timing_from_table(const CMapData& map, int type, int state);

// Which sprite and frame an actor shows (body block, facing, special types).
ActorSpriteChoice choose_actor_sprite(BackgroundActorHost& host, const BackgroundActor& actor,
                                      const ActorFrame& frame);

// The host the game installs for its 3D scene (null removes it).
void set_background_actor_host(BackgroundActorHost* host);
BackgroundActorHost* background_actor_host();

// The entry point the selection background's 3D actor callback calls:
// nothing while no host is installed.
void draw_background_actors(const std::string& map, int centre_x, int centre_y, std::int64_t now);
void draw_background_actors(BackgroundActorHost& host, const std::string& map, int centre_x,
                            int centre_y, std::int64_t now);
// The same over an explicit scene and table (what tests drive).
void draw_background_actors(ActorScene& scene, const SpawnTable& table, BackgroundActorHost& host,
                            const std::string& map, int centre_x, int centre_y, std::int64_t now);
