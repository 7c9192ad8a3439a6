/*
 * Turns one login-server reply into changes to the front-end state and calls on the host. Most
 * replies set a two-character result pair and switch to the result mode; the character list fills
 * the slots and opens or refreshes the selection screen instead. handle_login_reply checks the
 * length each type needs before its helper runs, and the helpers rely on that, reading fixed
 * offsets without checks of their own. The state is filled before the host is told to switch, so
 * the next screen finds its data in place.
 */
#include "client/ui/frontend/login_reply.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/ui/frontend/wire_read.h"

namespace qm::client::frontend {
namespace {

constexpr std::uint8_t kModeResult = 14;
constexpr std::uint8_t kModeVersionMismatch = 17;
// Longer than twenty years counts as for good.
constexpr std::int32_t kPermanentSeconds = 630720000;

// The pair is a follow-up code, then a message code: "5P" leads on by '5' and shows message 'P'.
void show_pair(FrontEndState& state, ILoginReplyHost& host, const char* pair) {
  state.set_result_code(pair);
  host.change_game_mode(kModeResult);
}

// Only the type and the size go to the log: replies carry account data.
void log_short(ILoginReplyHost& host, std::uint16_t type, std::size_t length) {
  char line[96];
  std::snprintf(line, sizeof line, "login reply 0x%04X too short (%zu bytes), ignored",
                unsigned(type), length);
  host.log_line(line);
}

void on_refusal(FrontEndState& state, ILoginReplyHost& host, const std::uint8_t* bytes) {
  // Clears the pair of an earlier reply first, because a reason byte outside 2 to 5 sets none, yet
  // the mode still changes.
  state.set_result_code("");
  switch (bytes[6]) {
    case 2: state.set_result_code("82"); break;
    case 3: state.set_result_code("81"); break;
    case 4: state.set_result_code("8V"); break;
    case 5: state.set_result_code("8W"); break;
    default: break;
  }
  host.change_game_mode(kModeResult);
}

// Needs at least kBlockNoticeShort bytes: a 4-byte duration at 6 and text from 10 up to 138. The
// long form adds a name at 138 and a fuller text at 159, ending at 415.
void on_block_notice(FrontEndState& state, ILoginReplyHost& host, const std::uint8_t* bytes,
                     std::size_t length) {
  // A negative duration counts as zero, so the end times below never lie before now.
  const std::int32_t seconds = std::max(read_le<std::int32_t>(bytes + 6), std::int32_t{0});
  const std::string reason = read_text(bytes + 10, 127);
  state.set_ban_gm_name("");
  state.ban_text.clear();
  if (length >= kBlockNoticeLong) {
    state.set_ban_gm_name(read_text(bytes + 138, 20));
    state.ban_text = read_text(bytes + 159, 256);
  } else {
    state.ban_text = read_text(bytes + 10, 128);
  }
  state.ban_permanent = seconds > kPermanentSeconds;
  state.ban_duration_s = 0;
  state.ban_ends_at = host.now_epoch_seconds() + seconds;
  // The product is taken in 64 bits because seconds * 1000 overflows a signed 32-bit value above
  // 2147483 seconds. The sum keeps only the low 32 bits, the same width as now_ms(), so it wraps
  // for long blocks.
  state.suspension_end_ms = static_cast<std::uint32_t>(std::int64_t{seconds} * 1000) + host.now_ms();
  state.suspension_reason = reason;
  // A reason starting with "[DB]" gets message 'Q' instead of 'P', and loses the tag and the
  // spaces after it: "[DB]  busy" becomes "busy". With nothing but spaces left, the reason is
  // empty.
  if (reason.rfind("[DB]", 0) == 0) {
    const std::size_t first = reason.find_first_not_of(' ', 4);
    state.suspension_reason = first == std::string::npos ? std::string() : reason.substr(first);
    show_pair(state, host, "5Q");
  } else {
    show_pair(state, host, "5P");
  }
}

void on_character_list(FrontEndState& state, CharacterSlots& slots, ILoginReplyHost& host,
                       const std::uint8_t* bytes, std::size_t length) {
  const std::int32_t count = read_le<std::int32_t>(bytes + 6);
  state.reconnect_attempts = 0;
  // The subtraction relies on the caller's check that the header has arrived; a shorter length
  // would wrap to a huge size.
  const int stored =
      fill_character_slots(slots, count, bytes + kCharacterListHeader, length - kCharacterListHeader);
  if (stored < std::clamp(count, 0, 4)) {
    char line[96];
    std::snprintf(line, sizeof line, "character list names %d records, %d whole ones arrived",
                  int(count), stored);
    host.log_line(line);
  }
  // Counts the records stored, not those announced, so a cut-off list never claims an empty slot.
  state.character_count = stored;
  // A list that arrives while the selection screen is showing refreshes it through the callback,
  // if one is set, rather than opening it again.
  if (host.selection_screen_current()) {
    if (state.on_character_list_refilled) state.on_character_list_refilled();
  } else {
    host.open_character_selection();
  }
}

}  // namespace

// All slots are emptied first, which destroys the old records, so raw pointers to them must not be
// kept across a call. A negative count or null records leaves every slot empty.
int fill_character_slots(CharacterSlots& slots, std::int32_t count, const std::uint8_t* records,
                         std::size_t available) {
  for (auto& slot : slots) slot.reset();
  const int wanted = std::clamp(count, 0, static_cast<std::int32_t>(slots.size()));
  const int whole = records == nullptr ? 0 : static_cast<int>(available / CCharInfo::kWireSize);
  // The smaller of what was announced and what fits: a count of 3 with bytes for two and a half
  // records stores 2.
  const int stored = std::min(wanted, whole);
  for (int i = 0; i < stored; ++i) {
    auto info = std::make_unique<CCharInfo>();
    read_char_info(records + std::size_t(i) * CCharInfo::kWireSize,
                   available - std::size_t(i) * CCharInfo::kWireSize, *info);
    slots[std::size_t(i)] = std::move(info);
  }
  return stored;
}

bool handle_login_reply(FrontEndState& state, CharacterSlots& slots, ILoginReplyHost& host,
                        std::uint16_t type, const std::uint8_t* bytes, std::size_t length) {
  // Null bytes count as length 0, so types that need a payload end in the short-reply log, while
  // those without one still work.
  if (bytes == nullptr) length = 0;
  switch (type) {
    case 0x0A02: show_pair(state, host, "1Y"); return true;
    case 0x0A06: show_pair(state, host, "1a"); return true;
    case 0x0A07: show_pair(state, host, "1b"); return true;
    case 0x0A08: host.change_game_mode(kModeVersionMismatch); return true;
    case 0x0F16: show_pair(state, host, "11"); return true;
    case 0x0F17: show_pair(state, host, "12"); return true;
    case 0x0F31: show_pair(state, host, "7K"); return true;
    case 0x0F32: show_pair(state, host, "7L"); return true;
    case 0x0A03:
      if (length < 7) break;
      on_refusal(state, host, bytes);
      return true;
    case 0x0A09:
      if (length < kBlockNoticeShort) break;
      on_block_notice(state, host, bytes, length);
      return true;
    case 0x0F14:
      if (length < kCharacterListHeader) break;
      on_character_list(state, slots, host, bytes, length);
      return true;
    case 0x0F15:
      // Three 4-byte date fields after the 6-byte header end at byte 18.
      if (length < 18) break;
      state.block_until_year = read_le<std::int32_t>(bytes + 6);
      state.block_until_month = read_le<std::int32_t>(bytes + 10);
      state.block_until_day = read_le<std::int32_t>(bytes + 14);
      show_pair(state, host, "7H");
      return true;
    default:
      return false;
  }
  log_short(host, type, length);
  return true;
}

}  // namespace qm::client::frontend
