// One command to the translator, one answer: a fresh id per request, a wait
// that progress messages extend, and chat translation switched off after
// three requests in a row went unanswered. Worker thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace chat_translator {

inline constexpr int kRequestAnswered = 0;  // "success": true
inline constexpr int kRequestFailed = 1;    // answered, without success
inline constexpr int kRequestNoAnswer = 2;

// Sends {"id", "command", "data"} and waits `timeout_seconds` (counted afresh
// after each progress message) for the final answer of that id, which then
// goes into `reply` (left as it was on no answer). A final answer whose "id",
// "update" or "success" has a type that cannot be read as such throws
// nlohmann::json::type_error; it does not count as unanswered.
int request(const char* command, nlohmann::json data, unsigned timeout_seconds, nlohmann::json& reply);

// Stops the translator and counts one request without an answer; returns
// kRequestNoAnswer.
int note_no_answer();

// A plain-text "Translate" with the model selection {"model", optional
// "pivot"}; `translation` is filled only when the translator succeeded (and
// empty when its answer carries no text).
int translate(const nlohmann::json& model_selection, const std::string& text, std::string& translation,
              nlohmann::json& reply);

// The translator's installed models: the reply's "data" array, or null when
// the request did not succeed or the reply has none. Points into `reply`.
const nlohmann::json* list_models(nlohmann::json& reply);

// The member when `value` is an object holding an object under `key`; else null.
const nlohmann::json* object_member(const nlohmann::json& value, std::string_view key);
// A copy of the member when it is a string; else empty.
std::string string_member(const nlohmann::json& value, std::string_view key);

}  // namespace chat_translator
