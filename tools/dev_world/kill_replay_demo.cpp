/*
 * Turns chat lines, the passing of time and client requests into notify messages, which are
 * returned with a record line for the caller to handle. The kill line only arms a time in
 * KillReplayDemo; step_kill_replay, polled with the same clock, sends the upload request once that
 * time comes and disarms it. The camera answer depends on the store alone, not on that state.
 */
#include "tools/dev_world/kill_replay_demo.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The text fields abut: 10 + 33 = 43, 43 + 33 = 76, and 76 + 16 = 92, the notice's size. Changing
// one width moves those after it.
constexpr std::size_t kIdAt = 10;
constexpr std::size_t kTokenAt = 43;
constexpr std::size_t kNameAt = 76;
constexpr std::size_t kKeyField = 33;
constexpr std::size_t kNameField = 16;

constexpr std::size_t kRecapDamageAt = 6;
constexpr std::size_t kRecapDurationAt = 10;
constexpr std::size_t kRecapMitigatedAt = 20;
constexpr std::size_t kRecapSourceCountAt = 21;
constexpr std::size_t kRecapKillerKindAt = 26;
constexpr std::size_t kRecapKillerAt = 27;
constexpr std::size_t kRecapNameField = 32;
constexpr std::size_t kRecapSourcesAt = 62;
// Counted from the start of a source entry, not of the message: with the entry at 62, its damage
// lies at 94, its hits at 98 and its kind at 100.
constexpr std::size_t kSourceDamageAt = 32;
constexpr std::size_t kSourceHitsAt = 36;
constexpr std::size_t kSourceKindAt = 38;
constexpr std::uint8_t kKilledByPlayer = 1;
constexpr std::int32_t kRecapDurationMs = 4200;
constexpr std::uint16_t kRecapHits = 3;
constexpr std::uint8_t kRecapSourceKind = 3;

// Copies at most field - 1 characters, so a 33-byte field takes 32. The closing 0 is not written
// but left over from the zeroed buffer. The caller must pass a field of at least 1 that lies
// wholly inside out.
void put_text(Bytes& out, std::size_t at, std::size_t field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field - 1);
  std::copy_n(text.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
}

// The header takes six bytes, so size must be at least 6. Zero filling matters: the builders leave
// gaps and string ends unwritten.
Bytes notify(std::uint16_t sub_code, std::size_t size) {
  Bytes out(size, 0);
  net::put_u32(out.data(), net::kMsgNotify);
  net::put_u16(out.data() + 4, sub_code);
  return out;
}

}  // namespace

Bytes kill_replay_notice(std::uint8_t kind, std::string_view id, std::string_view token, std::string_view name) {
  Bytes out = notify(kNotifyKillReplay, kKillReplayNoticeSize);
  out[6] = kind;
  put_text(out, kIdAt, kKeyField, id);
  put_text(out, kTokenAt, kKeyField, token);
  put_text(out, kNameAt, kNameField, name);
  return out;
}

Bytes death_recap_bytes(std::string_view killer, std::int32_t damage) {
  Bytes out = notify(kNotifyDeathRecap, kDeathRecapBytes);
  net::put_u32(out.data() + kRecapDamageAt, static_cast<std::uint32_t>(damage));
  net::put_u32(out.data() + kRecapDurationAt, static_cast<std::uint32_t>(kRecapDurationMs));
  out[kRecapMitigatedAt] = 0;
  // Must match the source entries filled below; the single one repeats the killer's name and
  // carries the whole damage.
  out[kRecapSourceCountAt] = 1;
  out[kRecapKillerKindAt] = kKilledByPlayer;
  put_text(out, kRecapKillerAt, kRecapNameField, killer);
  put_text(out, kRecapSourcesAt, kRecapNameField, killer);
  net::put_u32(out.data() + kRecapSourcesAt + kSourceDamageAt, static_cast<std::uint32_t>(damage));
  net::put_u16(out.data() + kRecapSourcesAt + kSourceHitsAt, kRecapHits);
  out[kRecapSourcesAt + kSourceKindAt] = kRecapSourceKind;
  return out;
}

Bytes hit_points_bytes(std::int32_t hit_points) {
  Bytes out = notify(kNotifyHitPoints, 10);
  net::put_u32(out.data() + 6, static_cast<std::uint32_t>(hit_points));
  return out;
}

std::optional<KillReplayAnswer> answer_kill_replay_line(std::string_view line, KillReplayDemo& state,
                                                        std::uint64_t now_ms) {
  if (line == kDieLine) {
    return KillReplayAnswer{{hit_points_bytes(0), death_recap_bytes(kDemoKiller, kPlayerHitPoints)},
                            std::string("die by ") + kDemoKiller};
  }
  // A kill at 10000 ms sets the request for 11500. A second kill before then overwrites the time,
  // so one request goes out, counted from the later kill.
  if (line == kKillLine) {
    // A turn's clock of 0 would read as "none waiting".
    state.ask_upload_at_ms = std::max<std::uint64_t>(now_ms + kUploadAskDelayMs, 1);
    return KillReplayAnswer{{kill_replay_notice(kKillReplayKill, {}, {}, kDemoKiller)},
                            std::string("kill ") + kDemoKiller};
  }
  return std::nullopt;
}

KillReplayAnswer step_kill_replay(KillReplayDemo& state, std::uint64_t now_ms) {
  if (state.ask_upload_at_ms == 0 || now_ms < state.ask_upload_at_ms) return {};
  // Disarmed before the keys are made, so a failure to make them is recorded once and not tried
  // again on the next turn.
  state.ask_upload_at_ms = 0;
  const std::string id = make_kill_replay_key();
  const std::string token = make_kill_replay_key();
  if (id.empty() || token.empty()) return {{}, "kill upload not asked: no random bytes"};
  return {{kill_replay_notice(kKillReplayUpload, id, token, kDemoKiller)}, "kill upload asked"};
}

KillReplayAnswer answer_enemy_camera(const Bytes& message, const KillReplayStore& store) {
  if (message.size() != kEnemyCameraRequestSize) {
    return {{}, "enemy camera refused: " + std::to_string(message.size()) + " bytes"};
  }
  // Id and token come from the same ticket, as the store looks a clip up by both.
  if (const std::optional<KillReplayTicket> last = store.last_ready()) {
    return {{kill_replay_notice(kKillReplayReady, last->id, last->token, kDemoKiller)}, "enemy camera ready"};
  }
  return {{kill_replay_notice(kKillReplayUnavailable, {}, {}, kDemoKiller)}, "enemy camera unavailable"};
}

bool is_resurrect_accept(const Bytes& message) {
  // The size test comes first so that the four-byte read stays inside the message; longer messages
  // match too.
  return message.size() >= 4 && net::get_u32(message.data()) == kMsgResurrectAccept;
}

KillReplayAnswer answer_resurrect_accept() { return {{hit_points_bytes(kPlayerHitPoints)}, "revived"}; }

}  // namespace qm::dev_world
