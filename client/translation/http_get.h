// Fetches one URL into memory for the model installer: a blocking GET with
// fixed time-outs and user agent, a size cap, and an early end when the
// translation worker is told to stop. Worker thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chat_translator {

inline constexpr char kDownloadUserAgent[] = "QuellmarkOathmere/ChatTranslate";
// 256 MiB: as announced by Content-Length and as actually received.
inline constexpr std::size_t kMaxDownloadBytes = 268435456;
inline constexpr std::size_t kMaxUrlHost = 255;
inline constexpr std::size_t kMaxUrlPath = 2047;

struct UrlParts {
  bool secure = false;  // https
  std::string host;
  int port = 0;
  std::string path;  // "/" when the URL has none; query and fragment dropped
};

// http and https URLs only; nothing for another scheme, an empty or too long
// host, a bad port or a path of more than kMaxUrlPath characters.
std::optional<UrlParts> split_url(const std::string& url);

// True when the server answered 200 and the whole body is in `body`. False
// on any failure, also a stop of the worker or passing `deadline`; `body`
// then holds what was received and is not to be used. The body may reach
// kMaxDownloadBytes.
bool http_get(const std::string& url, std::vector<std::uint8_t>& body);
bool http_get(const std::string& url, std::vector<std::uint8_t>& body,
              std::chrono::steady_clock::time_point deadline);

enum class HttpGetResult {
  ok,
  failed,         // no answer, not 200, cut short, or the worker stopped
  too_large,      // more than the cap, announced or received
  past_deadline,  // the deadline passed first, also while nothing arrived
};
// The same GET with its own body cap, telling why it failed. A deadline ends
// even a transfer that has stalled.
HttpGetResult http_get_within(const std::string& url, std::vector<std::uint8_t>& body, std::size_t cap,
                              std::chrono::steady_clock::time_point deadline);

// Tests lower the body cap of http_get so the cap's edges need no 256 MiB
// transfers; 0 restores kMaxDownloadBytes.
void set_download_cap_for_tests(std::size_t cap);

}  // namespace chat_translator
