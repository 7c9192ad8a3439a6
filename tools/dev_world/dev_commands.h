// The development world's chat commands, its news and contents answers: a chat line starting
// "/dev " asks the server for one of the notices it would otherwise only send
// on its own (a shutdown warning, a resurrection offer, the area map), so
// each window they drive can be reached by hand. The news request is
// answered with a fixed two-entry reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// One prefix for every demo line: "!" opens the global chat channel.
inline constexpr std::string_view kDevPrefix = "/dev ";
inline constexpr std::uint32_t kMsgNewsRequest = 0x220B3000;
inline constexpr std::uint32_t kMsgNewsReply = 0x220B3001;

struct DevCommandAnswer {
  std::vector<Bytes> messages;
  // What the record says, e.g. "shutdown 150".
  std::string record;
};

// "/dev shutdown <seconds>" (2894), "/dev revive" (3049), "/dev map <number>"
// (2859), "/dev rain [kind]" and "/dev snow [kind]" (2893, kind 0-6; alone 2
// and 5; 0 stops), "/dev night" and "/dev day" (2881); none for any other
// line, which is echoed as chat unless the game service takes it (the map
// trips "/dev cave" and "/dev ice" among them).
std::optional<DevCommandAnswer> answer_dev_command(std::string_view line);

bool is_news_request(const Bytes& message);
// The contents request 0x220B2F00 of the first map enter, of any size; the
// answer checks it.
bool is_contents_request(const Bytes& message);
struct ContentsAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// The world keeps no contents text of its own, so the client's file stays as
// it is: 0x220B2F01 of a type that changes nothing. A request of the wrong
// size is refused without an answer.
ContentsAnswer answer_contents_request(const Bytes& message);
// The 0x220B3001 reply: the news JSON after the header, ending with its zero.
Bytes news_reply_bytes();
inline constexpr int kNewsReplyEntries = 2;

}  // namespace qm::dev_world
