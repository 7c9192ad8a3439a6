/*
 * Draws the idle rod for a character holding a rod item, once a chain of early returns has ruled
 * out the other cases. The tables from fishing_cast.h decide whether someone else draws the rod: a
 * cast entry or a fresh overlay stops it here. The grip and angle come from rod_in_hand_pose and
 * the drawing itself from draw_rod.
 */
#include "client/effects/character/fishing_line.h"

#include <utility>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/character/fishing_scene.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/items/item.h"

namespace fishing {
namespace {

constexpr std::uint8_t kFishingRodKind = 10;
// The angler's pose draws its own rod; its overlay this young means it did.
constexpr std::uint32_t kOverlayFreshMs = 100;
constexpr int kNightPhase = 2;

RodInHandFn& observer() {
  static RodInHandFn fn;
  return fn;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { observer() = nullptr; });

}  // namespace

void set_rod_in_hand_observer(RodInHandFn fn) { observer() = std::move(fn); }

void draw_rod_in_hand(CGame& game, std::uint16_t object_id, int weapon_item_id, int direction,
                      const FishingLineBody& body) {
  // Runs ahead of the checks, so the observer also hears of calls that draw nothing; it does not
  // replace the drawing.
  if (observer()) observer()(object_id, weapon_item_id, direction, body);
  if (weapon_item_id < 1 || body.top == -1) return;
  const CItem* def = game.get_item_config(weapon_item_id);
  if (def == nullptr || def->item_kind != kFishingRodKind) return;
  // An entry in any phase counts, a caught or missed one too, until it is erased.
  if (state_table().count(object_id) != 0) return;
  const auto overlay = rod_overlays().find(object_id);
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // apply_pose renews the overlay whenever it poses an idle angler, so an older one means the pose
  // no longer draws.
  if (overlay != rod_overlays().end() && now - overlay->second.set_ms < kOverlayFreshMs) return;
  if (!rod_sprite_ready(game)) return;
  qm::shared::render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  const hand_rod rod = rod_in_hand_pose(body.left, body.top, body.right, body.bottom, direction);
  const float brightness = WeatherFx::instance().day_phase() == kNightPhase ? 0.7f : 1.0f;
  draw_rod(game, *target, rod.grip, rod.mirror, rod.angle, brightness);
}

}  // namespace fishing
