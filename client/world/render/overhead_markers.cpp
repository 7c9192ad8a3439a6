// Markers are decided and drawn in a fixed order for every living object the
// world pass draws; the crosshair and the current target also expire here.
#include "client/world/render/overhead_markers.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <string>
#include <utility>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/label_bars.h"
#include "client/world/render/label_text.h"
#include "client/world/render/object_labels.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr double kPi = 3.14159;
// Compared with `>` while kTimedTargetMs is compared with `<`, so the crosshair and the timed
// target both still show at an age of exactly 10000 ms.
constexpr std::uint32_t kCrosshairMs = 10000;
constexpr std::uint32_t kTimedTargetMs = 10001;
constexpr int kDyingMotion = 10;
constexpr int kSkullSheet = 200;
// One less than the 21 bytes of enemy_guild, leaving room for the terminator. Both names are cut
// to this length before they are compared.
constexpr std::size_t kGuildNameChars = 20;
constexpr float kEmblemScale = 0.75f;
constexpr float kTargetScale = 0.52f;

// Holding the function in a local static means it is built on first use, so it is ready whenever
// another static initialiser or a reset asks for it.
std::function<void(const MarkerPictureDraw&)>& picture_sink() {
  static std::function<void(const MarkerPictureDraw&)> sink;
  return sink;
}

void reset_sink() { picture_sink() = nullptr; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_sink);

bool is_player_type(int owner_type) { return owner_type >= 1 && owner_type <= 6; }

const sf::Texture* texture_of(const CGame& game, MarkerPicture picture) {
  switch (picture) {
    case MarkerPicture::kGuildWar:
      return game.m_guild_war_texture.get();
    case MarkerPicture::kGuildWarEnemy:
      return game.m_guild_war_texture2.get();
    case MarkerPicture::kTarget:
      return game.m_target_texture.get();
  }
  return nullptr;
}

// The sink is asked first, so pictures can be observed without a texture or a renderer. Otherwise
// a missing texture, renderer or target means nothing is drawn.
void draw_picture(CGame& game, const MarkerPictureDraw& draw) {
  if (picture_sink()) {
    picture_sink()(draw);
    return;
  }
  const sf::Texture* texture = texture_of(game, draw.picture);
  if (texture == nullptr || game.renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  const sf::Vector2u size = texture->getSize();
  if (target == nullptr || size.x == 0 || size.y == 0) return;
  sf::Sprite quad(*texture);
  // Moving the origin to the middle makes both scaling and position work from the centre: a 100 by
  // 80 texture at scale 0.75 covers 75 by 60 pixels around (x, y).
  quad.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  quad.setScale(draw.scale, draw.scale);
  quad.setPosition(draw.x, draw.y);
  qm::shared::render::draw_vertex_array_hd(*renderer, *target, quad, sf::RenderStates::Default,
                                           draw.x, draw.y);
}

void draw_crosshair(qm::shared::render::IRenderer& renderer, const CrosshairShape& shape) {
  const RgbaColor colour{255, 40, 40, shape.alpha};
  const int v = shape.centre_x;
  const int w = shape.centre_y;
  // Approximates a circle of radius 10 with 60 chords of 6 degrees. Each chord ends where the next
  // begins, so the outline closes.
  for (int degrees = 0; degrees < 360; degrees += 6) {
    const double a = degrees * kPi / 180.0;
    const double b = (degrees + 6) * kPi / 180.0;
    renderer.draw_line(v + static_cast<int>(10.0 * std::cos(a)),
                       w + static_cast<int>(10.0 * std::sin(a)),
                       v + static_cast<int>(10.0 * std::cos(b)),
                       w + static_cast<int>(10.0 * std::sin(b)), &colour, false);
  }
  // The four arms run from the circle to 3 pixels from the centre, leaving a gap around the 2 by 2
  // dot.
  renderer.draw_line(v - 10, w, v - 3, w, &colour, false);
  renderer.draw_line(v + 3, w, v + 10, w, &colour, false);
  renderer.draw_line(v, w - 10, v, w - 3, &colour, false);
  renderer.draw_line(v, w + 3, v, w + 10, &colour, false);
  renderer.fill_rect(v - 1, w - 1, 2, 2, &colour);
}

// Only the first active marker of the object counts; once its time is over
// it is cleared instead of drawn.
void crosshair_marker(Screen_OnGame& screen, CGame& game, int id, int x, int y,
                      std::uint32_t now) {
  for (TargetMarker& marker : screen.target_markers) {
    if (marker.active == 0 || marker.id != id) continue;
    // The age is an unsigned difference, so it survives a clock wrap. Expiry is only noticed when
    // the marked object is drawn; a marker whose object is not drawn stays in its slot.
    if (now - marker.start_ms > kCrosshairMs) {
      marker = TargetMarker{};
      return;
    }
    if (qm::shared::render::IRenderer* renderer = label_text::renderer_of(&game)) {
      draw_crosshair(*renderer, crosshair_shape(now, x, y));
    }
    return;
  }
}

// Shown for other players in the party, never for the local one. Membership comes from the screen,
// while the health comes from the game's two tables.
void party_bar(Screen_OnGame& screen, CGame& game, const CEntityRenderState& state, bool local,
               int x, int y) {
  if (screen.party_hp_bars == 0 || screen.party_status == 0 || local ||
      !is_player_type(state.owner_type)) {
    return;
  }
  const std::string name(loaded_name(state));
  if (!screen.is_party_member(name)) return;
  const auto by_name = game.party_member_hp.find(name);
  const auto by_id = game.m_hp_percent_by_object.find(state.object_id);
  // A missing entry becomes -1 so that a stored 0 still counts as a real value and gives an empty
  // bar.
  const int percent =
      party_bar_percent(by_name == game.party_member_hp.end() ? -1 : by_name->second,
                        by_id == game.m_hp_percent_by_object.end() ? -1 : by_id->second);
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(&game);
  if (renderer == nullptr) return;
  // Multiplying before dividing keeps the integer result useful: 75 percent of 62 pixels gives 46,
  // whereas 75 / 100 first would give 0.
  draw_status_bar(*renderer, x - 31, y + 5, 62, 7, percent * 62 / 100, RgbaColor{5, 25, 5, 180},
                  RgbaColor{20, 150, 20, 190});
}

void wanted_skull(CGame& game, const CEntityRenderState& state, bool local, int x, int y,
                  int rider) {
  if ((game.last_blood_event != 0 && game.map_key == "fightzone7") ||
      !ConfigManager::get().display.plateShowWanted) {
    return;
  }
  // The local player's status comes from the player record and shows even while invisible; others
  // use the state's flags and lose the skull when invisible. Reading game.player is valid because
  // `local` is only true when it is not null.
  const bool wanted = local ? game.player->wanted >= 1
                            : (state.wanted_a != 0 || state.wanted_b != 0) && state.invisible == 0;
  if (!wanted) return;
  if (qm::shared::sprite::ISprite* skull = game.effect_sprites.get(kSkullSheet)) {
    const qm::shared::sprite::SpriteDrawParams plain;
    skull->draw(x - 33, y - rider - 130, 0, &plain);
  }
}

void guild_war_emblem(CGame& game, const CEntityRenderState& state, bool local, int x, int y,
                      int rider) {
  if (!game.m_guild_war_texture_loaded || !is_player_type(state.owner_type) ||
      state.invisible != 0) {
    return;
  }
  const bool at_war = local ? game.guild_war != 0 : state.at_war != 0;
  if (!at_war) return;
  const std::string guild = bounded_name(state.guild_name.data(), kGuildNameChars);
  // The enemy picture needs the player's own guild to be at war and a non-empty name equal to
  // enemy_guild. The empty test keeps guildless players from matching an empty enemy name. Others
  // at war get the ordinary emblem.
  const bool enemy = game.guild_war != 0 && !local && !guild.empty() &&
                     guild == bounded_name(game.enemy_guild.data(), kGuildNameChars);
  draw_picture(game, {enemy ? MarkerPicture::kGuildWarEnemy : MarkerPicture::kGuildWar,
                      static_cast<float>(x), static_cast<float>(y - rider), kEmblemScale});
}

// Two independent reasons show the picture: being the current target, or being the object in
// lock_id for up to 10 seconds after lock_ms.
void target_picture(CGame& game, const CEntityRenderState& state, int x, int y,
                    std::uint32_t now) {
  const int id = state.object_id;
  // Only the low 16 bits of the target are compared with object ids, so a stored 70005 matches
  // object 4469.
  const auto target = static_cast<std::uint16_t>(game.target_object_id);
  // A target that starts dying stops being the target.
  if (target != 0 && target == id && state.motion == kDyingMotion) game.target_object_id = 0;
  // Comes after the dying test on purpose: a dying target must be dropped even when its picture
  // cannot be shown.
  if (!game.m_target_texture_loaded || state.invisible != 0) return;
  // Reads the game's field again instead of the earlier copy, because that field may just have
  // been cleared. A dying target therefore loses the picture in this same call.
  const bool current = game.target_object_id != 0 &&
                       static_cast<std::uint16_t>(game.target_object_id) == id;
  const bool timed = game.lock_id != 0 && game.lock_id == id && now - game.lock_ms < kTimedTargetMs;
  if (!current && !timed) return;
  draw_picture(game, {MarkerPicture::kTarget, static_cast<float>(x), static_cast<float>(y),
                      kTargetScale});
}

}  // namespace

// Depends only on its arguments, so equal times give equal shapes. At 0 ms alpha is 160 and the
// centre is y - 40.
CrosshairShape crosshair_shape(std::uint32_t now_ms, int x, int y) {
  const double t = static_cast<double>(now_ms);
  const double pulse = std::sin(t * 0.003 * kPi);
  // Ranges from 2 to 5 pixels over a one-second cycle, while pulse repeats about every 667 ms, so
  // the size of the bob keeps varying.
  const double swing = std::fabs(std::sin(t * 0.001 * kPi)) * 3.0 + 2.0;
  CrosshairShape shape;
  // The absolute pulse is at most 1, so alpha stays within 160 to 255 and fits the byte.
  shape.alpha = static_cast<std::uint8_t>(std::fabs(pulse) * 95.0 + 160.0);
  shape.centre_x = x;
  // The cast drops the fraction towards zero: at 500 ms swing * pulse is just short of -5, which
  // becomes -4 and puts the centre at y - 44.
  shape.centre_y = y - 40 + static_cast<int>(swing * pulse);
  return shape;
}

// Zero is a valid percentage and wins: (0, 40) gives 0, (-1, 40) gives 40 and (-1, -1) gives 100.
int party_bar_percent(int by_name, int by_id) {
  if (by_name >= 0) return by_name;
  if (by_id >= 0) return by_id;
  return 100;
}

void set_marker_picture_sink(std::function<void(const MarkerPictureDraw&)> sink) {
  picture_sink() = std::move(sink);
}

namespace world_layers {

// Works out once who is local and where the label anchor lies, then runs the markers in turn,
// later ones drawn over earlier ones. Because expiry happens inside these calls, this changes the
// screen's markers and the game's target as well as drawing.
void draw_overhead_markers(Screen_OnGame& screen, const CEntityRenderState& state, int x, int y,
                           int label_x, int label_y, int /*tile_x*/, int /*tile_y*/,
                           std::uint32_t now_ms) {
  if (screen.owner() == nullptr) return;
  CGame& game = *screen.owner();
  const CPlayer* player = game.player;
  // The local player is recognised by name. The empty test prevents an object with no loaded name
  // from passing as the player before the player's name is set.
  const bool local =
      player != nullptr && !player->name.empty() && loaded_name(state) == player->name;
  const int mx = x + label_x;
  const int my = y + label_y;
  const int rider = mount_rider_offset(state);

  crosshair_marker(screen, game, state.object_id, mx, my, now_ms);
  party_bar(screen, game, state, local, mx, my);
  wanted_skull(game, state, local, mx, my, rider);
  // The emblem and the target picture are centred 110 pixels above the anchor, but only the emblem
  // is also shifted by the rider offset.
  guild_war_emblem(game, state, local, mx, my - 110, rider);
  target_picture(game, state, mx, my - 110, now_ms);
}

}  // namespace world_layers
