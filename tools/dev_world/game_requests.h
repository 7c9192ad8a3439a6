// Reading what the client sends the game server, each message checked against
// the exact size the client's builders give it and every text field required
// to end inside its field, so nothing is read past a message; and the chat
// echo, which shares the chat layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// Each reader leaves `error` empty for a good message and otherwise says in a
// few words what is wrong; the other fields are then not to be used.

// The game entry (61 bytes). The password field is checked for its end but
// never kept: the ticket stands in for it.
struct EntryRequest {
  std::string character;
  std::string account;
  std::string ticket;
  std::string error;
};
EntryRequest read_game_entry(const Bytes& message);

// The init-data request (581 bytes): the identity again and the hash of each
// table the client keeps.
struct InitDataRequest {
  std::string character;
  std::string account;
  std::array<std::string, kStaticTableCount> hashes;
  std::string error;
};
InitDataRequest read_init_data_request(const Bytes& message);

// The table request (14 bytes).
struct TableRequest {
  std::array<bool, kStaticTableCount> wanted{};
  std::string error;
};
TableRequest read_table_request(const Bytes& message);

// The motion request, short (25 bytes) or long (27 bytes) form.
struct MotionRequest {
  std::uint16_t type = 0;
  Tile from;
  std::uint8_t direction = 0;
  std::uint32_t counter = 0;
  // The long form's (attacks, charges) aim: its tile and object.
  bool long_form = false;
  Tile target;
  std::uint16_t target_object_id = 0;
  std::string error;
};
MotionRequest read_motion_request(const Bytes& message);

// A chat line, plain or with item links; the text must end with a zero byte
// inside the message.
struct ChatRequest {
  bool link_form = false;
  std::string text;
  // The link form's count byte and five records, passed on unchanged.
  Bytes links;
  std::string error;
};
ChatRequest read_chat_request(const Bytes& message);

// The line as every client is sent it: from `sender`, on the channel of its
// first character (which is left out), the text cut to the 255 bytes a
// client shows.
Bytes chat_echo_bytes(const ChatRequest& line, const PlayerView& sender);
// A chat line on an explicit channel (20 whispers), links kept.
Bytes chat_line_bytes(const ChatRequest& line, std::uint8_t channel, const PlayerView& sender);

}  // namespace qm::dev_world
