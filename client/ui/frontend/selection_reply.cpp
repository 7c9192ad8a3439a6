/*
 * Turns the login server's replies on the selection screen into a result code, a mode change, a
 * new character list or the start of the game. handle_selection_reply picks the case by type and
 * checks the length before the helpers read, as they do not check the minimum again. Replies too
 * short for their case are logged and change nothing, yet count as handled; unknown types return
 * false and are left to the caller.
 */
#include "client/ui/frontend/selection_reply.h"

#include <algorithm>
#include <cstdio>

#include "client/ui/frontend/wire_read.h"

namespace qm::client::frontend {
namespace {

constexpr std::uint8_t kModeMessage = 6;
constexpr std::uint8_t kModeForceLogin = 9;
constexpr std::uint8_t kModeResult = 14;
constexpr std::size_t kHeader = 6;
constexpr std::size_t kListCountEnd = 10;
constexpr std::uint8_t kNoticeServerClosed = 4;

// The code is stored before the mode changes, so it is in place if the host reads it during the
// switch.
void show_pair(FrontEndState& state, ISelectionReplyHost& host, const char* pair) {
  state.set_result_code(pair);
  host.change_game_mode(kModeResult);
}

// Only the type and size are logged: these replies carry account data.
void log_short(ISelectionReplyHost& host, std::uint16_t type, std::size_t length) {
  char line[96];
  std::snprintf(line, sizeof line, "selection reply 0x%04X too short (%zu bytes), ignored",
                unsigned(type), length);
  host.log_line(line);
}

// Needs at least 10 bytes, checked by the caller; a shorter length would wrap in the unsigned
// subtraction below.
void on_refresh(FrontEndState& state, CharacterSlots& slots, ISelectionReplyHost& host,
                const std::uint8_t* bytes, std::size_t length, int& selected_slot) {
  const std::int32_t count = read_le<std::int32_t>(bytes + kHeader);
  const int stored = fill_character_slots(slots, count, bytes + kListCountEnd,
                                          length - kListCountEnd);
  // The announced count is limited to the four slots first: 4 named and 3 stored is logged, 6
  // named and 4 stored is not.
  if (stored < std::clamp(count, 0, 4)) {
    char line[96];
    std::snprintf(line, sizeof line, "character list names %d records, %d whole ones arrived",
                  int(count), stored);
    host.log_line(line);
  }
  state.character_count = stored;
  // A shorter list pulls the selection back to its last entry: slot 3 with two records becomes 1.
  // An empty list leaves it alone.
  if (selected_slot >= stored && stored > 0) selected_slot = stored - 1;
  show_pair(state, host, "3A");
}

void on_refused(FrontEndState& state, ISelectionReplyHost& host, const std::uint8_t* bytes,
                std::size_t length) {
  // Overwrites the code first, so a reason with no case below cannot leave an earlier reply's code
  // standing.
  state.set_result_code("");
  const std::uint8_t reason = bytes[kHeader];
  switch (reason) {
    case 3: state.set_result_code("33"); break;
    case 4: state.set_result_code("3D"); break;
    case 5: state.set_result_code("3G"); break;
    case 6: state.set_result_code("3Z"); break;
    case 7: state.set_result_code("3J"); break;
    case 8: state.set_result_code("3N"); break;
    default: break;
  }
  // The texts take bytes 7 to 30 and 31 to 274, so this test has to cover 275 bytes. Without a
  // headline, "3N" stays.
  if (reason == 8 && length >= kRefusalNoticeSize) {
    const std::string headline = read_text(bytes + 7, 24);
    if (!headline.empty()) {
      PlayerNotice notice;
      notice.kind = kNoticeServerClosed;
      notice.reason = headline;
      notice.detail = read_text(bytes + 31, 244);
      state.server_closed_notice = notice;
      state.set_result_code("3S");
    }
  }
  host.change_game_mode(kModeResult);
}

}  // namespace

bool handle_selection_reply(FrontEndState& state, CharacterSlots& slots,
                            ISelectionReplyHost& host, std::uint16_t type,
                            const std::uint8_t* bytes, std::size_t length, int& selected_slot) {
  // A null buffer counts as empty, so the cases that read bytes end in the log line, while the
  // fixed-code replies still work.
  if (bytes == nullptr) length = 0;
  switch (type) {
    case 0x0A00: show_pair(state, host, "6B"); return true;
    case 0x0A01: show_pair(state, host, "6C"); return true;
    case 0x0A05: show_pair(state, host, "6M"); return true;
    case 0x0F16: show_pair(state, host, "11"); return true;
    case 0x0F23: show_pair(state, host, "3X"); return true;
    case 0x0F1B:
      state.set_result_code(kNotExistingCharacter);
      host.change_game_mode(kModeMessage);
      return true;
    case 0x0F20:
      host.change_game_mode(kModeForceLogin);
      return true;
    case 0x0F1F:
      if (length < kListCountEnd) break;
      on_refresh(state, slots, host, bytes, length, selected_slot);
      return true;
    case 0x0F21:
      if (length <= kHeader) break;
      on_refused(state, host, bytes, length);
      return true;
    case 0x0F22: {
      if (length <= kHeader) break;
      // A code cut short by the reply's end keeps what arrived.
      const std::size_t room =
          length > kEntryCodeOffset ? std::min(length - kEntryCodeOffset, kEntryCodeMax) : 0;
      // Set before the game screen opens, so the code is there when it starts. With no code bytes
      // it is set empty and the game still opens.
      host.set_entry_code(room > 0 ? read_text(bytes + kEntryCodeOffset, room) : std::string());
      host.open_game_screen();
      return true;
    }
    default:
      return false;
  }
  log_short(host, type, length);
  return true;
}

}  // namespace qm::client::frontend
