// The player's presence goes to a running Discord client over its local pipe:
// framed JSON (a little-endian opcode and length, then the text), a handshake
// with the application id, then an activity whenever the presence changes.
// Without a Discord client the frame only tries to connect every 5 seconds.
#include "client/windows/options/discord_presence.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/windows/options/discord_presence_frames.h"
#include "platform/local_pipe.h"

namespace {

using namespace qm::client::discord;

// Shortest wait between two connection attempts; polling an open pipe does not wait for it.
constexpr std::uint32_t kRetryMs = 5000;
// Names tried in one attempt, discord-ipc-0 to discord-ipc-9.
constexpr int kPipeCount = 10;

// The wanted presence and the one connection it goes out on. `changed` marks a presence not yet
// sent, `ready` is set once the READY event has arrived, and `received` keeps the bytes that do
// not yet make a whole frame.
struct PresenceState {
  std::string application_id;
  std::int64_t start_seconds = 0;
  std::string details;
  std::string state;
  bool started = false;
  bool changed = false;
  platform::LocalPipe pipe;
  bool ready = false;
  bool attempted = false;
  std::uint32_t last_attempt_ms = 0;
  std::uint32_t nonce = 0;
  std::vector<std::uint8_t> received;
};

PresenceState& presence() {
  static PresenceState state;
  return state;
}

bool send_frame(PresenceState& p, std::uint32_t opcode, const std::string& payload) {
  const std::vector<std::uint8_t> frame = make_frame(opcode, payload);
  return p.pipe.write_all(frame.data(), frame.size());
}

// Leaves the details and state alone, so the wanted presence outlives the connection. The leftover
// bytes must go, or they would be read as the start of the next connection's first frame.
void drop_connection(PresenceState& p) {
  p.pipe.close();
  p.ready = false;
  p.received.clear();
}

void set_activity(const std::string& details, const std::string& state) {
  PresenceState& p = presence();
  // Repeated calls with the same presence cause no traffic.
  if (p.details == details && p.state == state) return;
  p.details = details;
  p.state = state;
  p.changed = true;
}

void send_activity(PresenceState& p) {
  nlohmann::json activity = {{"details", p.details}, {"timestamps", {{"start", p.start_seconds}}}};
  // An empty state is left out of the activity instead of being sent as an empty string.
  if (!p.state.empty()) activity["state"] = p.state;
  const nlohmann::json message = {
      {"cmd", "SET_ACTIVITY"},
      {"args", {{"pid", platform::current_process_id()}, {"activity", activity}}},
      {"nonce", std::to_string(++p.nonce)}};
  // The mark is cleared only after a successful write, so a presence that failed to go out stays
  // pending for the next connection.
  if (send_frame(p, kFrame, message.dump())) {
    p.changed = false;
  } else {
    drop_connection(p);
  }
}

bool try_connect(PresenceState& p) {
  // The first pipe that both opens and takes the handshake is kept; a failed handshake closes it
  // and the next number is tried.
  for (int n = 0; n < kPipeCount; ++n) {
    if (!p.pipe.connect("discord-ipc-" + std::to_string(n))) continue;
    const nlohmann::json hello = {{"v", 1}, {"client_id", p.application_id}};
    if (send_frame(p, kHandshake, hello.dump())) {
      // A new connection has been sent no activity, so the current one is due again even if an
      // earlier connection had it.
      p.changed = true;
      return true;
    }
    drop_connection(p);
  }
  return false;
}

// Handles every whole frame received so far; false when the connection ended.
bool handle_frames(PresenceState& p) {
  std::size_t offset = 0;
  PipeFrame frame;
  for (;;) {
    const FrameRead read = take_frame(p.received, offset, frame);
    if (read == FrameRead::need_more) break;
    if (read == FrameRead::broken) {
      qm::logger::write(0, qm::logger::warn, "discord: oversized frame, closing the pipe");
      return false;
    }
    switch (frame.opcode) {
      case kFrame:
        if (read_frame_event(frame.payload) == FrameEvent::ready) p.ready = true;
        break;
      case kPing:
        if (!send_frame(p, kPong, frame.payload)) return false;
        break;
      case kClose:
        return false;
      default:
        break;
    }
  }
  // The whole frames are removed in one go and a partial one moves to the front: of 30 bytes
  // holding a 20-byte frame, 10 stay for the next poll.
  p.received.erase(p.received.begin(), p.received.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

void poll(PresenceState& p) {
  std::array<std::uint8_t, 4096> buffer;
  for (;;) {
    const long n = p.pipe.read_available(buffer.data(), buffer.size());
    if (n < 0) {
      drop_connection(p);
      return;
    }
    if (n == 0) break;
    p.received.insert(p.received.end(), buffer.begin(), buffer.begin() + n);
  }
  if (!handle_frames(p)) {
    drop_connection(p);
    return;
  }
  // Until READY arrives the change stays marked, and a later poll sends it.
  if (p.ready && p.changed) send_activity(p);
}

}  // namespace

void presence_main_menu_start(const std::string& application_id) {
  PresenceState& p = presence();
  p.application_id = application_id;
  p.start_seconds = static_cast<std::int64_t>(std::time(nullptr));
  p.started = true;
  // With the details empty, set_activity is sure to see a difference, so the activity goes out
  // with the new start time.
  p.details.clear();
  set_activity("In Main Menu", "");
  // Lets the call below connect at once instead of waiting out an earlier attempt.
  p.attempted = false;
  discord_connect_or_poll();
}

void presence_main_menu() { set_activity("In Main Menu", ""); }

void presence_in_game(int town) {
  set_activity("In Game", town == 1 ? "Vuzariv" : (town == 2 ? "Zazuvi" : ""));
}

void discord_connect_or_poll() {
  PresenceState& p = presence();
  if (!p.started || p.application_id.empty()) return;
  if (!p.pipe.is_open()) {
    const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms, so the wait goes on.
    if (p.attempted && now - p.last_attempt_ms < kRetryMs) return;
    p.attempted = true;
    p.last_attempt_ms = now;
    if (!try_connect(p)) return;
  }
  poll(p);
}

// Clearing `started` keeps discord_connect_or_poll from reconnecting until
// presence_main_menu_start is called again.
void discord_close() {
  PresenceState& p = presence();
  drop_connection(p);
  p.started = false;
}
