// The manifest request; the build passes cpp-httplib's switches so its header
// matches the system library.
#include <httplib.h>

#include "client/base/logger.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_manifest.h"

namespace qm::client::frontend {

UpdateHttpReply fetch_update_manifest(const std::string& host, int port, const std::string& path) {
  UpdateHttpReply reply;
  httplib::Client client(host, port);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(30, 0);
  bool too_large = false;
  const httplib::Result result =
      client.Get(path, [&](const char* data, std::size_t length) {
        if (reply.body.size() + length > kMaxUpdateManifestBytes) {
          too_large = true;
          return false;
        }
        reply.body.append(data, length);
        return true;
      });
  if (too_large) {
    qm::logger::write(0, qm::logger::error, "[update] manifest larger than 4 MiB refused");
    reply.body.clear();
    return reply;
  }
  if (!result) {
    qm::logger::write(0, qm::logger::warn,
                      "[update] no manifest from " + host + ": " + httplib::to_string(result.error()));
    reply.body.clear();
    return reply;
  }
  reply.status = result->status;
  reply.ok = result->status == 200;
  if (!reply.ok) reply.body.clear();
  return reply;
}

}  // namespace qm::client::frontend
