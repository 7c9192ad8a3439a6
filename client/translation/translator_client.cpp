/*
 * Carries one command at a time to the translator and waits for the matching reply. A request
 * starts the process if needed, writes one frame, then reads length and body in turn until a final
 * answer with its own id arrives. The translate and model-list calls build the data for it and
 * pick their result out of the reply. Whenever no answer comes, the process is dropped and a miss
 * counted, so the next request begins with a fresh process and empty pipes.
 */
#include "client/translation/translator_client.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"

namespace chat_translator {
namespace {

// The translator itself refuses requests past 10 MiB; its replies stay
// within this, and the length is checked before anything is allocated.
constexpr std::uint32_t kMinFrame = 2;
constexpr std::uint32_t kMaxFrame = 16u * 1024u * 1024u;
constexpr int kMissesBeforeStop = 3;
constexpr unsigned kTranslateTimeout = 15;
constexpr unsigned kListModelsTimeout = 30;

struct ClientState {
  int last_id = 0;
  int misses = 0;
};

ClientState& state() {
  static ClientState s;
  return s;
}

void reset_client_state() { state() = ClientState{}; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_client_state);

// Lowest byte first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. The casts come before the shifts
// because a byte of 0x80 or more, promoted to a signed int, would not fit after a shift by 24.
std::uint32_t little_endian(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

// Ending the process also discards a late or half-read reply, which the next request would
// otherwise meet in the pipe. The exchange lets only the call that first sets the stop flag log
// and post the status, however many misses follow.
int note_no_answer() {
  stop_process();
  ClientState& s = state();
  if (s.misses < INT_MAX) ++s.misses;
  if (s.misses >= kMissesBeforeStop && !translation_stopped.exchange(true)) {
    qm::logger::write(0, qm::logger::warn, texts::kNoAnswerStopped);
    post_status(texts::kStoppedStatus);
  }
  return kRequestNoAnswer;
}

namespace {

// A frame's fields are the translator's bytes: a field of the wrong type
// counts as absent rather than throwing out of the worker.
bool has_id(const nlohmann::json& value, int id) {
  const auto it = value.find("id");
  return it != value.end() && it->is_number_integer() && it->get<std::int64_t>() == id;
}

bool flag_set(const nlohmann::json& value, const char* key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

int request(const char* command, nlohmann::json data, unsigned timeout_seconds, nlohmann::json& reply) {
  // A translator that cannot be started counts as a miss too, so three failed starts in a row also
  // switch translation off.
  if (!start_process(translator_exe())) return note_no_answer();
  ClientState& s = state();
  // Wraps instead of overflowing; ids only need to differ from the last few.
  s.last_id = static_cast<int>(static_cast<unsigned>(s.last_id) + 1u);
  const int id = s.last_id;

  nlohmann::json message = nlohmann::json::object();
  message["id"] = id;
  message["command"] = command;
  message["data"] = std::move(data);
  if (!write_frame(message)) return note_no_answer();

  const auto timeout = std::chrono::seconds(timeout_seconds);
  auto deadline = frame_now() + timeout;
  for (;;) {
    unsigned char length_bytes[4];
    if (!read_frame(length_bytes, sizeof length_bytes, deadline)) return note_no_answer();
    const std::uint32_t length = little_endian(length_bytes);
    // After a length outside the limits there is no telling where the next frame begins, so the
    // connection is given up instead of skipping ahead.
    if (length < kMinFrame || length > kMaxFrame) return note_no_answer();
    std::string body(length, '\0');
    if (!read_frame(body.data(), body.size(), deadline)) return note_no_answer();
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line tests.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) return note_no_answer();
    // A frame for another id is passed over without renewing the deadline, so a stream of
    // unrelated messages cannot prolong the wait.
    if (!value.is_object() || !has_id(value, id)) continue;
    if (flag_set(value, "update")) {
      deadline = frame_now() + timeout;
      continue;
    }
    // Read before the value is moved into the reply below.
    const bool success = flag_set(value, "success");
    // An answer without success still proves that the translator responds, so it ends the run of
    // misses as well.
    s.misses = 0;
    reply = std::move(value);
    return success ? kRequestAnswered : kRequestFailed;
  }
}

int translate(const nlohmann::json& model_selection, const std::string& text, std::string& translation,
              nlohmann::json& reply) {
  // Works on a copy, so the caller's selection stays unchanged; the text and html entries replace
  // any of the same name in it.
  nlohmann::json data = model_selection.is_object() ? model_selection : nlohmann::json::object();
  data["text"] = text;
  data["html"] = false;
  translation.clear();
  const int result = request("Translate", std::move(data), kTranslateTimeout, reply);
  if (result == kRequestAnswered) {
    // The text sits at data.target.text. If a step of that path is absent or of another type, the
    // translation stays empty although the result still says answered.
    if (const nlohmann::json* answer = object_member(reply, "data")) {
      if (const nlohmann::json* target = object_member(*answer, "target")) translation = string_member(*target, "text");
    }
  }
  return result;
}

const nlohmann::json* list_models(nlohmann::json& reply) {
  nlohmann::json data = nlohmann::json::object();
  data["includeRemote"] = false;
  if (request("ListModels", std::move(data), kListModelsTimeout, reply) != kRequestAnswered) return nullptr;
  if (!reply.is_object()) return nullptr;
  const auto it = reply.find("data");
  if (it == reply.end() || !it->is_array()) return nullptr;
  return &*it;
}

const nlohmann::json* object_member(const nlohmann::json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  const auto it = value.find(key);
  if (it == value.end() || !it->is_object()) return nullptr;
  return &*it;
}

std::string string_member(const nlohmann::json& value, std::string_view key) {
  if (!value.is_object()) return {};
  const auto it = value.find(key);
  if (it == value.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace chat_translator
