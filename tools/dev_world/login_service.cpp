// The login server's answers. Every request gets its reply and the link is
// closed after it, as the client expects; nothing in a request is trusted
// before its size and text fields have been checked.
#include "tools/dev_world/login_service.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "client/net/messages.h"
#include "client/ui/frontend/form_text_checks.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/support/login_server_messages.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/warehouse_service.h"

namespace qm::dev_world {

namespace net = qm::shared::net;
namespace fe = qm::client::frontend;

namespace {

// The request sizes are taken from the client's own array types, so they follow when a layout
// there changes.
constexpr std::size_t kLoginRequestSize = std::tuple_size_v<fe::LoginRequest>;
constexpr std::size_t kCreateRequestSize = std::tuple_size_v<fe::CreateAccountRequest>;
constexpr std::size_t kEnterRequestSize = std::tuple_size_v<fe::EnterRequest>;
// Field widths include the terminating zero that RequestReader insists on, so a name holds at most
// 10 bytes.
constexpr std::size_t kNameField = 11;
constexpr std::size_t kWorldField = 30;
constexpr std::size_t kEmailField = 51;

// Reply types, by what the client shows for them.
constexpr std::uint16_t kCharacterList = 0x0F14;
constexpr std::uint16_t kWrongPassword = 0x0F16;  // "Password is not correct!"
constexpr std::uint16_t kNoAccount = 0x0F17;      // "Not existing account!"
constexpr std::uint16_t kAccountCreated = 0x0F18;
constexpr std::uint16_t kAccountNotCreated = 0x0F19;
constexpr std::uint16_t kAccountExists = 0x0F1A;
constexpr std::uint16_t kNoSuchCharacter = 0x0F1B;
constexpr std::uint16_t kEntryRefused = 0x0F21;
constexpr std::uint16_t kEntryAccepted = 0x0F22;

// The server configuration: six values the client keeps (zero here) and the
// world's light level in the last byte.
constexpr std::size_t kServerConfigSize = 21;
constexpr std::size_t kLightLevelOffset = 20;
// The entry reply carries the ticket as a text at this offset.
constexpr std::size_t kEntryCodeOffset = 24;
constexpr std::size_t kEntryCodeField = 20;

// The entry refusal's reason byte for a closed server, then the close's
// reason and detail, which the selection screen shows on the closed card.
constexpr std::uint8_t kRefusedServerClosed = 8;
// Each width is one more than LoginControl's limit, kMaxReason at 23 and kMaxText at 243, leaving
// room for a terminating zero after the longest text.
constexpr std::size_t kRefusalReasonWidth = 24;
constexpr std::size_t kRefusalDetailWidth = 244;

// Refusal reasons as the record names them.
constexpr std::string_view kReasonNoAccount = "no-account";
constexpr std::string_view kReasonWrongPassword = "wrong-password";
constexpr std::string_view kReasonAccountExists = "account-exists";
constexpr std::string_view kReasonInvalidAccount = "invalid-new-account";
constexpr std::string_view kReasonAccountsFull = "accounts-full";
constexpr std::string_view kReasonNotOwnCharacter = "not-own-character";
constexpr std::string_view kReasonServerClosed = "server-closed";
constexpr std::string_view kReasonBanned = "banned";

// The block notice in its long form: seconds left, the reason label, the game
// master's name and the text the player reads. The client takes any count
// past twenty years for a permanent ban.
constexpr std::uint16_t kBlockNotice = 0x0A09;
// The fields lie end to end: the reason from 10 to 138, the name to 159 and the text to 415.
// Changing one width moves every offset after it and this size.
constexpr std::size_t kBlockNoticeSize = 415;
constexpr std::size_t kBlockSecondsAt = 6;
constexpr std::size_t kBlockReasonAt = 10;
constexpr std::size_t kBlockReasonWidth = 128;
constexpr std::size_t kBlockGmAt = 138;
constexpr std::size_t kBlockGmWidth = 21;
constexpr std::size_t kBlockTextAt = 159;
constexpr std::size_t kBlockTextWidth = 256;
// The largest signed 32-bit count, about 68 years in seconds, well beyond the client's twenty-year
// mark.
constexpr std::int32_t kPermanentBlockSeconds = 0x7FFFFFFF;

// The request's fixed fields, each text checked for its terminating zero.
class RequestReader {
 public:
  // Only a reference is kept, so the request must outlive the reader.
  explicit RequestReader(const Bytes& request) : request_(request) {}
  bool text(std::size_t at, std::size_t width, std::string& out) {
    // The size test must come first, as memchr would otherwise read past the request. A zero
    // inside the width proves that the text ends within its own field.
    if (at + width > request_.size() ||
        std::memchr(request_.data() + at, 0, width) == nullptr) {
      // The failure sticks and `out` is left as it was. Callers can therefore read all their
      // fields in a row and ask ok() once, before using any of them.
      ok_ = false;
      return false;
    }
    out = net::read_text_field(request_.data() + at, width);
    return true;
  }
  bool ok() const { return ok_; }

 private:
  const Bytes& request_;
  bool ok_ = true;
};

// The stat ceiling, the warehouse's usable slots, the value every attribute
// starts at (the demo stats keep it, so the class presets are offered) and
// the presets' points, which the demo character's 12 level-up points pay for.
Bytes server_configuration(std::uint8_t light_level) {
  // Starting from zeros matters, because the writes below cover bytes 0 to 3 and 6 to 20 and leave
  // bytes 4 and 5 as they are.
  Bytes out(kServerConfigSize, 0);
  net::put_u32(out.data(), net::kMsgServerConfig);
  net::put_u16(out.data() + 6, 200);
  net::put_u32(out.data() + 8, 180);
  net::put_u16(out.data() + 12, static_cast<std::uint16_t>(kDemoWarehouseCapacity));
  net::put_u16(out.data() + 14, 10);
  net::put_u16(out.data() + 16, 5);
  net::put_u16(out.data() + 18, 12);
  out[kLightLevelOffset] = light_level;
  return out;
}

// The list holds exactly one record, as an account is looked up with a single character. Fields
// not set here keep the record type's defaults.
Bytes character_list(const DemoCharacter& character) {
  qm::test::CharRecord record;
  record.name = character.name;
  record.map_name = character.map_key;
  record.gender = character.gender;
  record.appearance = character.appearance;
  record.level = character.level;
  record.tile_x = static_cast<std::uint32_t>(character.tile_x);
  record.tile_y = static_cast<std::uint32_t>(character.tile_y);
  return qm::test::character_list_reply({record});
}

Bytes entry_accepted(const std::string& ticket) {
  // kEntryCodeOffset counts from the start of the message while the payload starts after the
  // header, so the header's size comes off both the length and the position. Together they make a
  // message of 24 + 20 = 44 bytes.
  Bytes payload(kEntryCodeOffset + kEntryCodeField - net::kMessageHeaderSize, 0);
  net::write_text_field(payload.data() + kEntryCodeOffset - net::kMessageHeaderSize,
                        kEntryCodeField, ticket);
  return qm::test::login_reply(kEntryAccepted, payload);
}

// A close without texts still names itself: the client shows the card only
// when a reason came.
Bytes server_closed_refusal(const LoginControl& control) {
  const CloseTexts& texts = control.texts();
  // One reason byte, then 24 and 244 bytes of text, 269 in all; the reason starts at 1 and the
  // detail at 25. The zero fill clears whatever the texts do not reach.
  Bytes payload(1 + kRefusalReasonWidth + kRefusalDetailWidth, 0);
  payload[0] = kRefusedServerClosed;
  net::write_text_field(payload.data() + 1, kRefusalReasonWidth,
                        texts.reason.empty() ? std::string_view(kClosedReason) : std::string_view(texts.reason));
  net::write_text_field(payload.data() + 1 + kRefusalReasonWidth, kRefusalDetailWidth,
                        texts.text.empty() ? std::string_view(kClosedDetail) : std::string_view(texts.text));
  return qm::test::login_reply(kEntryRefused, payload);
}

Bytes block_notice(const AccountBan& ban, std::uint64_t now_ms) {
  Bytes out = qm::test::login_reply(kBlockNotice);
  // Extends the bare reply to the long form's fixed length with zeros, and must come before data()
  // is taken, since resizing may move the buffer.
  out.resize(kBlockNoticeSize, 0);
  std::uint8_t* at = out.data();
  const std::int32_t left = BanBook::seconds_left(ban, now_ms);
  // A negative count from the ban book stands for a ban without end and is sent as the permanent
  // value; other counts go out unchanged.
  net::put_u32(at + kBlockSecondsAt, static_cast<std::uint32_t>(left < 0 ? kPermanentBlockSeconds : left));
  net::write_text_field(at + kBlockReasonAt, kBlockReasonWidth, ban.reason);
  net::write_text_field(at + kBlockGmAt, kBlockGmWidth, ban.gm_name);
  net::write_text_field(at + kBlockTextAt, kBlockTextWidth, ban.text);
  return out;
}

// For answers whose type alone tells the client what to show.
Reply answer(std::uint16_t type) { return Reply{{qm::test::login_reply(type)}, true}; }

// Builds the record line with the account first, as in "anna wrong-password".
std::string refusal(std::string_view account, std::string_view reason) {
  return std::string(account) + ' ' + std::string(reason);
}

// The address must have a plausible shape and also consist only of characters the client's form
// lets a player type.
bool valid_new_email(std::string_view email) {
  return fe::is_plausible_email(email) &&
         email.find_first_not_of(fe::kEmailTypingChars) == std::string_view::npos;
}

}  // namespace

// Sizes are checked before the id is read, because get_u32 needs its four bytes to be there. Each
// handler then checks its own request's length. An exception from any of them ends as a
// bad-message record and an empty reply, so it does not reach the caller.
Reply LoginService::handle(const Bytes& request, std::uint64_t now_ms) {
  try {
    if (request.size() > kMaxClientMessage) {
      return refuse_bad("request of " + std::to_string(request.size()) + " bytes, over the limit");
    }
    if (request.size() < net::kMessageHeaderSize) {
      return refuse_bad("request of " + std::to_string(request.size()) + " bytes, no header");
    }
    const std::uint32_t id = net::get_u32(request.data());
    switch (id) {
      case fe::kMsgLogin: return on_login(request, now_ms);
      case fe::kMsgCreateAccount: return on_create_account(request);
      case fe::kMsgEnterGame: return on_enter(request, now_ms);
      default: {
        char detail[64];
        std::snprintf(detail, sizeof detail, "unknown request 0x%08X", unsigned(id));
        return refuse_bad(detail);
      }
    }
  } catch (const std::exception& error) {
    return refuse_bad(std::string("request not answered: ") + error.what());
  } catch (...) {
    return refuse_bad("request not answered");
  }
}

// Gives a finished reply only when a ban is in force, with the refusal already recorded, so
// callers just return it. Without a ban book nobody counts as banned. Both callers ask after the
// password check, so the notice goes only to someone who knows the account's password.
std::optional<Reply> LoginService::banned(const std::string& account, std::uint64_t now_ms) {
  if (bans_ == nullptr) return std::nullopt;
  const std::optional<AccountBan> ban = bans_->in_force(account, now_ms);
  if (!ban) return std::nullopt;
  record_.write(stage::kLoginRefused, refusal(account, kReasonBanned));
  return Reply{{block_notice(*ban, now_ms)}, true};
}

// The reply carries no message: the client sees only the link closing, and the detail goes to the
// record.
Reply LoginService::refuse_bad(const std::string& detail) {
  record_.write(stage::kBadMessage, "login " + detail);
  return Reply{{}, true};
}

Reply LoginService::on_login(const Bytes& request, std::uint64_t now_ms) {
  // Only a short request is refused; bytes beyond the known layout are ignored.
  if (request.size() < kLoginRequestSize) return refuse_bad("short login request");
  RequestReader reader(request);
  std::string account, password, world;
  // Each field starts where the one before ends: 6 + 11 = 17 and 17 + 11 = 28. The results can be
  // ignored here because ok() remembers any failure.
  reader.text(6, kNameField, account);
  reader.text(17, kNameField, password);
  reader.text(28, kWorldField, world);
  if (!reader.ok()) return refuse_bad("login request with an unterminated text");

  switch (accounts_.check(account, password)) {
    case AccountCheck::no_account:
      record_.write(stage::kLoginRefused, refusal(account, kReasonNoAccount));
      return answer(kNoAccount);
    case AccountCheck::wrong_password:
      record_.write(stage::kLoginRefused, refusal(account, kReasonWrongPassword));
      return answer(kWrongPassword);
    case AccountCheck::ok: break;
  }
  const DemoCharacter* character = accounts_.character_of(account);
  // A missing character is treated as a bad message, since the list below needs one to
  // dereference.
  if (character == nullptr) return refuse_bad("account without a character");
  // Only bans stop a player here. A closed login is not looked at until on_enter, so the character
  // list still arrives while the login is closed.
  if (std::optional<Reply> block = banned(account, now_ms)) return std::move(*block);
  record_.write(stage::kLogin, account);
  // The configuration goes first: the client closes the link on the list.
  Reply reply{{server_configuration(light_level_), character_list(*character)}, true};
  record_.write(stage::kCharacterList, account);
  return reply;
}

Reply LoginService::on_create_account(const Bytes& request) {
  if (request.size() < kCreateRequestSize) return refuse_bad("short account creation request");
  RequestReader reader(request);
  std::string account, password, email;
  reader.text(6, kNameField, account);
  reader.text(17, kNameField, password);
  reader.text(28, kEmailField, email);
  if (!reader.ok()) return refuse_bad("account creation request with an unterminated text");

  // A bad address never reaches add_account, so nothing is stored for it, and it shares the
  // invalid outcome with a name or password the account store refuses.
  const AccountAdd added = valid_new_email(email) ? accounts_.add_account(account, password)
                                                  : AccountAdd::invalid;
  switch (added) {
    case AccountAdd::added:
      record_.write(stage::kCreateAccount, account);
      return answer(kAccountCreated);
    case AccountAdd::exists:
      record_.write(stage::kLoginRefused, refusal(account, kReasonAccountExists));
      return answer(kAccountExists);
    case AccountAdd::full:
      record_.write(stage::kLoginRefused, refusal(account, kReasonAccountsFull));
      return answer(kAccountNotCreated);
    case AccountAdd::invalid: break;
  }
  // Reached only for the invalid outcome. The client gets the same answer as when the accounts are
  // full; the recorded reason tells the two apart.
  record_.write(stage::kLoginRefused, refusal(account, kReasonInvalidAccount));
  return answer(kAccountNotCreated);
}

Reply LoginService::on_enter(const Bytes& request, std::uint64_t now_ms) {
  if (request.size() < kEnterRequestSize) return refuse_bad("short enter request");
  const std::uint16_t type = net::get_u16(request.data() + 4);
  // Both known types take the same path from here on; any other is refused before its texts are
  // read.
  if (type != fe::kEnterTypeNormal && type != fe::kEnterTypeForced) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "enter request of type 0x%04X", unsigned(type));
    return refuse_bad(detail);
  }
  RequestReader reader(request);
  std::string character_name, map_name, account, password, world;
  reader.text(6, kNameField, character_name);
  reader.text(17, kNameField, map_name);
  reader.text(28, kNameField, account);
  reader.text(39, kNameField, password);
  // The four names fill bytes 6 to 49 in steps of 11. The world starts at 54, so the four bytes
  // between are skipped.
  reader.text(54, kWorldField, world);
  if (!reader.ok()) return refuse_bad("enter request with an unterminated text");

  // Nothing is carried over from on_login, whose link is already closed, so the account and
  // password are checked again from this request alone.
  switch (accounts_.check(account, password)) {
    case AccountCheck::no_account:
      record_.write(stage::kLoginRefused, refusal(account, kReasonNoAccount));
      return answer(kNoAccount);
    case AccountCheck::wrong_password:
      record_.write(stage::kLoginRefused, refusal(account, kReasonWrongPassword));
      return answer(kWrongPassword);
    case AccountCheck::ok: break;
  }
  const DemoCharacter* character = accounts_.character_of(account);
  // The null test must come first, as the name is read through the pointer. The comparison is
  // exact, and an account without a character gets the same answer as one asking for another's.
  // The record keeps the requested name, as in "anna not-own-character bob".
  if (character == nullptr || character->name != character_name) {
    record_.write(stage::kLoginRefused,
                  refusal(account, std::string(kReasonNotOwnCharacter) + ' ' + character_name));
    return answer(kNoSuchCharacter);
  }
  // Asked again because a ban may have come into force after the character list was sent.
  if (std::optional<Reply> block = banned(account, now_ms)) return std::move(*block);
  if (login_control_ != nullptr) {
    // Without this, a countdown that has run out would still read as closing and the player would
    // be let in. During a countdown that is still running, entry goes on as usual.
    login_control_->advance(now_ms);
    // Game masters and players invited by character or account name go on to the ticket even
    // though the login is closed.
    if (login_control_->state() == LoginState::closed && !login_control_->stays(*character, account)) {
      record_.write(stage::kLoginRefused, refusal(account, kReasonServerClosed));
      return Reply{{server_closed_refusal(*login_control_)}, true};
    }
  }
  // Issued last, so a refused request leaves no ticket behind. The record names the account and
  // character but not the ticket itself.
  const std::string ticket = tickets_.issue(account, character->name, now_ms);
  record_.write(stage::kTicket, account + ' ' + character->name);
  return Reply{{entry_accepted(ticket)}, true};
}

}  // namespace qm::dev_world
