// The login server's side of the development world: logins, account
// creation and the entry ticket, one request per connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/ban_book.h"
#include "tools/dev_world/login_control.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/tickets.h"

namespace qm::dev_world {

class LoginService {
 public:
  // While `login_control` (shared with the game service) is closed, only game
  // masters and invited players enter; without one the login is always open.
  // An account `bans` (shared with the game service) holds in force is
  // answered with the block notice instead of its character.
  LoginService(AccountBook& accounts, TicketBook& tickets, StageRecord& record,
               std::uint8_t light_level = 1, LoginControl* login_control = nullptr, const BanBook* bans = nullptr)
      : accounts_(accounts), tickets_(tickets), record_(record), light_level_(light_level),
        login_control_(login_control), bans_(bans) {}

  // Answers one request; any request, good or bad, gets at most a few
  // replies and never throws.
  Reply handle(const Bytes& request, std::uint64_t now_ms);

 private:
  Reply on_login(const Bytes& request, std::uint64_t now_ms);
  // The block notice when `account` is banned now, recorded as refused.
  std::optional<Reply> banned(const std::string& account, std::uint64_t now_ms);
  Reply on_create_account(const Bytes& request);
  Reply on_enter(const Bytes& request, std::uint64_t now_ms);
  // Records the fault and closes without a reply; `detail` never quotes the
  // request's texts.
  Reply refuse_bad(const std::string& detail);

  AccountBook& accounts_;
  TicketBook& tickets_;
  StageRecord& record_;
  std::uint8_t light_level_;
  LoginControl* login_control_;
  const BanBook* bans_;
};

}  // namespace qm::dev_world
