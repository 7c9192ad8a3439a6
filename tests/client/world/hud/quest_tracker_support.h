// Builds quest-list messages for the quest tracker's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/message_builder.h"

namespace qm::test {

// Lays out a quest-list message from plain values, a 7-byte head and then 184 bytes for each
// quest, so that tests can hand the tracker exact bytes.
struct TrackedQuest {
  std::int8_t kind = 0;
  std::int16_t target = 0;
  std::string title;
  std::int16_t count = 0;
  std::int16_t required = 0;
  bool complete = false;
};

// The default -1000 stands for the real number of quests; another value replaces only the count
// byte, so -3 is written as 253 with the records unchanged.
inline MessageBuilder quest_list(const std::vector<TrackedQuest>& quests, int count_byte = -1000) {
  MessageBuilder m(0x0FA314D0, 3080);
  m.u8(6, static_cast<std::uint8_t>(count_byte == -1000 ? static_cast<int>(quests.size())
                                                        : count_byte));
  for (std::size_t i = 0; i < quests.size(); ++i) {
    const std::size_t at = 7 + 184 * i;
    const TrackedQuest& q = quests[i];
    m.u8(at, static_cast<std::uint8_t>(q.kind)).i16(at + 1, q.target).text(at + 3, q.title, 48);
    m.text(at + 51, "Objective of " + q.title, 128);
    m.i16(at + 179, q.count).i16(at + 181, q.required).u8(at + 183, q.complete ? 1 : 0);
  }
  return m;
}

}  // namespace qm::test
