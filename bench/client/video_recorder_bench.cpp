// A saved replay hands 800×600 frames to the recorder one per game frame: the
// caller's share must stay far below a frame's budget while the encoder
// thread does the work a synchronous encode would put on the caller.
#include "bench/client/video_recorder_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "client/media/media_libs.h"
#include "client/media/video_encoder.h"
#include "client/media/video_recorder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 90;

// Frames that change a little each time, as a moving scene does.
const std::vector<std::vector<std::uint8_t>>& scene() {
  static const std::vector<std::vector<std::uint8_t>> frames = [] {
    std::vector<std::vector<std::uint8_t>> out(8);
    for (std::size_t f = 0; f < out.size(); ++f) {
      out[f].resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          std::uint8_t* p = &out[f][(static_cast<std::size_t>(y) * kWidth + x) * 4];
          p[0] = static_cast<std::uint8_t>(x + f * 9);
          p[1] = static_cast<std::uint8_t>(y * 2);
          p[2] = static_cast<std::uint8_t>((x ^ y) + f * 3);
          p[3] = 255;
        }
      }
    }
    return out;
  }();
  return frames;
}

fs::path output(const char* name) {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  if (error) folder = ".";
  return folder / name;
}

// The caller's time per frame: the copy it hands over and the hand-off.
// Waiting for room is the encoder's pace, not the caller's cost (a game
// frame that finds the queue full simply tries again next frame).
void BM_RecorderCallerPerFrame(benchmark::State& state) {
  if (!qm::client::media_libs::available()) {
    state.SkipWithError("no media library");
    return;
  }
  const auto& frames = scene();
  double caller_seconds = 0;
  double total_seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    qm::client::VideoRecorder recorder;
    recorder.start(output("qm_bench_recorder.mp4").string(), kWidth, kHeight, 30, 20);
    for (int i = 0; i < kFrames; ++i) {
      while (!recorder.can_accept()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      const auto handed = std::chrono::steady_clock::now();
      recorder.can_accept();
      recorder.push_frame(frames[static_cast<std::size_t>(i) % frames.size()]);
      caller_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - handed).count();
    }
    recorder.finish();
    while (!recorder.done()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (!recorder.ok()) std::abort();
    total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["caller_ms_per_frame"] =
      caller_seconds * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
  state.counters["total_ms"] = total_seconds * 1000.0 / static_cast<double>(state.iterations());
}

// The same file encoded on the caller's thread.
void BM_SynchronousEncodeOnCaller(benchmark::State& state) {
  if (!qm::client::media_libs::available()) {
    state.SkipWithError("no media library");
    return;
  }
  const auto& frames = scene();
  double total_seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    qm::client::VideoEncoder encoder;
    if (!encoder.open(output("qm_bench_sync.mp4").string(), kWidth, kHeight, 30, 20)) std::abort();
    for (int i = 0; i < kFrames; ++i) {
      const std::vector<std::uint8_t> copy = frames[static_cast<std::size_t>(i) % frames.size()];
      if (!encoder.encode(copy.data(), i)) std::abort();
    }
    if (!encoder.finish()) std::abort();
    encoder.release();
    total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["caller_ms_per_frame"] = total_seconds * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
  state.counters["total_ms"] = total_seconds * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RecorderCallerPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SynchronousEncodeOnCaller)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace qm::bench {

void video_recorder_summary(const SideBySideReporter& times) {
  const double ours = times.counter_of("BM_RecorderCallerPerFrame/iterations:3", "caller_ms_per_frame");
  const double sync = times.counter_of("BM_SynchronousEncodeOnCaller/iterations:3", "caller_ms_per_frame");
  const double ours_total = times.counter_of("BM_RecorderCallerPerFrame/iterations:3", "total_ms");
  const double sync_total = times.counter_of("BM_SynchronousEncodeOnCaller/iterations:3", "total_ms");
  if (ours < 0 || sync < 0) return;
  std::printf(
      "video recorder, 90 frames of 800x600: caller %.3f ms a frame (goal <= 1 ms) beside %.3f ms encoding on the "
      "caller; totals %.0f ms and %.0f ms\n",
      ours, sync, ours_total, sync_total);
  std::error_code ignored;
  fs::remove(output("qm_bench_recorder.mp4"), ignored);
  fs::remove(output("qm_bench_sync.mp4"), ignored);
}

}  // namespace qm::bench
