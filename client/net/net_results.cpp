// Texts and error-number mapping of the connection results.
#include "client/net/net_results.h"

#include <cerrno>

namespace qm::shared::net {

// Translates connection results for logs and the connection-lost overlay: drain codes become short
// texts, and system errno values become Winsock numbers through a fixed table. Both are plain
// lookups without shared state, and the returned texts are literals that need no freeing.
const char* drain_result_text(int drain_result) {
  switch (drain_result) {
    case kDrainSocketError:
      return "SocketError";
    case kDrainSocketClosed:
      return "SocketClosed";
    case kDrainTooLarge:
      return "MsgSizeTooLarge";
    default:
      return "Unknown";
  }
}

std::int32_t winsock_error_code(int system_error) {
  struct Row {
    int system;
    std::int32_t winsock;
  };
  static constexpr Row kRows[] = {
      {EINTR, 10004},        {EBADF, 10009},         {EACCES, 10013},
      {EFAULT, 10014},       {EINVAL, 10022},        {EMFILE, 10024},
      {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036},   {EALREADY, 10037},
      {ENOTSOCK, 10038},     {EMSGSIZE, 10040},      {EAFNOSUPPORT, 10047},
      {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
      {ENETUNREACH, 10051},  {ENETRESET, 10052},     {ECONNABORTED, 10053},
      {ECONNRESET, 10054},   {ENOBUFS, 10055},       {EISCONN, 10056},
      {ENOTCONN, 10057},     {ESHUTDOWN, 10058},     {ETIMEDOUT, 10060},
      {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},
  };
  // The first match wins, which matters where a platform gives two names one value. On Linux
  // EAGAIN equals EWOULDBLOCK, so it comes out as 10035 without a row of its own.
  for (const Row& row : kRows) {
    if (row.system == system_error) return row.winsock;
  }
  return system_error;
}

}  // namespace qm::shared::net
