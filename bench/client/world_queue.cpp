// The world queue of a busy frame: 200 batches, half of them still effect
// geometry with content ids, through submit_batch and the queue's upload and
// draw, beside copying every vertex into one array and sending it with
// glBufferData each frame (goal: at most 0.3 of it); 10 batches against 200
// give the cost per batch. Beside them, the queue's own work (submitting and
// uploading, no drawing) against copying and sending everything, which the
// GL's drawing of the same triangles does not hide. Needs an X display (run
// under xvfb-run -a).
#include "bench/client/world_queue.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/world_queue.h"

namespace {

constexpr double kGoalRatio = 0.3;
constexpr int kManyBatches = 200;
constexpr int kFewBatches = 10;
// Ten triangles' worth of quads: a small effect's particles or a decal.
constexpr int kVerticesPerBatch = 60;

struct queue_fixture {
  std::unique_ptr<sf::RenderTexture> target;
  std::vector<map3d::world_batch> batches;
  std::vector<map3d::world_vertex> all;
  GLuint buffer = 0;
  bool ok = false;

  queue_fixture() {
    target = std::make_unique<sf::RenderTexture>();
    ok = target->create(256, 256, sf::ContextSettings(24)) && target->setActive(true);
    if (!ok) return;
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void make_batches(int count) {
    batches.assign(static_cast<std::size_t>(count), map3d::world_batch{});
    for (int i = 0; i < count; ++i) {
      map3d::world_batch& b = batches[static_cast<std::size_t>(i)];
      const bool still = i % 2 == 0;
      // Still geometry draws opaque, the changing particles blended.
      b.kind = still ? 1 : 7;
      b.content_id = still ? map3d::next_content_id() : 0;
      b.vertices.resize(kVerticesPerBatch);
      for (int v = 0; v < kVerticesPerBatch; ++v) {
        map3d::world_vertex& w = b.vertices[static_cast<std::size_t>(v)];
        // Pixel-sized triangles: the figure is the queue's work, not the fill.
        const int t = v / 3;
        w.x = -0.9f + 1.8f * static_cast<float>((i * 7 + t) % 97) / 97.0f + 0.004f * static_cast<float>(v % 3);
        w.y = -0.9f + 1.8f * static_cast<float>((i * 13 + t * 3) % 89) / 89.0f + 0.004f * static_cast<float>(v % 2);
        w.z = 0.1f;
        w.a = 128;
      }
    }
  }

  void move_particles(int frame) {
    for (map3d::world_batch& b : batches) {
      if (b.content_id != 0) continue;
      for (map3d::world_vertex& w : b.vertices) w.z = 0.001f * static_cast<float>(frame % 100);
    }
  }

  // The frame's queue work without drawing: submit, upload, end the frame.
  void queue_work(int frame) {
    move_particles(frame);
    for (const map3d::world_batch& b : batches) map3d::submit_batch(b);
    map3d::upload_world_queue();
    map3d::clear_world_queue();
  }

  void queue_frame(int frame) {
    move_particles(frame);
    for (const map3d::world_batch& b : batches) map3d::submit_batch(b);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map3d::draw_world_queue(true);
    map3d::draw_world_queue(false);
    glFinish();
  }

  // Every vertex copied into one array and sent whole, left bound.
  void copy_all_work(int frame) {
    move_particles(frame);
    const map3d::gl_api_t& gl = map3d::gl_api();
    if (buffer == 0) gl.glGenBuffers(1, &buffer);
    all.clear();
    for (const map3d::world_batch& b : batches) all.insert(all.end(), b.vertices.begin(), b.vertices.end());
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(map3d::world_vertex)), all.data(),
                    GL_DYNAMIC_DRAW);
  }

  // Every vertex copied into one array and sent whole, then drawn.
  void copy_all_frame(int frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    copy_all_work(frame);
    const map3d::gl_api_t& gl = map3d::gl_api();
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const auto stride = static_cast<GLsizei>(sizeof(map3d::world_vertex));
    glVertexPointer(3, GL_FLOAT, stride, nullptr);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(20));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(all.size()));
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFinish();
  }
};

queue_fixture& fixture() {
  static queue_fixture f;
  return f;
}

bool ready(benchmark::State& state) {
  if (fixture().ok && map3d::gl_api().glBufferSubData != nullptr) return true;
  state.SkipWithError("no GL context with buffer objects");
  return false;
}

void queued(benchmark::State& state, int count) {
  if (!ready(state)) return;
  fixture().make_batches(count);
  int frame = 0;
  const std::uint64_t copied = map3d::world_queue_counters().copied_vertices;
  const std::uint64_t sent = map3d::world_queue_counters().sent_bytes;
  for (auto _ : state) fixture().queue_frame(++frame);
  state.counters["copied_vertices_per_frame"] =
      static_cast<double>(map3d::world_queue_counters().copied_vertices - copied) / frame;
  state.counters["sent_bytes_per_frame"] = static_cast<double>(map3d::world_queue_counters().sent_bytes - sent) / frame;
}

void BM_Map3dWorldQueue200(benchmark::State& state) { queued(state, kManyBatches); }
BENCHMARK(BM_Map3dWorldQueue200)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Map3dWorldQueue10(benchmark::State& state) { queued(state, kFewBatches); }
BENCHMARK(BM_Map3dWorldQueue10)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Map3dWorldQueueCopyAll_Baseline(benchmark::State& state) {
  if (!ready(state)) return;
  fixture().make_batches(kManyBatches);
  int frame = 0;
  for (auto _ : state) fixture().copy_all_frame(++frame);
}
BENCHMARK(BM_Map3dWorldQueueCopyAll_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Map3dWorldQueueWork200(benchmark::State& state) {
  if (!ready(state)) return;
  fixture().make_batches(kManyBatches);
  int frame = 0;
  for (auto _ : state) fixture().queue_work(++frame);
}
BENCHMARK(BM_Map3dWorldQueueWork200)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Map3dWorldQueueCopyAllWork_Baseline(benchmark::State& state) {
  if (!ready(state)) return;
  fixture().make_batches(kManyBatches);
  int frame = 0;
  for (auto _ : state) fixture().copy_all_work(++frame);
  map3d::gl_api().glBindBuffer(GL_ARRAY_BUFFER, 0);
}
BENCHMARK(BM_Map3dWorldQueueCopyAllWork_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_world_queue_summary(const SideBySideReporter& times) {
  const double queued = times.time_of("BM_Map3dWorldQueue200/real_time");
  const double few = times.time_of("BM_Map3dWorldQueue10/real_time");
  const double copy_all = times.time_of("BM_Map3dWorldQueueCopyAll_Baseline/real_time");
  if (queued > 0.0 && copy_all > 0.0) {
    const double ratio = queued / copy_all;
    std::printf("\nWorld queue, %d batches a frame (half still): queue %.1f us, copy all and send %.1f us; "
                "ratio %.2f (goal <= %.1f: %s)\n",
                kManyBatches, queued, copy_all, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
  const double work = times.time_of("BM_Map3dWorldQueueWork200/real_time");
  const double copy_work = times.time_of("BM_Map3dWorldQueueCopyAllWork_Baseline/real_time");
  if (work > 0.0 && copy_work > 0.0) {
    const double ratio = work / copy_work;
    std::printf("World queue's own work, no drawing: submit and upload %.1f us, copy all and send %.1f us; "
                "ratio %.2f (goal <= %.1f: %s)\n",
                work, copy_work, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
  if (queued > 0.0 && few > 0.0) {
    std::printf("World queue: %d batches %.1f us, %d batches %.1f us; %.2f us per batch\n", kManyBatches, queued,
                kFewBatches, few, (queued - few) / (kManyBatches - kFewBatches));
  }
}

}  // namespace qm::bench
