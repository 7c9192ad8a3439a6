// HTTP requests over cpp-httplib.
#include "launcher/net/http_requests.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "launcher/net/transfer_rate.h"
#include "launcher/update/update_texts.h"

namespace {

// Plain HTTP: the manifest is signed and every file is digest-checked.
std::unique_ptr<httplib::Client> make_client(const char* host, int port) {
  // A std::string must not be built from a null pointer, so a null host becomes an empty one and
  // the request fails in the ordinary way.
  auto client = std::make_unique<httplib::Client>(host ? host : "", port);
  client->set_connection_timeout(10, 0);
  client->set_read_timeout(30, 0);
  client->set_follow_location(false);
  client->set_keep_alive(false);
  return client;
}

}  // namespace

namespace qm::launcher {

// The first callback sees the status and headers, the second each piece of the body. Returning
// false from either cancels the request, and the library then reports just a cancellation, so the
// callbacks note their own reason in `out.failure` or `status` first.
FetchResult http_fetch(const char* host, int port, const char* path, uint64_t max_bytes) {
  FetchResult out;
  auto client = make_client(host, port);
  MinimumRate rate;
  int status = 0;
  std::string body;
  auto result = client->Get(
      path ? path : "/",
      [&](const httplib::Response& response) {
        status = response.status;
        if (status != 200) return false;
        const std::string length = response.get_header_value("Content-Length");
        // An announced length over the limit ends the request before any body is read. The header
        // may be absent, so the body callback counts for itself as well.
        if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > max_bytes) {
          out.failure = FetchFailure::kTooLarge;
          return false;
        }
        return true;
      },
      [&](const char* data, size_t size) {
        // `body.size()` never passes `max_bytes`, so the subtraction cannot wrap, while adding the
        // two sizes could. With a limit of 10 and 8 bytes held, a piece of 3 is refused because
        // only 2 are left.
        if (size > max_bytes - body.size()) {
          out.failure = FetchFailure::kTooLarge;
          return false;
        }
        body.append(data, size);
        if (!rate.still_moving(body.size())) {
          out.failure = FetchFailure::kTooSlow;
          return false;
        }
        return true;
      });
  // The order matters: a cancelled request also leaves `result` false, so the limits and the
  // status are tested before the transport error. `status` is still 0 if no response headers came,
  // which leads to the transport branch.
  if (out.failure == FetchFailure::kTooLarge) {
    out.error = texts::kBodyTooLarge;
  } else if (out.failure == FetchFailure::kTooSlow) {
    out.error = texts::kTransferTooSlow;
  } else if (status != 0 && status != 200) {
    out.failure = FetchFailure::kStatus;
    out.error = "HTTP " + std::to_string(status);
  } else if (!result) {
    out.failure = FetchFailure::kTransport;
    out.error = httplib::to_string(result.error());
  } else {
    out.body = std::move(body);
  }
  return out;
}

bool http_get_simple(const char* host, int port, const char* path, std::string& body) {
  FetchResult result = http_fetch(host, port, path);
  if (!result.ok()) return false;
  body = std::move(result.body);
  return true;
}

bool http_get(const char* host, int port, const char* path, std::string& body, std::string& error) {
  FetchResult result = http_fetch(host, port, path);
  if (!result.ok()) {
    error = std::move(result.error);
    return false;
  }
  body = std::move(result.body);
  return true;
}

bool http_post_json(const char* host, int port, const char* path, const std::string& request_body,
                    std::string& response, unsigned& status) {
  auto client = make_client(host, port);
  auto result = client->Post(path ? path : "/", request_body, "application/json");
  // An HTTP error such as 404 still yields a result and keeps its status and body; only a request
  // without a complete reply ends here.
  if (!result) {
    status = 0;
    response.clear();
    return false;
  }
  status = static_cast<unsigned>(result->status);
  response = result->body;
  return status >= 200 && status <= 299;
}

}  // namespace qm::launcher

namespace qm::updater {

bool http_download_file(const char* host, int port, const char* path,
                        const std::string& destination, const DownloadProgress& progress,
                        uint64_t size_limit) {
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(destination).parent_path();
  // A bare file name has no parent, and creating an empty path would count as an error.
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return false;
  }
  // Opening truncates an existing file before the server is contacted, so even a refused
  // connection leaves the destination empty.
  std::FILE* file = std::fopen(destination.c_str(), "wb");
  if (file == nullptr) return false;

  auto client = make_client(host, port);
  qm::launcher::MinimumRate rate;
  uint64_t received = 0;
  uint64_t announced = 0;
  bool status_ok = false;
  bool write_failed = false;
  bool over_limit = false;
  auto result = client->Get(
      path ? path : "/",
      [&](const httplib::Response& response) {
        status_ok = response.status == 200;
        if (!status_ok) return false;
        const std::string length = response.get_header_value("Content-Length");
        // Without the header `announced` stays 0, which passes the limit test below and tells
        // `progress` that the total is unknown.
        if (!length.empty()) announced = std::strtoull(length.c_str(), nullptr, 10);
        if (announced > size_limit) {
          over_limit = true;
          return false;
        }
        return true;
      },
      [&](const char* data, size_t size) {
        // `received` never passes `size_limit`, so this cannot wrap even with the default limit of
        // UINT64_MAX. The test comes before the write, so no byte beyond the limit reaches the
        // file.
        if (size > size_limit - received) {
          over_limit = true;
          return false;
        }
        if (std::fwrite(data, 1, size, file) != size) {
          write_failed = true;
          return false;
        }
        received += size;
        // A stop for slowness or by `progress` needs no flag: the cancelled request makes `result`
        // false.
        if (!rate.still_moving(received)) return false;
        if (progress && !progress(received, announced)) return false;
        return true;
      });
  // Closing flushes buffered bytes, so a full disk may show only here. It is done before the
  // results are combined, because a short-circuited `&&` would skip it and leak the file.
  const bool closed = std::fclose(file) == 0;
  return result && status_ok && !write_failed && !over_limit && closed;
}

}  // namespace qm::updater
