// Login-server replies and character records as the login server sends them,
// and a scripted login server that answers each request by its kind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/net_scripted_server.h"

namespace qm::test {

// The id replies carry; the client does not examine it.
inline constexpr std::uint32_t kLoginReplyId = 0x0FC94200;

struct CharRecord {
  std::string name = "Hero";
  std::string map_name = "town1";
  std::uint16_t gender = 1;
  std::uint16_t appearance = 1;
  std::uint16_t level = 1;
  std::int32_t look_extra = 0;
  std::uint32_t value_a = 0;
  std::string city;
  std::string guild;
  std::uint8_t byte_a = 255;
  std::uint8_t pet_flags[3] = {0, 0, 0};
  std::int8_t selected_pet = -1;
  std::uint64_t value_b = 0;
  bool online = false;
  std::uint32_t tile_x = 0;
  std::uint32_t tile_y = 0;
};

// The 207-byte wire record.
Bytes char_record(const CharRecord& record);

// u32 id, u16 type and `payload`.
Bytes login_reply(std::uint16_t type, const Bytes& payload = {});
// Type 0x0F14: the count (the number of records unless given) and the records.
Bytes character_list_reply(const std::vector<CharRecord>& records, int count = -1);
// Type 0x0F15: the block date.
Bytes block_date_reply(std::int32_t year, std::int32_t month, std::int32_t day);
// Type 0x0A03: the refusal reason byte.
Bytes refusal_reply(std::uint8_t reason);
// Type 0x0A09 of exactly `size` bytes (at least 10): seconds, reason, and
// from 415 bytes on the reason code and the details.
Bytes block_notice_reply(std::size_t size, std::int32_t seconds, const std::string& reason,
                         const std::string& reason_code = {}, const std::string& details = {});

// A login server on 127.0.0.1 that answers each request it receives with the
// reply its request id (u32 at 0) is scripted to; the client drops the link
// after each reply.
class LoginServerScript {
 public:
  using Answer = std::function<Bytes(const Bytes& request)>;

  int port() const { return server_.port(); }
  NetScriptedServer& server() { return server_; }
  // Answers requests with id `request_id` (kMsgLogin, ...) with `answer`.
  void on(std::uint32_t request_id, Answer answer) { answers_[request_id] = std::move(answer); }
  void on(std::uint32_t request_id, const Bytes& reply) {
    on(request_id, [reply](const Bytes&) { return reply; });
  }
  // Every request received so far, answered or not.
  const std::vector<Bytes>& requests() const { return requests_; }
  // Pumps once and answers what arrived; an unscripted request is recorded
  // and left without a reply.
  void pump(int wait_ms = 1);

 private:
  NetScriptedServer server_;
  std::map<std::uint32_t, Answer> answers_;
  std::vector<Bytes> requests_;
};

}  // namespace qm::test
