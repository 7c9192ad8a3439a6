// The client of the kill-replay service beside the game server: the killer's
// client uploads the last seconds it saw as a short MP4, the victim's client
// waits for it, downloads it and turns it back into JPEG frames. Every call
// blocks and belongs on a worker thread; each builds its own connection, so
// calls on different threads share nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/media/timed_jpeg.h"

namespace qm::client::kill_replay_net {

// In a downloaded clip `ms` counts from its first frame; in a clip to upload
// only the differences count.
using qm::client::timed_jpeg;

// True only when the service accepted the clip. Fewer than 2 frames, or an id
// or token that is not 32 hex digits, sends nothing.
bool upload(const std::string& id, const std::string& token, const std::vector<timed_jpeg>& frames,
            std::uint32_t death_ms);

enum FetchResult : int { fetch_ready = 0, fetch_failed = 1, fetch_cancelled = 2 };
// Waits up to 25 s for the clip, then downloads and decodes it. `death_ms_out`
// is set as soon as the service reports the clip ready. `cancel` may be set
// from any thread.
int fetch(const std::string& id, const std::string& token, const std::atomic<bool>& cancel,
          std::vector<timed_jpeg>& frames_out, std::uint32_t& death_ms_out);

// No clip will come / withdraw the clip. The answers are not read.
void report_failure(const std::string& id, const std::string& token);
void delete_replay(const std::string& id, const std::string& token);

// The pieces the calls above are made of, reachable for tests.
bool is_hex32(std::string_view text);
std::string auth_query(const std::string& id, const std::string& token);
std::filesystem::path temp_video_path(const std::string& id, const std::string& suffix);
// Empty when the file cannot be read.
std::string read_entire_file(const std::filesystem::path& path);
// Re-encodes the clip at 30 frames per second, each frame held until the next.
bool encode_mp4(const std::vector<timed_jpeg>& frames, const std::filesystem::path& path);
// An MP4 file's pictures; true when at least 2 came out. frames_out is
// sorted by time; the decode stops at its bounds or at the cancel, picture
// by picture.
bool decode(const std::filesystem::path& path, std::vector<timed_jpeg>& frames_out,
            const std::atomic<bool>* cancel = nullptr);
// Sends an encoded clip, paced to 512,000 bytes per second; a clip outside
// 8 bytes .. 4 MiB is refused and reported as failed.
bool upload_bytes(const std::string& id, const std::string& token, const std::string& mp4, std::uint32_t death_ms);

// Where the service is: "http://host:port" or "https://host:port" from the
// settings; empty asks the login host on port 8080.
struct ServiceAddress {
  bool valid = false;
  bool secure = false;
  std::string host;
  int port = 0;
};
ServiceAddress service_address();

// The time the upload pacing and the status polling go by.
struct Clock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::steady_clock::duration)> sleep_for;
};
// For tests: an empty clock restores the steady clock and real sleeps.
void set_clock_for_tests(Clock clock);
// For tests: the folder of the temporary videos; empty restores the system's.
void set_temp_folder_for_tests(std::filesystem::path folder);

// A downloaded clip is what a kill clip can be: it stops growing at twenty
// seconds at 30 frames per second (the recorder keeps nine) or once its
// pictures hold 64 MiB, and a picture larger on either side than a screen
// capture can be is refused.
constexpr std::size_t kMaxDecodedFrames = 600;
constexpr std::size_t kMaxDecodedBytes = 64u << 20;
constexpr int kMaxPictureSide = 2048;

}  // namespace qm::client::kill_replay_net
