// Plain or TLS POSTs chosen by the configured address.
#include "launcher/net/credential_post.h"

#include <httplib.h>

#include <cctype>
#include <cstdlib>

#include "launcher/net/http_requests.h"

namespace qm::launcher {
namespace {

// Only the text's side is lowered, so `prefix` must be given in lower case. A mismatch leaves
// `text` untouched, which lets the caller try a second prefix on it.
bool take_prefix(std::string& text, const char* prefix) {
  const std::string p(prefix);
  if (text.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != p[i]) return false;
  }
  text.erase(0, p.size());
  return true;
}

}  // namespace

ServerAddress parse_server_address(const std::string& configured, int default_port) {
  ServerAddress out;
  std::string rest = configured;
  out.https = take_prefix(rest, "https://");
  if (!out.https) take_prefix(rest, "http://");
  const size_t slash = rest.find('/');
  if (slash != std::string::npos) rest.erase(slash);
  // Only a default of 80 turns into 443 under TLS; a default of 8080 stays 8080.
  out.port = out.https && default_port == 80 ? 443 : default_port;
  const size_t colon = rest.rfind(':');
  if (colon != std::string::npos && colon + 1 < rest.size()) {
    char* end = nullptr;
    const long port = std::strtol(rest.c_str() + colon + 1, &end, 10);
    if (end != nullptr && *end == '\0' && port > 0 && port < 65536) {
      out.port = static_cast<int>(port);
      rest.erase(colon);
    }
  }
  out.host = rest;
  return out;
}

bool post_json_to(const ServerAddress& address, const char* path, const std::string& request_body,
                  std::string& response, unsigned& status) {
  if (!address.https) {
    return http_post_json(address.host.c_str(), address.port, path, request_body, response, status);
  }
  httplib::SSLClient client(address.host, address.port);
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(30, 0);
  // A redirect is not followed, so the body goes to the configured host alone; a 3xx comes back as
  // false with its status set.
  client.set_follow_location(false);
  auto result = client.Post(path ? path : "/", request_body, "application/json");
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
