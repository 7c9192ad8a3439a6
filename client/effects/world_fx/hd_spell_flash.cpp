/*
 * Keeps one replaceable flash source and an optional activity test, which the queries read on each
 * call. Setting or resetting replaces both together.
 */
#include "client/effects/world_fx/hd_spell_flash.h"

#include <utility>

#include "client/base/static_reset.h"

namespace qm::client::hd_spell_flash {
namespace {

Source g_source;
std::function<bool()> g_active;

void reset_source() {
  g_source = nullptr;
  g_active = nullptr;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_source);

}  // namespace

bool any() { return g_source && (!g_active || g_active()); }

// The activity test is not asked here; without a source `out` stays untouched.
bool params(std::uint16_t object_id, std::uint32_t ms, qm::shared::sprite::SpriteDrawParams& out) {
  return g_source && g_source(object_id, ms, out);
}

void set_source(Source source, std::function<bool()> active) {
  g_source = std::move(source);
  g_active = std::move(active);
}

}  // namespace qm::client::hd_spell_flash
