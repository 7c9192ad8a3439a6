// Test invites: asking the update server whether the account may enter the
// closed test, the entry gate that the plain launch obeys, and the poll that
// keeps asking while a request is pending.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace qm::launcher {

extern std::atomic<bool> invite_entry_allowed;
extern std::atomic<bool> invite_answered;
extern std::atomic<bool> invite_pending;
extern std::atomic<bool> invite_polling;
extern std::mutex invite_status_lock;
extern std::string invite_last_status;

std::string read_invite_account();
std::string read_invite_token();

std::string invite_request_body(std::string_view account, std::string_view token, std::string_view password,
                                bool request);
// The reply's value for `key`, found as text; empty when absent. `found`
// tells an empty value from a missing key.
std::string invite_reply_value(std::string_view reply, std::string_view key, bool* found = nullptr);
std::string invite_result_json(std::string_view status, bool allow);

// One request on the calling thread; `request_test_invite` runs it on a worker.
void request_test_invite_now(const std::string& account, const std::string& password, bool request);
void request_test_invite(std::string account, std::string password, bool request);

// Runs until `invite_polling` is cleared (never, in the program).
void invite_poll_loop();
// The page-ready step: starts the poll once per process.
void start_invite_poll_once();

// Back to the state of a fresh process (tests).
void reset_invite_state();

}  // namespace qm::launcher
