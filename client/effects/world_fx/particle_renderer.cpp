/*
 * Keeps one process-wide flag, off at start, that callers read and set; the static reset turns it
 * off again.
 */
#include "client/effects/world_fx/particle_renderer.h"

#include "client/base/static_reset.h"

namespace {

bool g_mode_3d = false;

void reset_mode() { g_mode_3d = false; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_mode);

}  // namespace

bool ParticleRenderer::mode_3d() { return g_mode_3d; }

void ParticleRenderer::set_mode_3d(bool on) { g_mode_3d = on; }
