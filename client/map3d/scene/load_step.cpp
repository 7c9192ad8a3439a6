// The load step and the read-ahead step: a finished read is adopted with one
// scene move, then built on the card a budget at a time (one texture at
// least per call, so a small budget still gets on); only the finishing
// stages run without a limit.
#include <cstdio>

#include "client/map3d/scene/gpu_build.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/map_cache.h"

namespace map3d {

// Waits for the card before reading the clock, so queued GL work is charged to the stage that
// queued it.
void stage_timer::mark(const char* stage) {
  gpu_build& build = gpu();
  build.finish();
  const double now = build.now_ms();
  char entry[96];
  std::snprintf(entry, sizeof entry, "%s%s %d", text.empty() ? "" : ", ", stage, static_cast<int>(now - last_ms));
  text += entry;
  last_ms = now;
}

namespace {

// Adopts a finished read of the current job; false while none is ready.
// Returns the answer to give at once, or -1 to go on.
int adopt_current_job(const std::string& name) {
  std::shared_ptr<job_t>& job = current_job();
  // let_go also empties the slot that job refers to, so the tests below see no job.
  if (job && job->name != name) let_go(job);
  if (start_waiting_read(name) && !job) return kLoadWorking;
  if (!job) return -1;
  // The acquire pairs with the release store in run_job: once done reads true, the thread's writes
  // to scene, ok and error are visible here.
  if (!job->done.load(std::memory_order_acquire)) return kLoadWorking;
  if (!job->ok) {
    last_load_error() = job->error;
    job.reset();
    return kLoadNotAvailable;
  }
  // Has to come before the move, which overwrites the scene held in state().
  stash_current();
  state() = std::move(job->scene);
  job.reset();
  last_load_error().clear();
  build_pending() = true;
  textures_uploaded() = 0;
  return -1;
}

// Runs in one call with no budget. step_start is the start of the current load_map call, so
// last_build_ms leaves out the time of earlier calls.
int finish_build(scene_t& scene, sf::RenderTarget* target, double step_start) {
  gpu_build& build = gpu();
  stage_timer stages(build.now_ms());
  stages.mark("textures");
  build.prepare_gpu(scene, false);
  stages.mark("ground");
  if (!scene.gl_failed) {
    build.upload_meshes(scene);
    stages.mark("buffers");
    build.build_shadow_map(scene);
    if (scene.shadow_target) scene.shadow_yaw = build.camera_yaw();
  }
  stages.mark("shadow");
  build.water_mask_texture(scene);
  build.lava_mask_texture(scene);
  build.chasm_texture(scene);
  stages.mark("masks");
  build.reset_gl_states(target);
  last_build_ms() = static_cast<float>(build.now_ms() - step_start);
  set_last_build_timing(stages.text);
  // Cleared after a GL failure too, so later load_map calls answer from gl_failed and do not build
  // again.
  build_pending() = false;
  return scene.gl_failed ? kLoadNotAvailable : kLoadReady;
}

}  // namespace

int load_map(const std::string& name, sf::RenderTarget* target, float budget_ms) {
  const int adopted = adopt_current_job(name);
  if (adopted >= 0) return adopted;
  scene_t& scene = state();
  if (scene.name != name) return kLoadNotAvailable;
  if (!build_pending()) return scene.gl_failed ? kLoadNotAvailable : kLoadReady;
  gpu_build& build = gpu();
  if (!build.set_active(target)) return kLoadWorking;
  // Needs the context made current just above; after the first answer it costs nothing.
  query_gpu_memory();
  const double start = build.now_ms();
  if (textures_uploaded() == 0) scene.max_anisotropy = build.max_anisotropy();
  while (textures_uploaded() < scene.textures.size()) {
    // The index advances before the upload, so the next call resumes after this texture. With a 4
    // ms budget and 3 ms textures, two are made (6 > 4) and the next call starts at index 2.
    const std::uint64_t i = textures_uploaded()++;
    build.texture(scene, static_cast<std::size_t>(i));
    if (build.now_ms() - start > budget_ms) {
      build.reset_gl_states(target);
      return kLoadWorking;
    }
  }
  // Gets the same start, so the layers share what the textures left of the budget.
  if (!build.upload_floor_layers(scene, budget_ms, start)) {
    build.reset_gl_states(target);
    return kLoadWorking;
  }
  return finish_build(scene, target, start);
}

void step_prefetch(sf::RenderTarget* target, float budget_ms) {
  prefetch_slot_t& slot = prefetch_slot();
  if (slot.job && slot.job->done.load(std::memory_order_acquire)) {
    // A failed read is dropped without touching last_load_error or a scene already in the slot.
    if (slot.job->ok) slot.scene = std::make_unique<scene_t>(std::move(slot.job->scene));
    slot.job.reset();
  }
  if (!slot.scene || slot.scene->gl_failed) return;
  scene_t& scene = *slot.scene;
  const bool textures_done = slot.uploaded >= scene.textures.size();
  if (textures_done && scene.floor_layers_uploaded >= scene.atlas_layers) return;
  // Also holds while the figure is still -1, since this step never runs the memory query itself.
  if (kept_visited_maps() < 3) return;
  gpu_build& build = gpu();
  if (!build.set_active(target)) return;
  const double start = build.now_ms();
  if (slot.uploaded == 0) scene.max_anisotropy = build.max_anisotropy();
  // Unlike in load_map, the budget is tested before each texture, and the floor layers wait for a
  // later call once it is spent.
  while (slot.uploaded < scene.textures.size() && build.now_ms() - start <= budget_ms) {
    build.texture(scene, static_cast<std::size_t>(slot.uploaded));
    ++slot.uploaded;
  }
  if (slot.uploaded >= scene.textures.size() && build.now_ms() - start <= budget_ms) {
    // The result is not needed: the next call judges progress by floor_layers_uploaded.
    build.upload_floor_layers(scene, budget_ms, start);
  }
  build.reset_gl_states(target);
}

}  // namespace map3d
