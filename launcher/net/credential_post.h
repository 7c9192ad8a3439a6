// POSTs that carry a password. The configured host may name its scheme:
// "https://name[:port]" sends over TLS with the server's certificate checked,
// "http://name[:port]" or a bare name sends plain HTTP to `default_port`.
#pragma once

#include <string>

namespace qm::launcher {

struct ServerAddress {
  bool https = false;
  std::string host;
  int port = 0;
};

// The scheme and an explicit port in `configured` win over `default_port`.
ServerAddress parse_server_address(const std::string& configured, int default_port);

// As `http_post_json`: true for a 2xx status, status 0 when no reply arrived.
bool post_json_to(const ServerAddress& address, const char* path, const std::string& request_body,
                  std::string& response, unsigned& status);

}  // namespace qm::launcher
