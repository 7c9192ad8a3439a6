/*
 * Keeps a short queue of clips, oldest at the front, and answers for them by id and token. An
 * upload or a failure report reuses the entry already held under its id or adds one at the back,
 * while the other calls on a named clip need both id and token to match. A failed clip keeps its
 * entry without bytes, so its status can still be told, and the search for the newest ready clip
 * passes over it. Accepted changes leave a note until the notes are taken. The lookup and
 * insertion helpers take no lock, so their callers must already hold mutex_.
 */
#include "tools/dev_world/kill_replay_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "platform/secure_random.h"

namespace qm::dev_world {

namespace {

// Notes pile up only while nobody drains them; a few are enough to wait on.
constexpr std::size_t kKeptNotes = 64;

// The whole text must be digits: from_chars takes no sign or leading space for an unsigned value,
// and "7000x" stops before its end. Ten characters are enough for 4294967295, while 4294967296
// parses and then falls to the range check.
std::optional<std::uint32_t> death_time(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty() || text.size() > 10) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

bool is_kill_replay_key(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string make_kill_replay_key() {
  std::array<std::uint8_t, 16> bytes{};
  if (!qm::platform::fill_secure_random(bytes.data(), bytes.size())) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (const std::uint8_t b : bytes) {
    // High half first, so 0x3f becomes "3f" and 16 bytes give the 32 digits. Keys are compared
    // exactly, so the case of a letter matters.
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

KillReplayStore::Entry* KillReplayStore::find(const std::string& id) {
  for (Entry& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const KillReplayStore::Entry* KillReplayStore::find(const std::string& id, const std::string& token) const {
  if (!is_kill_replay_key(id) || !is_kill_replay_key(token)) return nullptr;
  for (const Entry& e : entries_) {
    // An id has at most one entry, because add runs only after a search found none, so the first
    // match decides. A wrong token looks the same to the caller as an unknown id.
    if (e.id == id) return e.token == token ? &e : nullptr;
  }
  return nullptr;
}

KillReplayStore::Entry& KillReplayStore::add(const std::string& id, const std::string& token) {
  while (entries_.size() >= kKeptKillReplays) entries_.pop_front();
  entries_.push_back(Entry{id, token, false, 0, {}});
  return entries_.back();
}

int KillReplayStore::upload(const std::string& id, const std::string& token, std::string_view death,
                            std::string body) {
  if (!is_kill_replay_key(id) || !is_kill_replay_key(token)) return 400;
  if (body.size() > kMaxKillReplayBytes) return 413;
  const std::optional<std::uint32_t> death_ms = death_time(death);
  if (!death_ms || body.empty()) return 400;
  std::lock_guard lock(mutex_);
  Entry* entry = find(id);
  if (entry != nullptr && entry->token != token) return 403;
  if (entry == nullptr) entry = &add(id, token);
  // A repeated upload replaces the clip in place and revives a failed one. The entry keeps its
  // position, so it is neither newer for last_ready nor later to be dropped.
  entry->failed = false;
  entry->death_ms = *death_ms;
  entry->bytes = std::move(body);
  if (notes_.size() < kKeptNotes) {
    notes_.push_back("upload " + std::to_string(entry->bytes.size()) + " bytes death " + std::to_string(*death_ms));
  }
  return 200;
}

std::optional<std::string> KillReplayStore::status(const std::string& id, const std::string& token) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = find(id, token);
  if (entry == nullptr) return std::nullopt;
  if (entry->failed) return std::string(R"({"state":"failed"})");
  return R"({"state":"ready","death_ms":)" + std::to_string(entry->death_ms) + "}";
}

std::optional<std::string> KillReplayStore::video(const std::string& id, const std::string& token) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = find(id, token);
  if (entry == nullptr || entry->failed) return std::nullopt;
  return entry->bytes;
}

bool KillReplayStore::fail(const std::string& id, const std::string& token) {
  if (!is_kill_replay_key(id) || !is_kill_replay_key(token)) return false;
  std::lock_guard lock(mutex_);
  Entry* entry = find(id);
  if (entry != nullptr && entry->token != token) return false;
  // An unknown id gets an entry too, which may push out the oldest clip; without it status would
  // have nothing to report as failed.
  if (entry == nullptr) entry = &add(id, token);
  entry->failed = true;
  // Swapping with an empty string releases the clip's memory, which clear() need not do.
  std::string().swap(entry->bytes);
  if (notes_.size() < kKeptNotes) notes_.push_back("failed");
  return true;
}

bool KillReplayStore::remove(const std::string& id, const std::string& token) {
  if (!is_kill_replay_key(id) || !is_kill_replay_key(token)) return false;
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == entries_.end() || it->token != token) return false;
  entries_.erase(it);
  if (notes_.size() < kKeptNotes) notes_.push_back("deleted");
  return true;
}

std::optional<KillReplayTicket> KillReplayStore::last_ready() const {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->failed) return KillReplayTicket{it->id, it->token};
  }
  return std::nullopt;
}

std::vector<std::string> KillReplayStore::take_notes() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.swap(notes_);
  return out;
}

}  // namespace qm::dev_world
