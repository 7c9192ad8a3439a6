// The launcher's blocking HTTP/1.1 requests: one client and one connection per
// call, no redirects, 10 s to connect and 30 s per read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm::launcher {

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
// When `size_limit` is not 0 the transfer stops and fails as soon as the body
// would pass it, so an endless body cannot fill the disk. A partial file stays
// for the caller to deal with.
bool http_download_file(const char* host, int port, const char* path,
                        const std::string& destination, const DownloadProgress& progress,
                        uint64_t size_limit = 0);

}  // namespace qm::updater
