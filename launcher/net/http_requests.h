// The launcher's blocking HTTP/1.1 requests: one client and one connection per
// call, no redirects, 10 s to connect and 30 s per read, and no body kept
// waiting for below the minimum rate (transfer_rate.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm::launcher {

// The most a GET keeps in memory unless told otherwise: a manifest is far
// smaller, and an endless body must not grow until memory runs out.
inline constexpr uint64_t kMaxFetchBytes = 4u << 20;

enum class FetchFailure { kNone, kTransport, kStatus, kTooLarge, kTooSlow };

struct FetchResult {
  FetchFailure failure = FetchFailure::kNone;
  std::string error;  // "HTTP <status>", the transport error, or the limit passed
  std::string body;   // the whole body on success
  bool ok() const { return failure == FetchFailure::kNone; }
};

// A GET of a 200 body of at most `max_bytes`.
FetchResult http_fetch(const char* host, int port, const char* path, uint64_t max_bytes = kMaxFetchBytes);

// True for status 200; `body` then holds the response body, else it is untouched.
bool http_get_simple(const char* host, int port, const char* path, std::string& body);
// As above; on failure `error` is "HTTP <status>" or the transport error's description.
bool http_get(const char* host, int port, const char* path, std::string& body, std::string& error);
// True for a 2xx status; status 0 and an empty response when no reply arrived.
bool http_post_json(const char* host, int port, const char* path, const std::string& request_body,
                    std::string& response, unsigned& status);

}  // namespace qm::launcher

namespace qm::updater {

// Bytes received so far and the length the response announced (0 when none);
// returning false stops the transfer.
using DownloadProgress = std::function<bool(uint64_t received, uint64_t announced)>;

// Streams the body of a 200 answer into `destination`, creating its folders.
// The transfer stops and fails as soon as the body would pass `size_limit`,
// so an endless body cannot fill the disk, and when it falls below the
// minimum rate. A partial file stays for the caller to deal with.
bool http_download_file(const char* host, int port, const char* path,
                        const std::string& destination, const DownloadProgress& progress,
                        uint64_t size_limit = UINT64_MAX);

}  // namespace qm::updater
