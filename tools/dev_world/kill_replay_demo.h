// The development world's deaths and kills, so the death screen and both ends
// of a kill replay can be tried alone: "/dev die" has Bram kill the player
// (hit points 0 and his death recap), "/dev kill" has the player kill Bram
// (the kill, then the request to upload its clip), the request for the
// killer's camera names the last clip uploaded, and accepting the
// resurrection "/dev revive" offers brings the player back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/kill_replay_store.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kDieLine = "/dev die";
inline constexpr std::string_view kKillLine = "/dev kill";
inline constexpr std::uint16_t kCmdEnemyCamera = 3876;
inline constexpr std::size_t kEnemyCameraRequestSize = 27;
inline constexpr std::uint16_t kNotifyKillReplay = 3877;
inline constexpr std::size_t kKillReplayNoticeSize = 92;
inline constexpr std::uint16_t kNotifyDeathRecap = 2941;
inline constexpr std::size_t kDeathRecapBytes = 382;
inline constexpr std::uint16_t kNotifyHitPoints = 2823;
inline constexpr std::uint32_t kMsgResurrectAccept = 0x0FC94214;
inline constexpr char kDemoKiller[] = "Bram";
// The client cuts its kill clip a second after the kill, at its next
// captured frame; the request comes a little later, so the clip is there.
inline constexpr std::uint64_t kUploadAskDelayMs = 1500;

enum KillReplayKind : std::uint8_t {
  kKillReplayUpload = 1,
  kKillReplayReady = 2,
  kKillReplayUnavailable = 3,
  kKillReplayKill = 4,
};

struct KillReplayDemo {
  // When the upload request of "/dev kill" goes out; 0 while none waits.
  std::uint64_t ask_upload_at_ms = 0;
};

struct KillReplayAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Notify 3877: kind at 6, id (33) at 10, token (33) at 43, name (16) at 76,
// each cut to leave its last byte 0.
Bytes kill_replay_notice(std::uint8_t kind, std::string_view id, std::string_view token, std::string_view name);
// Notify 2941: a player `killer` dealt all `damage` in one source.
Bytes death_recap_bytes(std::string_view killer, std::int32_t damage);
// Notify 2823: the player's hit points.
Bytes hit_points_bytes(std::int32_t hit_points);

// "/dev die" and "/dev kill"; none for any other line.
std::optional<KillReplayAnswer> answer_kill_replay_line(std::string_view line, KillReplayDemo& state,
                                                        std::uint64_t now_ms);
// Called every turn: the upload request once it is due.
KillReplayAnswer step_kill_replay(KillReplayDemo& state, std::uint64_t now_ms);
// Common command 3876: kind 2 naming the newest clip, else kind 3. A request
// of another size is refused without an answer.
KillReplayAnswer answer_enemy_camera(const Bytes& message, const KillReplayStore& store);

bool is_resurrect_accept(const Bytes& message);
// The player stands again at full hit points.
KillReplayAnswer answer_resurrect_accept();

}  // namespace qm::dev_world
