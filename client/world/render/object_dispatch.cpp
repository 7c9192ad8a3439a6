// Each action of a world object goes to the player drawer for the six player
// types and to the monster drawer for everything else.
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace sprite = qm::shared::sprite;

// The sheet number and the frame limit below serve draw_side_marker, which also checks the loaded
// sheet's own frame count before drawing.
constexpr int kSideMarkerSheet = 38;
// Frames 0 to 4 are accepted, so five in all; a higher number is dropped, not wrapped round to the
// start.
constexpr int kLastSideMarkerFrame = 4;

// The type comes from the game's current_object and not from an argument, so the object must be
// loaded there before a draw_object_ method is called. Without a game the answer is false, which
// sends the call to the monster drawer.
bool current_is_player(const Screen_OnGame& screen) {
  const CGame* game = screen.owner();
  if (game == nullptr) return false;
  const int owner_type = game->current_object.owner_type;
  // Both ends count: 1 and 6 are players, while 0, 7 and negative types are not.
  return owner_type >= 1 && owner_type <= 6;
}

// Carries the six drawing arguments through dispatch unchanged. The callers fill it by position,
// and the first four fields are all int, so reordering them here would still compile and would
// swap coordinates silently.
struct DrawArgs {
  int tile_x;
  int tile_y;
  int x;
  int y;
  bool focus_pass;
  std::uint32_t now_ms;
};

using PlayerDrawing = ObjectRect (PlayerMotionDrawer::*)(int, int, int, int, bool, std::uint32_t);
using MonsterDrawing = ObjectRect (MonsterMotionDrawer::*)(int, int, int, int, bool,
                                                           std::uint32_t);

// Each caller names the same action twice, once per drawer, and the choice between the two is made
// here on every call, so nothing is remembered from one object to the next. Both pointer types
// share one parameter list, which lets a single DrawArgs serve either drawer.
ObjectRect dispatch(Screen_OnGame& screen, PlayerDrawing player, MonsterDrawing monster,
                    const DrawArgs& a) {
  if (current_is_player(screen)) {
    // The brackets around the member pointer expression are required, because a call binds tighter
    // than the .* operator.
    return (screen.player_motion_drawer.*player)(a.tile_x, a.tile_y, a.x, a.y, a.focus_pass,
                                                 a.now_ms);
  }
  return (screen.monster_motion_drawer.*monster)(a.tile_x, a.tile_y, a.x, a.y, a.focus_pass,
                                                 a.now_ms);
}

}  // namespace

// Besides direct calls, this is where draw_object_for_motion sends motion numbers it does not
// know.
ObjectRect Screen_OnGame::draw_object_stop(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_stop, &MonsterMotionDrawer::draw_stop,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_move, &MonsterMotionDrawer::draw_move,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_run(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_run, &MonsterMotionDrawer::draw_run,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_attack, &MonsterMotionDrawer::draw_attack,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_magic, &MonsterMotionDrawer::draw_magic,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_motion5(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_motion5, &MonsterMotionDrawer::draw_motion5,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_damage, &MonsterMotionDrawer::draw_damage,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_damage_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_damage_move, &MonsterMotionDrawer::draw_damage_move,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_attack_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_attack_move, &MonsterMotionDrawer::draw_attack_move,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_dying, &MonsterMotionDrawer::draw_dying,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

ObjectRect Screen_OnGame::draw_object_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return dispatch(*this, &PlayerMotionDrawer::draw_dead, &MonsterMotionDrawer::draw_dead,
                  {tile_x, tile_y, x, y, focus_pass, now_ms});
}

// Turns a motion number into the matching draw call and hands back that call's rectangle. The
// motion is picked here and the drawer later in dispatch, so motion 3 on an object of type 4 ends
// in PlayerMotionDrawer::draw_attack, and on type 10 in MonsterMotionDrawer::draw_attack.
ObjectRect Screen_OnGame::draw_object_for_motion(int motion, int tile_x, int tile_y, int x, int y,
                                                 bool focus_pass, std::uint32_t now_ms) {
  switch (motion) {
    case 1: return draw_object_move(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 2: return draw_object_run(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 3: return draw_object_attack(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 4: return draw_object_magic(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 5: return draw_object_motion5(tile_x, tile_y, x, y, focus_pass, now_ms);
    // Motions 6 and 9 share the damage drawing; 7, which lies between them, has its own.
    case 6:
    case 9: return draw_object_damage(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 7: return draw_object_damage_move(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 8: return draw_object_attack_move(tile_x, tile_y, x, y, focus_pass, now_ms);
    case 10: return draw_object_dying(tile_x, tile_y, x, y, focus_pass, now_ms);
    // The constant must stay different from 1 to 10, since a repeated case value does not compile.
    case kMotionDeadBody: return draw_object_dead(tile_x, tile_y, x, y, focus_pass, now_ms);
    // Zero, negative and unlisted motions are drawn as standing still, so an odd number still
    // gives a drawn object and a rectangle.
    default: return draw_object_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
  }
}

// Draws one frame of the marker sheet at x, y for the object held in current_object, and quietly
// does nothing when a condition fails. Like the methods above, it depends on the right object
// being loaded first.
void Screen_OnGame::draw_side_marker(int x, int y, int frame) {
  CGame* game = owner();
  if (game == nullptr) return;
  const std::uint8_t side = game->current_object.side;
  // These are the same two sides that object_name_colour paints red.
  if (side != 254 && side != 255) return;
  // The test for negative frames matters, because the later comparison with frame_count only
  // limits the upper end.
  if (frame < 0 || frame > kLastSideMarkerFrame) return;
  sprite::ISprite* sheet = game->effect_sprites.get(kSideMarkerSheet);
  // The sheet can be absent or shorter than the constant allows: with three frames loaded, frame 3
  // passes the test above and is stopped here.
  if (sheet == nullptr || frame >= sheet->frame_count()) return;
  sprite::SpriteDrawParams params;
  // Half opacity lets the scene show through the marker; the other parameters keep their defaults.
  params.alpha = 0.5f;
  sheet->draw(x, y, frame, &params);
}
