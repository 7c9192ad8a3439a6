/*
 * Draws the backdrop creatures for one frame, taking sprites, view depth and render target from
 * the host. The shortest overload uses the installed host, the next adds the loaded spawn table
 * and the shared scene, and the longest does the work. It repopulates the scene when the map or
 * centre changed, moves the actors, sorts them by depth and draws them with one common fade.
 * Sorting follows the update so that the order matches the actors' new positions.
 */
#include "client/ui/frontend/background_actors_draw.h"

#include <algorithm>

#include "client/world/map/map_data.h"

namespace {

constexpr int kNpcBodyBase = 16440;

BackgroundActorHost*& installed_host() {
  static BackgroundActorHost* host = nullptr;
  return host;
}

// Rounds toward negative infinity for a positive b, where plain division rounds toward zero: -1
// over 63 gives -1, not 0. Frames therefore keep an even pace when the clock is negative.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void draw_one(BackgroundActorHost& host, const BackgroundActor& actor, std::int64_t now,
              float fade) {
  BackgroundActorHost::Draw draw;
  draw.actor = &actor;
  draw.frame = actor_frame(actor, host, host.view_depth(), now);
  draw.sprite = choose_actor_sprite(host, actor, draw.frame);
  // Leaving before begin_actor keeps begin and end paired for the host.
  if (draw.sprite.sprite < 0) return;
  draw.opacity = fade;
  host.begin_actor(draw);
  host.draw_optional_layer(draw);
  const BlurSpriteFrame size = host.frame_size(draw.sprite.sprite, draw.sprite.frame);
  const bool blurred = draw_blurred_sprite(
      host.render_target(), size,
      [&host, &draw](sf::RenderTarget& canvas, float x, float y) {
        host.draw_sprite_into(canvas, draw, x, y);
      },
      static_cast<float>(draw.frame.px), static_cast<float>(draw.frame.py), fade);
  if (!blurred) host.draw_plain(draw);
  host.end_actor(draw);
}

}  // namespace

ActorSpriteChoice choose_actor_sprite(BackgroundActorHost& host, const BackgroundActor& actor,
                                      const ActorFrame& frame) {
  ActorSpriteChoice choice;
  const int facing = host.camera_relative_direction(actor.facing);
  // A type spans 56 sprites, eight per state. Type 2 in state 1 gives 16440 + 112 + 8 = 16560, and
  // facing 3 then selects 16562.
  const int body = kNpcBodyBase + actor.type * 56 + frame.state * 8;
  const std::int64_t g = frame.clock;
  choice.frame = frame.frame;
  if (actor.type == 67 && actor.cfg == 139 && host.sprite_present(25800)) {
    choice.sprite = 25799 + facing;
    // The second modulo lifts negative remainders into 0..15: a clock of -1 gives -1, then 15.
    choice.frame = static_cast<int>(((floor_div(g, 63) % 16) + 16) % 16);
  } else if (actor.type == 92 || actor.type == 93) {
    choice.sprite = (actor.type == 92 ? 21591 : 21647) + facing;
    choice.frame = static_cast<int>(((floor_div(g, frame.frame_ms) % 16) + 16) % 16);
  } else {
    const int wanted = body + facing - 1;
    const int found = host.find_loaded_sprite_index(wanted, facing, actor.type);
    // The computed frame belongs to the wanted sprite, so a substitute starts at its first frame.
    if (found != wanted) choice.frame = 0;
    choice.sprite = found;
  }
  if (choice.sprite < 0) return {};
  const int frames = host.frame_count(choice.sprite);
  if (frames <= 0) return {};
  // Sprites may hold fewer frames than the animation asks for; the first one stands in.
  if (choice.frame < 0 || choice.frame >= frames) choice.frame = 0;
  return choice;
}

void draw_background_actors(ActorScene& scene, const SpawnTable& table, BackgroundActorHost& host,
                            const std::string& map, int centre_x, int centre_y,
                            std::int64_t now) {
  if (!host.ready_for_actors()) return;
  if (!scene.populated || scene.map != map || scene.centre_x != centre_x ||
      scene.centre_y != centre_y) {
    populate_background_actors(scene, table, host, map, centre_x, centre_y, now);
  }
  if (scene.current == nullptr || scene.actors.empty()) return;
  update_background_actors(scene, host, now);
  sort_actors_by_depth(scene.actors, host.view_depth(), host, now);
  const float fade = actor_fade(scene, now);
  for (const BackgroundActor& actor : scene.actors) draw_one(host, actor, now, fade);
}

void draw_background_actors(BackgroundActorHost& host, const std::string& map, int centre_x,
                            int centre_y, std::int64_t now) {
  if (!host.ready_for_actors()) return;
  const SpawnTable& table = load_map_spawns();
  draw_background_actors(background_actor_scene(), table, host, map, centre_x, centre_y, now);
}

void set_background_actor_host(BackgroundActorHost* host) { installed_host() = host; }

BackgroundActorHost* background_actor_host() { return installed_host(); }

void draw_background_actors(const std::string& map, int centre_x, int centre_y,
                            std::int64_t now) {
  if (BackgroundActorHost* host = installed_host()) {
    draw_background_actors(*host, map, centre_x, centre_y, now);
  }
}

ActorTiming actor_timing_from_table(const CMapData& map, int type, int state) {
  // A negative index is rejected before the cast, which would turn it into a huge unsigned value.
  if (type < 0 || static_cast<std::size_t>(type) >= map.frame_table.size()) return {};
  const auto& row = map.frame_table[static_cast<std::size_t>(type)];
  if (state < 0 || static_cast<std::size_t>(state) >= row.size()) return {};
  const FrameTiming& t = row[static_cast<std::size_t>(state)];
  return {t.max_frame, t.frame_ms};
}
