// The model downloads over cpp-httplib; the build passes its switches (TLS
// through OpenSSL) to this file only.
#include "client/translation/http_get.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "client/base/static_reset.h"
#include "client/translation/translator_runtime.h"

namespace chat_translator {

namespace {

constexpr int kConnectSeconds = 10;  // name resolution and connect
constexpr int kSendSeconds = 10;
constexpr int kReceiveSeconds = 15;

std::atomic<std::size_t> test_cap{0};

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { test_cap = 0; });

std::size_t body_cap() {
  const std::size_t cap = test_cap.load();
  return cap != 0 ? cap : kMaxDownloadBytes;
}

// The time-out of one network step, cut to a little past what is left before
// the deadline: the deadline's own watch ends the step, the time-out only
// backs it up (httplib waits in whole milliseconds).
constexpr std::chrono::milliseconds kPastDeadline{10};

std::chrono::microseconds within(std::chrono::seconds limit, std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left >= limit) return limit;
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(left), std::chrono::milliseconds(0)) + kPastDeadline;
}

// Stops the client's request when the deadline passes, so a server that
// sends nothing more cannot hold the worker until the time-outs run out.
class DeadlineWatch {
 public:
  DeadlineWatch(httplib::ClientImpl& client, std::chrono::steady_clock::time_point deadline) {
    if (deadline == std::chrono::steady_clock::time_point::max()) return;
    thread_ = std::thread([this, &client, deadline] {
      std::unique_lock lock(mutex_);
      if (wake_.wait_until(lock, deadline, [this] { return done_; })) return;
      fired_ = true;
      // The one call httplib allows from another thread while a request runs.
      client.stop();
    });
  }
  ~DeadlineWatch() { finish(); }
  DeadlineWatch(const DeadlineWatch&) = delete;
  DeadlineWatch& operator=(const DeadlineWatch&) = delete;

  // Ends the watch; true when it stopped the request.
  bool finish() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

bool parse_port(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

bool lower_equals(const std::string& text, const char* word) {
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return i == text.size();
}

// The proxy named by https_proxy ("http://host:port" or "host:port"), used
// for both schemes as the Windows service's automatic proxy would be.
void apply_proxy(httplib::ClientImpl& client) {
  const char* value = std::getenv("https_proxy");
  if (value == nullptr || *value == '\0') value = std::getenv("HTTPS_PROXY");
  if (value == nullptr || *value == '\0') return;
  std::string text(value);
  if (const auto scheme = text.find("://"); scheme != std::string::npos) text.erase(0, scheme + 3);
  if (const auto slash = text.find('/'); slash != std::string::npos) text.erase(slash);
  if (const auto at = text.rfind('@'); at != std::string::npos) text.erase(0, at + 1);
  int port = 80;
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    if (!parse_port(text.substr(colon + 1), port)) return;
    text.erase(colon);
  }
  if (!text.empty()) client.set_proxy(text, port);
}

}  // namespace

std::optional<UrlParts> split_url(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return std::nullopt;
  UrlParts parts;
  const std::string scheme = url.substr(0, scheme_end);
  if (lower_equals(scheme, "https")) {
    parts.secure = true;
    parts.port = 443;
  } else if (lower_equals(scheme, "http")) {
    parts.port = 80;
  } else {
    return std::nullopt;
  }
  const std::size_t authority_start = scheme_end + 3;
  std::size_t authority_end = url.find_first_of("/?#", authority_start);
  if (authority_end == std::string::npos) authority_end = url.size();
  std::string authority = url.substr(authority_start, authority_end - authority_start);
  // Credentials in a URL are never sent on.
  if (authority.find('@') != std::string::npos) return std::nullopt;
  if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
    if (!parse_port(authority.substr(colon + 1), parts.port)) return std::nullopt;
    authority.erase(colon);
  }
  if (authority.empty() || authority.size() > kMaxUrlHost) return std::nullopt;
  parts.host = authority;
  std::string rest = url.substr(authority_end);
  if (const auto query = rest.find_first_of("?#"); query != std::string::npos) rest.erase(query);
  if (rest.size() > kMaxUrlPath) return std::nullopt;
  parts.path = rest.empty() ? "/" : rest;
  return parts;
}

bool http_get(const std::string& url, std::vector<std::uint8_t>& body) {
  return http_get(url, body, std::chrono::steady_clock::time_point::max());
}

bool http_get(const std::string& url, std::vector<std::uint8_t>& body,
              std::chrono::steady_clock::time_point deadline) {
  return http_get_within(url, body, body_cap(), deadline) == HttpGetResult::ok;
}

HttpGetResult http_get_within(const std::string& url, std::vector<std::uint8_t>& body, std::size_t cap,
                              std::chrono::steady_clock::time_point deadline) {
  body.clear();
  const std::optional<UrlParts> parts = split_url(url);
  if (!parts) return HttpGetResult::failed;
  if (std::chrono::steady_clock::now() >= deadline) return HttpGetResult::past_deadline;

  std::unique_ptr<httplib::ClientImpl> client;
  if (parts->secure) {
    auto tls = std::make_unique<httplib::SSLClient>(parts->host, parts->port);
    tls->enable_server_certificate_verification(true);
    client = std::move(tls);
  } else {
    client = std::make_unique<httplib::ClientImpl>(parts->host, parts->port);
  }
  const auto connect = within(std::chrono::seconds(kConnectSeconds), deadline);
  const auto send = within(std::chrono::seconds(kSendSeconds), deadline);
  const auto receive = within(std::chrono::seconds(kReceiveSeconds), deadline);
  client->set_connection_timeout(connect.count() / 1000000, connect.count() % 1000000);
  client->set_write_timeout(send.count() / 1000000, send.count() % 1000000);
  client->set_read_timeout(receive.count() / 1000000, receive.count() % 1000000);
  client->set_follow_location(false);
  client->set_keep_alive(false);
  // The model files are gzip members we unpack and check ourselves; the
  // transport must hand them over as they are.
  client->set_decompress(false);
  apply_proxy(*client);

  bool has_length = false;
  std::uint64_t announced = 0;
  bool ok_status = false;
  bool too_large = false;
  bool late = false;

  // Destroyed before the client it stops.
  DeadlineWatch watch(*client, deadline);
  const httplib::Headers headers{{"User-Agent", kDownloadUserAgent}};
  const httplib::Result result = client->Get(
      parts->path, headers,
      [&](const httplib::Response& response) {
        if (response.status != 200) return false;
        ok_status = true;
        if (response.has_header("Content-Length")) {
          const std::string text = response.get_header_value("Content-Length");
          char* end = nullptr;
          const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
          if (text.empty() || end == nullptr || *end != '\0') return false;
          if (value > cap) {
            too_large = true;
            return false;
          }
          has_length = true;
          announced = value;
          body.reserve(static_cast<std::size_t>(value));
        }
        return true;
      },
      [&](const char* data, std::size_t length) {
        if (!worker_run_flag.load()) return false;
        if (std::chrono::steady_clock::now() > deadline) {
          late = true;
          return false;
        }
        if (body.size() + length > cap) {
          too_large = true;
          return false;
        }
        body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                    reinterpret_cast<const std::uint8_t*>(data) + length);
        return true;
      });
  const bool stopped_by_watch = watch.finish();
  if (result && ok_status && result->status == 200 && (!has_length || body.size() == announced)) {
    return HttpGetResult::ok;
  }
  if (too_large) return HttpGetResult::too_large;
  if (late || stopped_by_watch || std::chrono::steady_clock::now() >= deadline) return HttpGetResult::past_deadline;
  return HttpGetResult::failed;
}

void set_download_cap_for_tests(std::size_t cap) { test_cap = cap; }

}  // namespace chat_translator
