// The kill-replay service's memory: each clip a killer's client uploaded,
// under its id and token, until it is withdrawn. Shared by the HTTP threads
// that serve the clips and the game loop that names the last one to a victim,
// so every call takes the one lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::dev_world {

// The largest clip a client sends; a larger body is refused unread.
inline constexpr std::size_t kMaxKillReplayBytes = 4u << 20;
// Clips kept at once; the oldest goes first, so a client that uploads on
// and on cannot fill the server's memory.
inline constexpr std::size_t kKeptKillReplays = 8;

// 32 hexadecimal digits, the form of every id and token.
bool is_kill_replay_key(std::string_view text);
// A fresh id or token in that form; empty when the system has no random bytes.
std::string make_kill_replay_key();

struct KillReplayTicket {
  std::string id;
  std::string token;
};

class KillReplayStore {
 public:
  // HTTP statuses: 200 kept, 400 a malformed id, token or death time or an
  // empty body, 403 an id already kept under another token, 413 too large.
  int upload(const std::string& id, const std::string& token, std::string_view death, std::string body);
  // The status answer's body: {"state":"ready","death_ms":N} or
  // {"state":"failed"}; none for an id not kept under that token.
  std::optional<std::string> status(const std::string& id, const std::string& token) const;
  // The clip's bytes; none unless it is kept and ready.
  std::optional<std::string> video(const std::string& id, const std::string& token) const;
  // The killer's client has no clip: a victim asking is told it failed.
  // False for a malformed pair or an id kept under another token.
  bool fail(const std::string& id, const std::string& token);
  // Drops the clip; false when it was not kept under that token.
  bool remove(const std::string& id, const std::string& token);
  // The newest clip that is ready, for the victim's request of the killer's camera.
  std::optional<KillReplayTicket> last_ready() const;
  // What happened since the last call, as record lines (no id, no token):
  // "upload 12345 bytes death 7000", "failed", "deleted".
  std::vector<std::string> take_notes();

 private:
  struct Entry {
    std::string id;
    std::string token;
    bool failed = false;
    std::uint32_t death_ms = 0;
    std::string bytes;
  };
  Entry* find(const std::string& id);
  const Entry* find(const std::string& id, const std::string& token) const;
  // A new entry at the back; the oldest leaves beyond kKeptKillReplays.
  Entry& add(const std::string& id, const std::string& token);

  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  std::vector<std::string> notes_;
};

}  // namespace qm::dev_world
