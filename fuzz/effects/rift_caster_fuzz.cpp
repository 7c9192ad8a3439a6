// The rift notice and the caster's breath and volley with any length and
// content, each followed by a stretch of frames on a fake clock through the
// frame step the game screen runs: the rift's particle lists and the
// casters' records stay within their caps whatever the server sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/notify/world_notices.h"
#include "common/message_reader.h"
#include "fuzz/effects/fuzz_bytes.h"

namespace {

namespace fx = qm::client::viderid_fx;

constexpr int kMaxRecords = 32;
constexpr std::size_t kMaxRecordBytes = 64;
constexpr int kMaxFrames = 64;
// Starts of the clock: an ordinary one, and one a few seconds before the
// 32-bit millisecond count the effects keep wraps.
constexpr std::int64_t kClockStarts[] = {1000000, 0xFFFFFFFFll - 3000};

std::int64_t g_now_ms = kClockStarts[0];

void fail(const char* what, std::size_t size) {
  std::fprintf(stderr, "%s past its cap: %zu\n", what, size);
  std::abort();
}

void check_caps() {
  const fx::RiftState& rift = fx::rift_state();
  if (rift.embers.size() > fx::kMaxEmbers) fail("rift embers", rift.embers.size());
  if (rift.sparks.size() > fx::kMaxSparks) fail("rift sparks", rift.sparks.size());
  if (rift.dust.size() > fx::kMaxDust) fail("rift dust", rift.dust.size());
  if (rift.debris.size() > fx::kMaxDebris) fail("rift debris", rift.debris.size());
  for (const auto& [id, r] : fx::caster_fx().records) {
    if (r.strikes.size() > fx::kVolleyTargetCap) fail("caster strikes", r.strikes.size());
    if (r.spray.size() > fx::kSprayCap) fail("caster spray", r.spray.size());
    if (r.tongues.size() > fx::kTongueCap) fail("caster tongues", r.tongues.size());
    if (r.sparks.size() > fx::kSparkLimit) fail("caster sparks", r.sparks.size());
    if (r.smoke.size() > fx::kCasterSmokeCap) fail("caster smoke", r.smoke.size());
    if (r.scorches.size() > fx::kScorchCap) fail("caster scorches", r.scorches.size());
  }
}

// The frame step of the animated-ground slot, `frames` times `step_ms` apart.
void run_frames(CGame& game, int frames, int step_ms) {
  for (int f = 0; f < frames; ++f) {
    g_now_ms += step_ms;
    fx::render_rift(game);
    fx::update_casters(game);
    check_caps();
  }
}

void caster_notice(const qm::common::MessageReader& message, bool volley) {
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (volley) {
    fx::VolleyNotice notice;
    if (dispatcher_payloads::read_caster_volley(message, notice)) fx::on_volley_notify(notice, now);
  } else {
    fx::BreathNotice notice;
    if (dispatcher_payloads::read_caster_breath(message, notice)) fx::on_breath_notify(notice, now);
  }
}

}  // namespace

void fuzz_rift_caster(CGame& game, const std::uint8_t* data, std::size_t size) {
  // The rift and the casters read the shared clock; it moves only here.
  const std::int64_t clock_before = qm::shared::get_time_ms();
  qm::shared::set_time_ms_source([] { return g_now_ms; });
  const std::string map_before = game.map_key;
  std::uint32_t seed = 4242;
  qm::shared::set_rand_source([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  });
  fx::stop_rift();
  fx::rift_state() = fx::RiftState{};
  fx::caster_fx() = fx::CasterFxMap{};
  game.map_key = "fuzz";

  qm::fuzz::ByteReader in(data, size);
  g_now_ms = kClockStarts[in.take(1) % 2];
  // Each record: what it is (1), its length (1), its bytes, then the frames
  // after it (1: count in the low six bits, the step's size in the top two).
  std::vector<std::uint8_t> record;
  for (int n = 0; n < kMaxRecords && !in.done(); ++n) {
    const std::uint32_t what = in.take(1);
    const std::size_t length = in.take(1) % (kMaxRecordBytes + 1);
    record.clear();
    for (std::size_t i = 0; i < length && !in.done(); ++i) record.push_back(static_cast<std::uint8_t>(in.take(1)));
    const qm::common::MessageReader message(record.empty() ? nullptr : record.data(), record.size());
    switch (what % 4) {
      case 0: notice_viderid_rise(game, message); break;
      case 1: caster_notice(message, false); break;
      case 2: caster_notice(message, true); break;
      default: game.map_key = (what & 0x80) != 0 ? "fuzz" : "elsewhere"; break;
    }
    const std::uint32_t frames = in.take(1);
    constexpr int kSteps[] = {16, 50, 400, 5000};
    run_frames(game, static_cast<int>(frames % kMaxFrames) + 1, kSteps[frames >> 6]);
  }
  // What other passes of the same input see stays as they left it.
  fx::stop_rift();
  fx::rift_state() = fx::RiftState{};
  fx::caster_fx() = fx::CasterFxMap{};
  game.map_key = map_before;
  qm::shared::set_time_ms_source([clock_before] { return clock_before; });
  qm::shared::set_rand_source({});
}
