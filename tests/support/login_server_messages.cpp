/*
 * Builds login replies as little-endian byte buffers and answers a client's requests with them.
 * The fixed-size builders start from zeros and write each field at its absolute offset, so gaps
 * and unused text bytes stay zero. login_reply puts a six-byte header before a payload, and the
 * script's pump picks the answer by the id in a request's first four bytes.
 */
#include "tests/support/login_server_messages.h"

#include <algorithm>

namespace qm::test {
namespace {

// The type of the argument sets how many bytes are written, so changing a field's type in
// CharRecord changes the wire layout.
template <typename T>
void put(Bytes& out, std::size_t at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
  }
}

// Keeps at most field - 1 bytes, so a zeroed buffer still ends the text with a zero: a
// 12-character name in 11 bytes keeps 10.
void put_text(Bytes& out, std::size_t at, std::size_t field, const std::string& text) {
  const std::size_t n = std::min(text.size(), field - 1);
  std::copy_n(text.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

Bytes char_record(const CharRecord& r) {
  Bytes out(207, 0);
  put_text(out, 0, 11, r.name);
  for (std::size_t at = 28; at < 60; at += 4) put<std::uint32_t>(out, 11 + at, 0xFFFF0000u);
  put(out, 75, r.look_extra);
  put(out, 79, r.gender);
  put(out, 81, r.appearance);
  put(out, 83, r.level);
  put(out, 85, r.value_a);
  put_text(out, 89, 11, r.map_name);
  put_text(out, 100, 16, r.city);
  put_text(out, 116, 21, r.guild);
  out[137] = r.byte_a;
  // The flags land at 138, 151 and 164; the other 12 bytes of each block stay zero.
  for (std::size_t pet = 0; pet < 3; ++pet) out[138 + pet * 13] = r.pet_flags[pet];
  put(out, 189, r.value_b);
  out[197] = static_cast<std::uint8_t>(r.selected_pet);
  out[198] = r.online ? 1 : 0;
  put(out, 199, r.tile_x);
  put(out, 203, r.tile_y);
  return out;
}

Bytes login_reply(std::uint16_t type, const Bytes& payload) {
  Bytes out(6, 0);
  put(out, 0, kLoginReplyId);
  put(out, 4, type);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes character_list_reply(const std::vector<CharRecord>& records, int count) {
  Bytes payload(4, 0);
  // A count of zero or more is written as given, even if it disagrees with the records.
  put<std::int32_t>(payload, 0, count < 0 ? static_cast<std::int32_t>(records.size()) : count);
  for (const CharRecord& record : records) {
    const Bytes wire = char_record(record);
    payload.insert(payload.end(), wire.begin(), wire.end());
  }
  return login_reply(0x0F14, payload);
}

Bytes block_date_reply(std::int32_t year, std::int32_t month, std::int32_t day) {
  Bytes payload(12, 0);
  put(payload, 0, year);
  put(payload, 4, month);
  put(payload, 8, day);
  return login_reply(0x0F15, payload);
}

Bytes refusal_reply(std::uint8_t reason) { return login_reply(0x0A03, Bytes{reason}); }

Bytes block_notice_reply(std::size_t size, std::int32_t seconds, const std::string& reason,
                         const std::string& reason_code, const std::string& details) {
  // Lays out all 415 bytes (159 + 256) first, then cuts or zero-pads to the size, so size 10 keeps
  // just the header and seconds.
  Bytes out = login_reply(0x0A09);
  out.resize(415, 0);
  put(out, 6, seconds);
  put_text(out, 10, 128, reason);
  put_text(out, 138, 21, reason_code);
  put_text(out, 159, 256, details);
  out.resize(std::max<std::size_t>(size, 10), 0);
  return out;
}

void LoginServerScript::pump(int wait_ms) {
  // The client drops the link after each reply; the next request comes on a
  // new one, which the server takes only once the old one is closed here.
  if (server_.peer_closed()) server_.close_peer();
  server_.pump(wait_ms);
  const std::vector<Bytes> arrived = server_.received();
  server_.clear_received();
  for (const Bytes& request : arrived) {
    requests_.push_back(request);
    // Too short to hold an id: recorded but not answered.
    if (request.size() < 4) continue;
    const std::uint32_t id = std::uint32_t(request[0]) | std::uint32_t(request[1]) << 8 |
                             std::uint32_t(request[2]) << 16 | std::uint32_t(request[3]) << 24;
    const auto answer = answers_.find(id);
    if (answer == answers_.end()) continue;
    server_.send_message(answer->second(request));
  }
}

}  // namespace qm::test
