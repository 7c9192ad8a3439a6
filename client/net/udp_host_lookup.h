// Name lookups for the UDP side channel, made on a worker thread so the frame
// never waits on a resolver. At most one lookup is in flight; an abandoned one
// finishes on its own and its answer is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qm::shared::net {

// A host name to an IPv4 address in network byte order (as ENet keeps it),
// or nothing. May block for as long as the system resolver does.
using UdpHostResolver = std::function<std::optional<std::uint32_t>(const std::string& host)>;

// The system resolver (getaddrinfo, IPv4 only).
std::optional<std::uint32_t> resolve_ipv4_host(const std::string& host);

// A dotted IPv4 literal, parsed without any lookup.
std::optional<std::uint32_t> parse_ipv4_literal(const std::string& host);

class UdpHostLookup {
 public:
  enum class Status { idle, pending, resolved, failed };

  UdpHostLookup() = default;
  ~UdpHostLookup() { abandon(); }
  UdpHostLookup(const UdpHostLookup&) = delete;
  UdpHostLookup& operator=(const UdpHostLookup&) = delete;

  // Starts a lookup of `host`; false (and nothing started) while one is in flight.
  bool start(const std::string& host, UdpHostResolver resolver);
  // The host of the lookup in flight or last finished.
  const std::string& host() const { return host_; }
  // Never waits. resolved fills `address` and, like failed, ends the lookup.
  Status poll(std::uint32_t& address);
  // Forgets the lookup in flight without waiting for it.
  void abandon();
  bool in_flight() const { return job_ != nullptr; }

 private:
  struct Job;
  std::shared_ptr<Job> job_;
  std::string host_;
};

}  // namespace qm::shared::net
