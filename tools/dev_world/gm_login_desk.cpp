// The Server tab's requests and the countdown every player sees: request 37
// changes the shared login state and is answered with 38; each connection
// then learns of the change from its own turn (39).
#include "tools/dev_world/gm_service.h"

#include <algorithm>
#include <cstdio>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/accounts.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// Fills the first {} only and does not look at the inserted value again, so a name that itself
// contains {} is shown as typed. A text without {} comes back unchanged.
std::string fill(std::string_view text, std::string_view value) {
  std::string out(text);
  const std::size_t at = out.find("{}");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Minutes are not carried into hours: 125 gives "2:05" and 3661 gives "61:01".
std::string minutes_seconds(std::int32_t seconds) {
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// Reads at a fixed offset without a length check; answer_login_request has compared the request's
// size before this is reached.
std::string request_text(const Bytes& request, std::size_t at, std::size_t width) {
  return net::read_text_field(request.data() + at, width);
}

std::int32_t i32_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + at));
}

// Holds a larger count at 65535, where a plain cast would wrap 65536 round to 0.
std::uint16_t count16(std::size_t n) { return static_cast<std::uint16_t>(std::min<std::size_t>(n, 0xFFFF)); }

// Two empty names do not count as the same, so an asker without a character or account name
// matches nobody on the list.
bool same_name(std::string_view a, std::string_view b) { return !a.empty() && lowered(a) == lowered(b); }

const char* invite_word(LoginControl::InviteResult result) {
  switch (result) {
    case LoginControl::InviteResult::added: return "added";
    case LoginControl::InviteResult::removed: return "removed";
    case LoginControl::InviteResult::exists: return "refused: already invited";
    case LoginControl::InviteResult::missing: return "refused: not invited";
    case LoginControl::InviteResult::full: return "refused: list full";
    case LoginControl::InviteResult::bad_name: return "refused: bad name";
  }
  // Reached only by a value outside the enumeration. Leaving out a default lets compilers warn
  // when a new result has no word here.
  return "refused";
}

// What one operation leaves for the reply and the record. The defaults mean success with nothing
// to show: an empty line clears the reply's show flag, and an empty record leaves just the
// operation's number.
struct Outcome {
  std::uint8_t status = kLoginStatusDone;
  std::string line;
  std::string record;
};

// Any operation other than kLoginInvite is taken as an uninvite, so callers may pass only those
// two.
Outcome invitation(LoginControl& control, std::uint8_t operation, const std::string& name) {
  const LoginControl::InviteResult result =
      operation == kLoginInvite ? control.invite(name) : control.uninvite(name);
  Outcome out;
  // Typed names stay out of the record: they may be anything.
  out.record = std::string(invite_word(result)) + ", " + std::to_string(control.invitations().size()) + " invited";
  // A name that is not on the list may be malformed too; it is put into the line only when it has
  // a valid form, and the bad-name line is used otherwise.
  const bool shown = LoginControl::valid_invite_name(name);
  switch (result) {
    case LoginControl::InviteResult::added: out.line = fill(login_line::kInvited, name); break;
    case LoginControl::InviteResult::removed: out.line = fill(login_line::kUninvited, name); break;
    case LoginControl::InviteResult::exists: out.line = fill(login_line::kAlreadyInvited, name); break;
    case LoginControl::InviteResult::missing:
      out.line = shown ? fill(login_line::kNotInvited, name) : std::string(login_line::kBadName);
      break;
    case LoginControl::InviteResult::full: out.line = login_line::kListFull; break;
    case LoginControl::InviteResult::bad_name: out.line = login_line::kBadName; break;
  }
  if (result != LoginControl::InviteResult::added && result != LoginControl::InviteResult::removed) {
    out.status = kLoginStatusRefused;
  }
  return out;
}

// Carries out one operation on the shared state. The caller must already have checked the
// request's size and the asker's role, as neither is looked at here.
Outcome carry_out(LoginControl& control, const GmAsker& asker, const Bytes& request, std::uint64_t now_ms) {
  const std::uint8_t operation = request[kLoginOperationAt];
  Outcome out;
  switch (operation) {
    // Asking for the state changes nothing, so the reply carries the state without a line.
    case kLoginStatus: return out;
    case kLoginClose: {
      const std::int32_t seconds = i32_at(request, kLoginValueAt);
      out.record = std::to_string(seconds) + " s";
      // The length is checked before the countdown starts, so a zero or negative one never reaches
      // close_after or the minutes text. The record already has the number and keeps it in the
      // refusal.
      if (seconds < 1 || seconds > LoginControl::kLongestCountdownS) {
        return {kLoginStatusRefused, std::string(login_line::kBadLength), out.record + " refused: out of range"};
      }
      CloseTexts texts{asker.character, request_text(request, kLoginReasonAt, kLoginReasonWidth),
                       request_text(request, kLoginTextAt, kLoginTextWidth)};
      if (!control.close_after(seconds, std::move(texts), now_ms)) {
        return {kLoginStatusRefused, std::string(login_line::kNotOpen), out.record + " refused: not open"};
      }
      out.line = fill(login_line::kClosing, minutes_seconds(seconds));
      return out;
    }
    case kLoginCancel:
      if (!control.cancel()) return {kLoginStatusRefused, std::string(login_line::kNoCountdown), "refused: no countdown"};
      out.line = login_line::kCancelled;
      return out;
    case kLoginOpen:
      if (!control.open()) return {kLoginStatusRefused, std::string(login_line::kNotClosed), "refused: not closed"};
      out.line = login_line::kOpened;
      return out;
    case kLoginInvite:
    case kLoginUninvite:
      return invitation(control, operation, request_text(request, kLoginNameAt, kLoginNameWidth));
    // An operation number not listed above still gets a full reply with the refused status, not
    // silence.
    default: return {kLoginStatusRefused, std::string(login_line::kUnknownOperation), "unknown"};
  }
}

// Whole seconds, so a player is never told 0 while time remains.
std::int32_t seconds_until(std::uint64_t end_ms, std::uint64_t now_ms) {
  // The comparison comes first because the difference is unsigned and would wrap once the end has
  // passed. Adding 999 rounds up: 1 ms and 1000 ms left both give 1, 1001 ms gives 2.
  return now_ms >= end_ms ? 0 : static_cast<std::int32_t>((end_ms - now_ms + 999) / 1000);
}

}  // namespace

// The size test must stay first: a message shorter than the header has no full type to read.
bool is_gm_request(const Bytes& message) {
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == kMsgGmRequest;
}

Bytes login_state_bytes(const LoginControl& control, const GmAsker& asker, std::uint8_t status,
                        std::string_view line, std::uint64_t now_ms) {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmLoginState);
  // The length is set before the early return, so a refusal is as long as a reply with an empty
  // list.
  reply.u8(kLoginStatusAt, status).length(kLoginControlReplySize);
  // Anyone but the game master learns nothing of the state or the names.
  if (status == kLoginStatusNotGm) return reply.bytes();
  const std::vector<std::string>& invited = control.invitations();
  const bool stays = asker.in_world && control.stays(asker.game_master, asker.character, asker.account);
  // The online and staying counts cover the asker alone, so each is 0 or 1.
  reply.u8(kLoginShowLineAt, line.empty() ? 0 : 1)
      .u8(kLoginStateAt, static_cast<std::uint8_t>(control.state()))
      .i32(kLoginSecondsLeftAt, control.seconds_left(now_ms))
      .i32(kLoginTotalAt, control.total_seconds())
      .u16(kLoginOnlineAt, asker.in_world ? 1 : 0)
      .u16(kLoginStayingAt, stays ? 1 : 0)
      .u16(kLoginInvitedCountAt, count16(invited.size()));
  // The reason and text are sent only while the login is closing or closed; with an open login
  // there is nothing for them to explain.
  if (control.state() != LoginState::open) {
    reply.text(kLoginStateReasonAt, control.texts().reason, kReasonWidth)
        .text(kLoginStateTextAt, control.texts().text, kDetailWidth);
  }
  Bytes out = reply.bytes();
  net::write_text_field(out.data() + kLoginLineAt, kLoginLineWidth, line);
  // Each invited name adds one record of kLoginInviteeSize bytes after the fixed part, so three
  // names make the reply three records longer. Records have to be appended in list order at the
  // end, since nothing in them gives their position.
  for (const std::string& name : invited) {
    Bytes entry(kLoginInviteeSize, 0);
    net::write_text_field(entry.data(), kLoginNameWidth, name);
    // An invitation may name a character or an account, so either one marks it as online.
    const bool online = asker.in_world && (same_name(name, asker.character) || same_name(name, asker.account));
    entry[kLoginInviteeOnlineAt] = online ? 1 : 0;
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

GmAnswer answer_login_request(LoginControl& control, const GmAsker& asker, const Bytes& request,
                              std::uint64_t now_ms) {
  // Every field is read at a fixed offset from here on, so a request of another length is recorded
  // and gets no reply.
  if (request.size() != kLoginControlRequestSize) {
    return {{}, "server refused: " + std::to_string(request.size()) + " bytes"};
  }
  // Brings the shared state up to now before the operation is judged, so a cancel that arrives
  // after the countdown's end is not weighed against an old state.
  control.advance(now_ms);
  const std::string head = "server " + std::to_string(request[kLoginOperationAt]);
  if (!asker.game_master) {
    return {{login_state_bytes(control, asker, kLoginStatusNotGm, {}, now_ms)}, head + " refused: not a game master"};
  }
  const Outcome outcome = carry_out(control, asker, request, now_ms);
  std::string record = outcome.record.empty() ? head : head + " " + outcome.record;
  // The reply is built after the operation has run, so it shows the state and the list as the
  // change left them.
  return {{login_state_bytes(control, asker, outcome.status, outcome.line, now_ms)}, std::move(record)};
}

// One layout serves all three actions: a countdown carries the time left and the total, the done
// message has 0 left, and a cancelled one has 0 for both.
Bytes server_close_bytes(std::uint8_t action, std::int32_t seconds_left, std::int32_t total_s,
                         const CloseTexts& texts) {
  qm::test::MessageBuilder out(kMsgGmReply, kGmServerClose);
  out.u8(kCloseActionAt, action).length(kServerCloseSize);
  Bytes bytes = out.i32(kCloseSecondsAt, seconds_left).i32(kCloseTotalAt, total_s).bytes();
  net::write_text_field(bytes.data() + kCloseGmAt, kGmNameWidth, texts.gm_name);
  net::write_text_field(bytes.data() + kCloseReasonAt, kReasonWidth, texts.reason);
  net::write_text_field(bytes.data() + kCloseDetailAt, kDetailWidth, texts.text);
  return bytes;
}

// Compares one connection's watch with the shared state and returns what that player has yet to
// hear. It changes only the watch, so every connection needs its own.
CloseStep step_close_watch(CloseWatch& watch, const LoginControl& control, std::uint64_t now_ms) {
  CloseStep step;
  // A player who arrives later is told of a countdown under way, not of what came before it.
  if (watch.synced && watch.seen_epoch != control.epoch()) {
    if (control.last_change() == LoginChange::cancelled) {
      step.messages.push_back(server_close_bytes(kCloseCancelled, 0, 0, control.texts()));
      step.record = "server countdown cancelled";
    } else if (control.last_change() == LoginChange::closed && control.state() == LoginState::closed) {
      step.messages.push_back(server_close_bytes(kCloseDone, 0, control.total_seconds(), control.texts()));
      // Only reports the closing; take_gm_turn decides whether this player has to leave.
      step.closed = true;
      step.record = "server closed";
    }
  }
  // Both are updated after the comparison above. The first call therefore just notes the current
  // epoch, and each later change is told once.
  watch.synced = true;
  watch.seen_epoch = control.epoch();
  if (control.state() != LoginState::closing) return step;
  // A new serial means a new countdown. Without the reset to -1, a second countdown would stay
  // silent until its slot number passed the last one announced for the first.
  if (watch.announced_serial != control.close_serial()) {
    watch.announced_serial = control.close_serial();
    watch.announced_slot = -1;
  }
  // The slot counts whole announcement periods since the start, so slot 0 is told at once. Taking
  // the smaller time keeps the unsigned difference at 0 should the start lie after now.
  const std::int64_t slot =
      static_cast<std::int64_t>((now_ms - std::min(now_ms, control.close_started_ms())) / kCloseAnnounceEveryMs);
  // Several turns within one period send one message. A late turn that jumps from slot 2 to slot 5
  // also sends just one, with the time left now.
  if (slot <= watch.announced_slot) return step;
  watch.announced_slot = slot;
  const std::int32_t left = control.seconds_left(now_ms);
  step.messages.push_back(server_close_bytes(kCloseCountdown, left, control.total_seconds(), control.texts()));
  step.record = "server closing " + std::to_string(left) + " s";
  return step;
}

// A countdown for this connection alone, with texts of its own; it neither reads nor changes the
// shared login state.
GmLineAnswer step_personal_close(PersonalClose& close, std::uint64_t now_ms) {
  GmLineAnswer answer;
  if (!close.active) return answer;
  const CloseTexts texts{std::string(kDevGmName), std::string(kDevClosingReason), std::string(kDevClosingDetail)};
  // The seconds are widened before the multiplication, as a 32-bit product would overflow above
  // 2147483 seconds.
  const std::uint64_t end_ms = close.started_ms + static_cast<std::uint64_t>(close.total_s) * 1000;
  if (now_ms >= end_ms) {
    // Clearing the flag makes the closed message and the request to end the link come once; the
    // next turn returns at the top.
    close.active = false;
    answer.messages.push_back(server_close_bytes(kCloseDone, 0, close.total_s, texts));
    answer.record = "closing: closed";
    answer.end_link = true;
    return answer;
  }
  const std::int64_t slot = static_cast<std::int64_t>((now_ms - std::min(now_ms, close.started_ms)) / kCloseAnnounceEveryMs);
  // The first announcement is for slot 0, so whoever starts a countdown must set announced_slot
  // below 0 or the opening message is lost.
  if (slot <= close.announced_slot) return answer;
  close.announced_slot = slot;
  const std::int32_t left = seconds_until(end_ms, now_ms);
  answer.messages.push_back(server_close_bytes(kCloseCountdown, left, close.total_s, texts));
  answer.record = "closing " + std::to_string(left) + " s";
  return answer;
}

// One connection's turn: a due link end first, then the shared login state, then the personal
// countdown. Messages and records keep that order.
GmTurn take_gm_turn(GmDesk& desk, LoginControl& control, const GmAsker& who, std::uint64_t now_ms) {
  GmTurn turn;
  // A time of 0 means that no end is planned. Once the planned time has come, the turn does
  // nothing else.
  if (desk.end_link_at_ms != 0 && now_ms >= desk.end_link_at_ms) {
    turn.end_link = true;
    turn.records.push_back("link ended");
    return turn;
  }
  // Must run before the watch is stepped, so that a countdown ending now is noticed in this same
  // turn.
  control.advance(now_ms);
  CloseStep step = step_close_watch(desk.login_close, control, now_ms);
  if (!step.record.empty()) turn.records.push_back(step.record);
  for (Bytes& m : step.messages) turn.messages.push_back(std::move(m));
  // Players whom stays exempts keep their link after the login closes. The test for 0 keeps an end
  // that is already planned from being put off.
  if (step.closed && !control.stays(who.game_master, who.character, who.account) && desk.end_link_at_ms == 0) {
    // The link ends in a later turn and not here, which leaves time for the closing message
    // returned by this one to go out.
    desk.end_link_at_ms = now_ms + kEndLinkDelayMs;
  }
  GmLineAnswer personal = step_personal_close(desk.personal_close, now_ms);
  if (!personal.record.empty()) turn.records.push_back(personal.record);
  for (Bytes& m : personal.messages) turn.messages.push_back(std::move(m));
  // Nobody is exempt here: a personal closing ends the link for a game master or an invited player
  // as well. If the login closing has already set a time, that time stands.
  if (personal.end_link && desk.end_link_at_ms == 0) desk.end_link_at_ms = now_ms + kEndLinkDelayMs;
  return turn;
}

}  // namespace qm::dev_world
