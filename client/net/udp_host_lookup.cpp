#include "client/net/udp_host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm::shared::net {

// Shared with the worker, which may outlive the lookup's owner.
struct UdpHostLookup::Job {
  std::mutex mutex;
  bool done = false;
  std::optional<std::uint32_t> address;
};

std::optional<std::uint32_t> resolve_ipv4_host(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  std::optional<std::uint32_t> address;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    sockaddr_in in{};
    std::memcpy(&in, entry->ai_addr, sizeof in);
    address = in.sin_addr.s_addr;
    break;
  }
  ::freeaddrinfo(found);
  return address;
}

std::optional<std::uint32_t> parse_ipv4_literal(const std::string& host) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1) return std::nullopt;
  return parsed.s_addr;
}

bool UdpHostLookup::start(const std::string& host, UdpHostResolver resolver) {
  if (job_ != nullptr) return false;
  if (!resolver) resolver = resolve_ipv4_host;
  auto job = std::make_shared<Job>();
  // The worker holds its own copies of everything it touches, so nothing of
  // ours has to outlive it: shutdown never waits for a resolver.
  try {
    std::thread([job, resolver = std::move(resolver), host] {
      std::optional<std::uint32_t> address = resolver(host);
      const std::lock_guard<std::mutex> lock(job->mutex);
      job->address = address;
      job->done = true;
    }).detach();
  } catch (const std::system_error&) {
    return false;  // no thread to be had: the caller treats it as a failed lookup
  }
  job_ = std::move(job);
  host_ = host;
  return true;
}

UdpHostLookup::Status UdpHostLookup::poll(std::uint32_t& address) {
  if (job_ == nullptr) return Status::idle;
  std::optional<std::uint32_t> result;
  {
    const std::lock_guard<std::mutex> lock(job_->mutex);
    if (!job_->done) return Status::pending;
    result = job_->address;
  }
  job_.reset();
  if (!result) return Status::failed;
  address = *result;
  return Status::resolved;
}

void UdpHostLookup::abandon() { job_.reset(); }

}  // namespace qm::shared::net
