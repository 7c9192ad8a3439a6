// Processor side of the phase timer, and the card side: OpenGL timestamp
// queries on one captured frame in eight, read back a few frames later
// through a ring of query sets so the frame never waits for them.
#include "client/core/frame_phase_timer.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr std::uint32_t kGlTimestamp = 0x8E28;
constexpr std::uint32_t kGlQueryResult = 0x8866;
constexpr std::uint32_t kGlQueryResultAvailable = 0x8867;

// A set is written again only after the other five have been submitted. With one captured frame in
// eight sampled, its results have about 40 captured frames to arrive.
constexpr int kQuerySets = 6;
// Room for 32 begin/end pairs; a frame that needs more is dropped whole.
constexpr int kQueriesPerSet = 64;
constexpr int kMaxGpuInitAttempts = 8;
constexpr std::uint32_t kSampleEveryFrames = 8;
constexpr int kFlipPhase = 10;
constexpr std::int64_t kOffsetSampleNs = 1'000'000'000;

// Processor time is stored beside each query so that `read_set` can tell how far the card ran
// behind when it reached the mark.
struct GpuMark {
  std::int32_t phase = 0;
  bool is_end = false;
  std::int64_t cpu_ns = 0;
};

// `marks[i]` describes the query `names[i]` for i below `count`. A set fills during one frame,
// turns `submitted` at its end, and goes back to unsubmitted once read or dropped.
struct QuerySet {
  std::array<std::uint32_t, kQueriesPerSet> names{};
  std::array<GpuMark, kQueriesPerSet> marks{};
  std::int32_t count = 0;
  bool submitted = false;
  bool overflow = false;
};

// `state` is 0 before the first try, 1 when ready and -1 after a failure. `context` is the one
// last tried, and in state 1 the query names are used only there. `ring` is the set being written,
// which makes it also the oldest one that can still be waiting.
struct GpuTimer {
  GpuTimerGl gl;
  int state = 0;
  std::uint64_t context = 0;
  int init_attempts = 0;
  GpuTimerGl::GenQueries gen_queries = nullptr;
  GpuTimerGl::QueryCounter query_counter = nullptr;
  GpuTimerGl::GetQueryObjectiv get_query_objectiv = nullptr;
  GpuTimerGl::GetQueryObjectui64v get_query_objectui64v = nullptr;
  GpuTimerGl::GetInteger64v get_integer64v = nullptr;
  std::array<QuerySet, kQuerySets> sets{};
  int ring = 0;
  std::uint32_t captured_frames = 0;
  bool sample_this_frame = false;
  std::int64_t clock_offset_ns = 0;
  bool offset_valid = false;
  std::int64_t next_offset_sample = 0;
};

struct PhaseTimer {
  std::function<std::int64_t()> clock;
  // Frame starts in nanoseconds; `delta` and `accumulator` are in seconds, while the phase values,
  // sums and averages are in milliseconds.
  std::int64_t previous_start = 0;
  std::int64_t current_start = 0;
  double delta = 0.0;
  double accumulator = 0.0;
  std::uint32_t frames_this_second = 0;
  bool enabled = false;
  bool captured = false;
  bool gpu_finish = false;
  std::array<std::int64_t, kFramePhaseCount> starts{};
  std::int64_t render_start = 0;
  std::array<double, kFramePhaseCount> values{};
  std::array<double, 12> second_sums{};
  double second_total = 0.0;
  std::array<double, kFramePhaseCount> published{};
  FrameTimingTotals totals;
  GpuTimer gpu;
};

// --- The rendering library's OpenGL side ---

std::uint64_t sfml_current_context() { return sf::Context::getActiveContextId(); }

void* sfml_get_function(const char* name) {
  return reinterpret_cast<void*>(sf::Context::getFunction(name));
}

bool sfml_has_extension(const char* name) { return sf::Context::isExtensionAvailable(name); }

// Without a current context there is no work to finish or flush.
void sfml_finish() {
  if (sf::Context::getActiveContextId() != 0) glFinish();
}

void sfml_flush() {
  if (sf::Context::getActiveContextId() != 0) glFlush();
}

GpuTimerGl sfml_gl() {
  GpuTimerGl gl;
  gl.current_context = sfml_current_context;
  gl.get_function = sfml_get_function;
  gl.has_extension = sfml_has_extension;
  gl.finish = sfml_finish;
  gl.flush = sfml_flush;
  return gl;
}

PhaseTimer& timer() {
  static PhaseTimer instance = [] {
    PhaseTimer t;
    t.gpu.gl = sfml_gl();
    return t;
  }();
  return instance;
}

std::int64_t now_ns() {
  const auto& clock = timer().clock;
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void clear_sums_and_published(PhaseTimer& t) {
  t.second_sums.fill(0.0);
  t.second_total = 0.0;
  t.frames_this_second = 0;
  t.published.fill(0.0);
}

void gl_finish_if_asked(const PhaseTimer& t) {
  if (t.gpu_finish && t.gpu.gl.finish != nullptr) t.gpu.gl.finish();
}

void gl_flush(const PhaseTimer& t) {
  if (t.gpu.gl.flush != nullptr) t.gpu.gl.flush();
}

std::uint64_t current_context(const GpuTimer& g) {
  return g.gl.current_context != nullptr ? g.gl.current_context() : 0;
}

template <typename Fn>
Fn lookup(const GpuTimer& g, const char* name) {
  return g.gl.get_function != nullptr ? reinterpret_cast<Fn>(g.gl.get_function(name)) : nullptr;
}

// The query names stay, because they are generated once per context and used again on each trip
// round the ring.
void clear_set(QuerySet& set) {
  set.count = 0;
  set.submitted = false;
  set.overflow = false;
}

// Ready for the context current on this thread?
bool gpu_timer_ensure(GpuTimer& g) {
  // Query objects belong to the context that generated them, so a timer that is ready still
  // refuses to work while another context is current.
  if (g.state == 1) return current_context(g) == g.context;
  if (g.state != 0) return false;
  const std::uint64_t context = current_context(g);
  if (context == 0) return false;
  // Remembered also on failure, so a later context change can try again.
  g.context = context;
  // Each context tried counts, also a successful one. From the ninth on the lookups are skipped
  // and the state goes straight to -1, which bounds the work when contexts keep changing.
  ++g.init_attempts;
  if (g.init_attempts <= kMaxGpuInitAttempts) {
    g.gen_queries = lookup<GpuTimerGl::GenQueries>(g, "glGenQueries");
    g.query_counter = lookup<GpuTimerGl::QueryCounter>(g, "glQueryCounter");
    g.get_query_objectiv = lookup<GpuTimerGl::GetQueryObjectiv>(g, "glGetQueryObjectiv");
    g.get_query_objectui64v = lookup<GpuTimerGl::GetQueryObjectui64v>(g, "glGetQueryObjectui64v");
    g.get_integer64v = lookup<GpuTimerGl::GetInteger64v>(g, "glGetInteger64v");
    // Entry points alone don't settle it: a driver may return a non-null address for a function
    // the context does not support, so the extension must be listed too.
    const bool extension =
        g.gl.has_extension != nullptr && g.gl.has_extension("GL_ARB_timer_query");
    if (g.gen_queries != nullptr && g.query_counter != nullptr && g.get_query_objectiv != nullptr &&
        g.get_query_objectui64v != nullptr && g.get_integer64v != nullptr && extension) {
      for (QuerySet& set : g.sets) {
        g.gen_queries(kQueriesPerSet, set.names.data());
        clear_set(set);
      }
      g.state = 1;
      return true;
    }
  }
  g.state = -1;
  return false;
}

// Records one card timestamp in the current set. The query is only queued here; its value is
// fetched by a later frame's `gpu_timer_collect`.
void gpu_timer_mark(PhaseTimer& t, int phase, bool is_end) {
  GpuTimer& g = t.gpu;
  // Frames that are not sampled leave before any OpenGL call. In state 0 the mark goes on, since
  // the first mark is what sets the queries up.
  if (g.state == 1 && !g.sample_this_frame) return;
  const bool ready = gpu_timer_ensure(g);
  QuerySet& set = g.sets[g.ring];
  if (set.submitted) return;
  if (ready && set.count < kQueriesPerSet) {
    g.query_counter(set.names[set.count], kGlTimestamp);
    set.marks[set.count] = {phase, is_end, now_ns()};
    ++set.count;
  } else if (g.state == 1) {
    // Reached by the 65th mark, or when another context is current. The flag makes `gpu_end_frame`
    // discard the set, as a frame with missing marks would give wrong sums.
    set.overflow = true;
  }
}

// Adds one finished set to the totals. Needs `count` above 0, since the first and last stamps are
// read without a check, and results that are available, or the reads would wait for the card.
void read_set(PhaseTimer& t, QuerySet& set) {
  GpuTimer& g = t.gpu;
  FrameTimingTotals& totals = t.totals;
  std::array<std::uint64_t, kQueriesPerSet> stamps{};
  for (int j = 0; j < set.count; ++j) g.get_query_objectui64v(set.names[j], kGlQueryResult, &stamps[j]);
  std::array<std::uint64_t, kFramePhaseCount> start{};
  std::array<bool, kFramePhaseCount> open{};
  // Starts are kept per phase, so different phases may nest and one phase may run several times.
  // Stamps of 1,000,000 and 3,500,000 add 2.5 ms. An end without an open begin, or with an earlier
  // stamp, adds nothing.
  for (int j = 0; j < set.count; ++j) {
    const GpuMark& m = set.marks[j];
    if (m.phase < 0 || m.phase >= kFramePhaseCount) continue;
    if (!m.is_end) {
      start[m.phase] = stamps[j];
      open[m.phase] = true;
    } else if (open[m.phase] && stamps[j] >= start[m.phase]) {
      totals.gpu_phase_ms[m.phase] += static_cast<double>(stamps[j] - start[m.phase]) / 1e6;
      open[m.phase] = false;
    }
  }
  const int last = set.count - 1;
  if (stamps[last] >= stamps[0]) totals.gpu_frame_ms += static_cast<double>(stamps[last] - stamps[0]) / 1e6;
  if (g.offset_valid) {
    auto lag_ms = [&](int j) {
      // Card time minus the processor time of the same mark, corrected by the clock offset. With
      // an offset of 500 ms, a mark issued at 1000 ms and stamped 1800 ms lagged 300 ms.
      return static_cast<double>(static_cast<std::int64_t>(stamps[j]) - set.marks[j].cpu_ns -
                                 g.clock_offset_ns) /
             1e6;
    };
    totals.gpu_start_lag_ms += lag_ms(0);
    // Searched from the back so that the last flip of the frame counts.
    for (int j = last; j >= 0; --j) {
      if (set.marks[j].phase == kFlipPhase && !set.marks[j].is_end) {
        totals.gpu_flip_lag_ms += lag_ms(j);
        break;
      }
    }
    // Counted apart from `gpu_frames_read`, because frames read without a valid offset add no lag
    // and must not enter a lag average.
    ++totals.gpu_frames_with_offset;
  }
  ++totals.gpu_frames_read;
  set.submitted = false;
}

// Runs at the start of each enabled frame: follows a context change, refreshes the clock offset,
// reads finished sets, then clears the set the new frame will write.
void gpu_timer_collect(PhaseTimer& t) {
  GpuTimer& g = t.gpu;
  const std::uint64_t context = current_context(g);
  // A new context may bring the timer queries an earlier one lacked.
  const bool changed = context != 0 && context != g.context;
  if (g.state == 0 || (g.state == -1 && !changed)) return;
  // Waiting sets are dropped, since their names mean nothing in the new context, and the offset is
  // measured anew.
  if (changed) {
    for (QuerySet& set : g.sets) clear_set(set);
    g.ring = 0;
    g.offset_valid = false;
    g.next_offset_sample = 0;
    g.state = 0;
    gpu_timer_ensure(g);
    if (g.state != 1 || current_context(g) != g.context) return;
  }
  const std::int64_t now = now_ns();
  // The two clocks can drift apart, so the offset is taken again once a second. A card time of 0
  // counts as no answer and switches the lag sums off until the next sample.
  if (now >= g.next_offset_sample) {
    std::int64_t card = 0;
    g.get_integer64v(kGlTimestamp, &card);
    g.clock_offset_ns = card - now;
    g.offset_valid = card != 0;
    g.next_offset_sample = now + kOffsetSampleNs;
  }
  // Starts at `ring`, the oldest set, and goes towards the newest. Queries finish in order, so the
  // last query of a set answers for all of it, and the first unfinished set ends the search.
  for (int k = 0; k < kQuerySets; ++k) {
    QuerySet& set = g.sets[(g.ring + k) % kQuerySets];
    if (!set.submitted) continue;
    if (set.count <= 0) {
      set.submitted = false;
      continue;
    }
    std::int32_t available = 0;
    g.get_query_objectiv(set.names[set.count - 1], kGlQueryResultAvailable, &available);
    if (available == 0) break;
    read_set(t, set);
  }
  QuerySet& reused = g.sets[g.ring];
  // The ring has come round to a set the card still hasn't finished; its results are given up
  // rather than waited for.
  if (reused.submitted) ++t.totals.gpu_frames_unfinished;
  clear_set(reused);
  // `captured_frames` grows only with captured frames, so when a sampled frame turns out
  // uncaptured the next one is sampled in its place.
  g.sample_this_frame = g.captured_frames % kSampleEveryFrames == 0;
}

void gpu_end_frame(PhaseTimer& t) {
  GpuTimer& g = t.gpu;
  QuerySet& set = g.sets[g.ring];
  if (!t.captured) {
    clear_set(set);
    return;
  }
  ++g.captured_frames;
  // An unsampled frame has no marks and leaves `ring` where it is; only a complete set moves it
  // on.
  if (set.overflow || set.count == 0) {
    clear_set(set);
  } else if (!set.submitted) {
    set.submitted = true;
    g.ring = (g.ring + 1) % kQuerySets;
  }
}

}  // namespace

// Switches timing off and clears frame values and averages, but keeps the running totals, the card
// timer, the finish mode and the clock.
void frame_timing_reset() {
  PhaseTimer& t = timer();
  t.previous_start = now_ns();
  t.delta = 0.0;
  t.accumulator = 0.0;
  t.enabled = false;
  t.values.fill(0.0);
  clear_sums_and_published(t);
}

void set_frame_timing_enabled(bool enabled) {
  PhaseTimer& t = timer();
  // Only the change from off to on clears; enabling again while on keeps the current second.
  if (enabled && !t.enabled) clear_sums_and_published(t);
  t.enabled = enabled;
}

void frame_timing_begin_frame() {
  PhaseTimer& t = timer();
  t.current_start = now_ns();
  // The cap keeps a long stall from counting in full: a 0.25 s frame advances time by 0.1 s. A
  // clock that steps back gives 0.
  t.delta = std::min(0.1, static_cast<double>(t.current_start - t.previous_start) / 1e9);
  if (t.delta < 0.0) t.delta = 0.0;
  t.captured = false;
  if (t.enabled) {
    // Phase 0 is left out: its time may be measured before this call, and it adds up over
    // uncaptured frames until `frame_timing_end_frame` has counted it.
    std::fill(t.values.begin() + 1, t.values.end(), 0.0);
    gpu_timer_collect(t);
    gl_finish_if_asked(t);
    // Taken after the query readback and the optional finish, so neither is charged to the frame
    // total.
    t.render_start = now_ns();
  }
}

// Must come between the begin and end of the frame, because `frame_timing_begin_frame` sets the
// flag back to false.
void set_frame_captured(bool captured) { timer().captured = captured; }

void frame_phase_begin(int phase) {
  PhaseTimer& t = timer();
  if (!t.enabled || phase < 0 || phase >= kFramePhaseCount) return;
  // In finish mode the card first completes earlier work, so that it isn't charged to this phase.
  // The start time is read last, which keeps the finish, the mark and the flush out of the
  // measurement.
  gl_finish_if_asked(t);
  if (phase != 0 && phase != kFramePhaseTotal) gpu_timer_mark(t, phase, false);
  if (get_flush_after_phases() && phase == kFlipPhase) gl_flush(t);
  t.starts[phase] = now_ns();
}

void frame_phase_end(int phase) {
  PhaseTimer& t = timer();
  if (!t.enabled || phase < 0 || phase >= kFramePhaseCount) return;
  gl_finish_if_asked(t);
  if (phase != 0 && phase != kFramePhaseTotal) {
    gpu_timer_mark(t, phase, true);
    const bool flushed_phase = phase == 2 || phase == 4 || phase == 5 || phase == 8 ||
                               phase == 9 || phase == 11;
    if (get_flush_after_phases() && flushed_phase) gl_flush(t);
  }
  // Added rather than assigned, so a phase entered several times in a frame reports its sum. The
  // finish and flush above are part of the measured time.
  t.values[phase] += static_cast<double>(now_ns() - t.starts[phase]) / 1e6;
}

void frame_timing_end_frame() {
  PhaseTimer& t = timer();
  if (t.enabled && t.captured) {
    gl_finish_if_asked(t);
    t.values[kFramePhaseTotal] += static_cast<double>(now_ns() - t.render_start) / 1e6;
    for (int i = 0; i < 12; ++i) {
      t.second_sums[i] += t.values[i];
      t.totals.processor_phase_ms[i] += t.values[i];
    }
    ++t.frames_this_second;
    ++t.totals.processor_frames;
    t.second_total += t.values[kFramePhaseTotal];
    t.totals.processor_total_ms += t.values[kFramePhaseTotal];
    t.values[0] = 0.0;
  }
  if (t.enabled && t.gpu.state == 1) gpu_end_frame(t);
  t.previous_start = t.current_start;
  t.accumulator += t.delta;
  if (t.accumulator > 2.0) {
    t.accumulator = 0.0;
  } else if (t.accumulator >= 1.0) {
    // The remainder carries over: 0.95 s plus a 0.1 s frame publishes and leaves 0.05 s. A second
    // without captured frames keeps the averages published before.
    t.accumulator -= 1.0;
    if (t.enabled && t.frames_this_second > 0) {
      for (int i = 0; i < 12; ++i) t.published[i] = t.second_sums[i] / t.frames_this_second;
      t.published[kFramePhaseTotal] = t.second_total / t.frames_this_second;
    }
    t.second_sums.fill(0.0);
    t.second_total = 0.0;
    t.frames_this_second = 0;
  }
}

void set_gpu_finish_mode(bool on) { timer().gpu_finish = on; }

double get_frame_delta() { return timer().delta; }

double get_phase_frame_ms(int phase) {
  if (phase < 0 || phase >= kFramePhaseCount) return 0.0;
  return timer().values[phase];
}

double get_phase_average_ms(int phase) {
  if (phase < 0 || phase >= kFramePhaseCount) return 0.0;
  return timer().published[phase];
}

const char* frame_phase_name(int phase) {
  static const char* const kNames[kFramePhaseCount] = {
      "update", "ClearBuf", "Background", "Lights", "Objects", "Effects", "Weather",
      "Chat",   "Dialogs",  "Misc",       "Flip",   "3D",      "Total"};
  if (phase < 0 || phase >= kFramePhaseCount) return "Unknown";
  return kNames[phase];
}

bool get_flush_after_phases() { return true; }

// Hands over the sums since the last call and starts again from zero; `gpu_available` reflects the
// state at this moment.
FrameTimingTotals take_frame_timing_totals() {
  FrameTimingTotals taken = std::exchange(timer().totals, FrameTimingTotals{});
  taken.gpu_available = timer().gpu.state > 0;
  return taken;
}

void set_frame_timer_clock(std::function<std::int64_t()> clock) { timer().clock = std::move(clock); }

void set_gpu_timer_gl(const GpuTimerGl& table) {
  GpuTimer& g = timer().gpu;
  // Drops the query names and ring with the old table, so the next mark sets everything up through
  // the new one.
  g = GpuTimer{};
  g.gl = table.current_context != nullptr ? table : sfml_gl();
}

int get_gpu_timer_state() { return timer().gpu.state; }
