// Invite requests, their answers and the poll.
#include "launcher/app/test_invites.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "launcher/app/app_texts.h"
#include "launcher/app/bridge_host.h"
#include "launcher/app/toast.h"
#include "launcher/files/install_layout.h"
#include "launcher/net/credential_post.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/system_seams.h"

namespace qm::launcher {

// Asks the server about a test invite for an account and turns the answer into a launch gate, page
// events and toasts. A request runs on a worker, which builds the body from the account and the
// stored token, posts it and sorts the HTTP status into refused, answered or offline. The outcome
// lives in the atomics below, which the poll loop also reads to choose its pace. Account and token
// are kept in small text files, so a later poll can repeat the question without a password.
std::atomic<bool> invite_entry_allowed{true};
// Set by a 200, 401, 403 or 429 reply. Until then an unreachable server leaves the gate open.
std::atomic<bool> invite_answered{false};
std::atomic<bool> invite_pending{false};
std::atomic<bool> invite_polling{false};
std::mutex invite_status_lock;
// Guarded by invite_status_lock. Empty means that no 200 reply has come yet.
std::string invite_last_status;

namespace {

constexpr char kAccountFile[] = "cache/test_invite.txt";
constexpr char kTokenFile[] = "cache/test_invite_token.txt";

// A file that cannot be opened reads as an empty string, the same as an empty one. The binary mode
// keeps a '\r' before the line end, so it is stripped here: "bob\r\n" gives "bob".
std::string read_first_line(const char* relative) {
  std::ifstream in(launcher_dir() + "/" + resolve_layout_path(relative), std::ios::binary);
  if (!in) return {};
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

void write_text(const char* relative, const std::string& text) {
  std::error_code ec;
  // An ofstream does not create directories, so the cache directory has to exist before the open.
  std::filesystem::create_directories(launcher_dir() + "/" + layout_write_path("cache"), ec);
  std::ofstream out(launcher_dir() + "/" + resolve_layout_path(relative), std::ios::binary | std::ios::trunc);
  if (out) out << text;
}

// Quotes and backslashes get a backslash, and bytes below 32 are dropped. The cast to unsigned
// matters where char is signed: UTF-8 bytes from 0x80 up would otherwise compare as negative and
// be lost.
std::string invite_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) >= 32) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string read_invite_account() { return read_first_line(kAccountFile); }
std::string read_invite_token() { return read_first_line(kTokenFile); }

std::string invite_request_body(std::string_view account, std::string_view token, std::string_view password,
                                bool request) {
  std::string body = "{\"account\":\"" + invite_escape(account) + "\"";
  // Token and password are left out when empty rather than sent as empty strings. The poll's
  // requests never carry a password.
  if (!token.empty()) body += ",\"token\":\"" + invite_escape(token) + "\"";
  if (!password.empty()) body += ",\"password\":\"" + invite_escape(password) + "\"";
  body += std::string(",\"request\":") + (request ? "true" : "false") + "}";
  return body;
}

std::string invite_reply_value(std::string_view reply, std::string_view key, bool* found) {
  if (found) *found = false;
  // The quotes are part of the search, so "token" does not match inside a longer key name.
  const std::string quoted = "\"" + std::string(key) + "\"";
  const size_t at = reply.find(quoted);
  if (at == std::string_view::npos) return {};
  const size_t colon = reply.find(':', at + quoted.size());
  if (colon == std::string_view::npos) return {};
  const size_t open = reply.find('"', colon + 1);
  if (open == std::string_view::npos) return {};
  const size_t close = reply.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  if (found) *found = true;
  return std::string(reply.substr(open + 1, close - open - 1));
}

std::string invite_result_json(std::string_view status, bool allow) {
  // The status is the server's text: escaped, so a quote or a control
  // character cannot break (or add to) the event.
  return "{\"event\":\"testInviteResult\",\"status\":\"" + json_escape(status) + "\",\"allow\":" +
         (allow ? "true" : "false") + "}";
}

void request_test_invite_now(const std::string& account, const std::string& password, bool request) {
  const std::string body = invite_request_body(account, read_invite_token(), password, request);
  const LauncherConfig& config = launcher_config();
  const ServerAddress address = parse_server_address(config.host, config.port);
  std::string reply;
  // Stays 0 unless the post sets it, and 0 takes the offline path at the end.
  unsigned status = 0;
  post_json_to(address, "/api/test_invite", body, reply, status);

  // A refusal counts as an answer: it closes the gate and ends the fast polling, but leaves the
  // stored token, account and last status alone.
  if (status == 401 || status == 403 || status == 429) {
    invite_answered.exchange(true);
    invite_entry_allowed.exchange(false);
    invite_pending.exchange(false);
    queue_page_event(invite_result_json(status == 429 ? "ratelimited" : "badauth", false));
    return;
  }
  if (status == 200) {
    bool has_status = false;
    std::string answer = invite_reply_value(reply, "status", &has_status);
    // A 200 reply without a status becomes "none", which closes the gate because only "open" and
    // "approved" allow entry.
    if (!has_status) answer = "none";
    const std::string token = invite_reply_value(reply, "token");
    // The next request reads this file again. A reply without a token keeps the old one.
    if (!token.empty()) write_text(kTokenFile, token);
    const bool allow = answer == "open" || answer == "approved";
    {
      std::lock_guard lock(invite_status_lock);
      // Only a change between two known answers raises a toast: "pending" then "approved" does,
      // while "approved" as the first answer of the process does not. Comparing and storing under
      // one lock keeps overlapping requests from announcing the same change twice.
      if (!invite_last_status.empty() && invite_last_status != answer) {
        if (answer == "approved") queue_toast(texts::kInviteToastTitle, texts::kInviteApprovedText, false);
        if (answer == "declined") queue_toast(texts::kInviteToastTitle, texts::kInviteDeclinedText, true);
      }
      invite_last_status = answer;
    }
    invite_answered.exchange(true);
    invite_entry_allowed.exchange(allow);
    invite_pending.exchange(answer == "pending");
    // This file is where the poll finds its account, so only an approved or waiting one is stored.
    if (!account.empty() && (answer == "approved" || answer == "pending")) write_text(kAccountFile, account);
    queue_page_event(invite_result_json(answer, allow));
    return;
  }
  // Offline keeps the last verdict: after "declined" the gate stays shut, and before any answer it
  // is open.
  const bool allow = invite_answered.load() ? invite_entry_allowed.load() : true;
  invite_entry_allowed.exchange(allow);
  queue_page_event(invite_result_json("offline", allow));
}

// The strings are taken by value and moved into the lambda, so the worker does not depend on the
// caller's copies.
void request_test_invite(std::string account, std::string password, bool request) {
  start_worker("invite", [account = std::move(account), password = std::move(password), request] {
    request_test_invite_now(account, password, request);
  });
}

void invite_poll_loop() {
  while (invite_polling.load()) {
    // About 3 seconds between polls while a request is pending, otherwise 30. Sleeping in
    // one-second steps lets a cleared flag end the loop without waiting out the full interval.
    const int ticks = invite_pending.load() ? 3 : 30;
    for (int i = 0; i < ticks && invite_polling.load(); ++i) sleep_ms(1000);
    if (!invite_polling.load()) break;
    const std::string account = read_invite_account();
    // Runs on its own worker, so a slow reply does not hold up the loop.
    if (!account.empty()) request_test_invite(account, "", false);
  }
}

void start_invite_poll_once() {
  bool expected = false;
  // The compare-exchange lets just one of several concurrent callers see false and start the loop.
  if (invite_polling.compare_exchange_strong(expected, true)) start_worker("invite-poll", invite_poll_loop);
}

void reset_invite_state() {
  invite_entry_allowed.store(true);
  invite_answered.store(false);
  invite_pending.store(false);
  invite_polling.store(false);
  std::lock_guard lock(invite_status_lock);
  invite_last_status.clear();
}

}  // namespace qm::launcher
