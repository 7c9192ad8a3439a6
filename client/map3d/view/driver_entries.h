// What the frame driver and the game screen call of the 3D renderer's
// passes and polls, and the settings and focus points they hand it for
// the frame.
#pragma once

namespace sf {
class RenderTarget;
}

class CGame;

namespace map3d {

struct render_options_t {
  int shadow_level = 0;  // 0..2
  bool grass = false;
};
const render_options_t& render_options();
void set_render_options(int shadow_level, bool grass);

struct focus_t {
  bool has_player = false;
  float player_x = 0.0f;  // map pixels
  float player_y = 0.0f;
  bool light_on = false;
  float light_x = 0.0f;
  float light_y = 0.0f;
};
const focus_t& focus();
// Also hides roofs (draws their variant models) while `hide_roofs` holds and
// the map has roof variants; a change of that mode marks the shadow stale.
void set_player_focus(bool hide_roofs, bool has_player, float x, float y);
void set_light_focus(bool on, float x, float y);

// The passes, drawn on the renderer's current target.
void draw_scene_base(sf::RenderTarget& target, float time);
void render_frame(sf::RenderTarget& target, float time);
void warm_up(sf::RenderTarget& target);

// The game master's tile command file and the map editor's live file.
void poll_gm_tile_commands(CGame& game);
void poll_editor_link();
// An existing live file is applied again at the next poll.
void reset_editor_link_poll();

}  // namespace map3d
