// The party service's notices and the little it keeps: who is in the party
// and who invited the player. Names travel in 11-byte fields.
#include "tools/dev_world/party_service.h"

#include <algorithm>
#include <cstring>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kAnswer = 2608;
constexpr std::uint16_t kRequest = 2609;
constexpr std::uint16_t kKick = 2611;
constexpr std::uint16_t kMassive = 2612;
// More than a party has room for in the 2978 list's count.
constexpr std::size_t kMassiveCap = 200;
constexpr std::uint16_t kInviteResult = 2944;
constexpr std::uint16_t kInvitation = 2945;
constexpr std::uint16_t kStatus = 2978;
constexpr std::size_t kCommandSize = 69;
constexpr std::size_t kValueAt = 11;
constexpr std::size_t kNameAt = 23;
constexpr std::size_t kNameField = 42;
constexpr std::size_t kNoticeName = 11;
constexpr std::size_t kListAt = 12;
constexpr std::size_t kInviterWidth = 20;

enum : std::int16_t { kFormed = 1, kJoined = 4, kMemberList = 5, kWithdrew = 6 };

// Builds the notice about one character: kind at 6, result at 8, a count of 0 at 10 and the name
// at 12, which makes 12 + 11 = 23 bytes.
Bytes status(std::int16_t kind, std::int16_t result, const std::string& name) {
  qm::test::MessageBuilder m(net::kMsgNotify, kStatus);
  m.i16(6, kind).i16(8, result).i16(10, 0).text(kListAt, name, kNoticeName).length(kListAt + kNoticeName);
  return m.bytes();
}

// Uses the same notice with a real count and the names back to back from byte 12, so three members
// take 12 + 33 = 45 bytes. The kick lock travels where other kinds carry their result.
Bytes member_list(const PartyState& party, std::int16_t kick_locked = 0) {
  qm::test::MessageBuilder m(net::kMsgNotify, kStatus);
  m.i16(6, kMemberList).i16(8, kick_locked).i16(10, static_cast<std::int16_t>(party.members.size()));
  for (std::size_t i = 0; i < party.members.size(); ++i) m.text(kListAt + i * kNoticeName, party.members[i], kNoticeName);
  m.length(kListAt + party.members.size() * kNoticeName);
  return m.bytes();
}

// The name may fill its field without a closing zero, so strnlen limits the scan to 42 bytes. The
// cut to 11 bytes matches what a notice can hold. The message must reach byte 65, which the size
// check in answer_party_message ensures.
std::string command_name(const Bytes& message) {
  const char* at = reinterpret_cast<const char*>(message.data() + kNameAt);
  return std::string(at, strnlen(at, kNameField)).substr(0, kNoticeName);
}

// Keeps names unique by exact text; adding a present member changes nothing and keeps the order.
void add(PartyState& party, const std::string& name) {
  if (std::find(party.members.begin(), party.members.end(), name) == party.members.end()) party.members.push_back(name);
}

PartyAnswer invite(PartyState& party, const std::string& own_name, const std::string& target) {
  if (target.empty() || target == own_name) return {{}, "2609 invitation without a character"};
  PartyAnswer answer{{qm::test::MessageBuilder(net::kMsgNotify, kInviteResult).i16(6, 0).length(8).bytes()},
                     "2609 invite " + target + ", joined"};
  // The first invitation also forms the party. The player's name goes in before the target's,
  // because the front of the list is the leader.
  if (party.members.empty()) {
    answer.messages.push_back(status(kFormed, 1, own_name));
    party.members.push_back(own_name);
  }
  add(party, target);
  answer.messages.push_back(status(kJoined, 1, target));
  answer.messages.push_back(member_list(party));
  return answer;
}

// Serves both leaving and kicking; the two differ only in whose name is passed.
PartyAnswer withdraw(PartyState& party, const std::string& name, const std::string& own_name) {
  const auto it = std::find(party.members.begin(), party.members.end(), name);
  if (it == party.members.end()) return {{}, "withdraw of " + name + " outside the party"};
  party.members.erase(it);
  // When the player is the one who goes, the whole party is forgotten and no list follows. Kicking
  // the other of two members instead leaves a party of one, and its list is sent.
  if (name == own_name) party.members.clear();
  PartyAnswer answer{{status(kWithdrew, 1, name)}, name + " withdrew"};
  if (!party.members.empty()) answer.messages.push_back(member_list(party));
  return answer;
}

PartyAnswer join_massive(PartyState& party, const std::string& own_name, const std::vector<std::string>& massive) {
  if (!party.members.empty()) return {{}, "2612 refused: already in a party"};
  for (const std::string& name : massive) {
    // Leaves a place for the player, who is added after the loop: it stops at 199 others, since
    // 199 + 1 reaches the cap of 200.
    if (party.members.size() + 1 >= kMassiveCap) break;
    if (name != own_name) add(party, name.substr(0, kNoticeName));
  }
  // The player is added last so that the first name taken from `massive` stays the leader.
  add(party, own_name);
  return {{status(kJoined, 1, own_name), member_list(party, 1)},
          "2612 joined the massive party of " + std::to_string(party.members.size())};
}

}  // namespace

PartyAnswer invite_player(PartyState& party, const DemoCharacter* inviter) {
  if (inviter == nullptr) return {{}, "invitation without a demo character"};
  // A new invitation replaces one still waiting. The full name is kept here and cut only when an
  // answer is compared with it.
  party.inviter = inviter->name;
  return {{qm::test::MessageBuilder(net::kMsgNotify, kInvitation)
               .text(6, inviter->name, kInviterWidth)
               .length(6 + kInviterWidth)
               .bytes()},
          "invitation from " + inviter->name};
}

// Only the header is looked at, so a party command of the wrong length is still claimed here and
// then turned down by answer_party_message. The size test comes first because both reads need six
// bytes.
bool is_party_message(const Bytes& message) {
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kAnswer || command == kRequest || command == kKick || command == kMassive;
}

PartyAnswer answer_party_message(PartyState& party, const std::string& own_name, const Bytes& message,
                                 const std::vector<std::string>& massive) {
  // The reads of the value at 11 and of the name from 23 to 64 rely on this size.
  if (message.size() != kCommandSize) return {{}, "party command of " + std::to_string(message.size()) + " bytes"};
  const std::uint16_t command = net::get_u16(message.data() + 4);
  const auto value = static_cast<std::int32_t>(net::get_u32(message.data() + kValueAt));
  const std::string name = command_name(message);
  const std::string head = std::to_string(command) + " value " + std::to_string(value);
  if (command == kRequest) {
    switch (value) {
      case 1: return invite(party, own_name, name);
      case 2:
        if (party.members.empty()) return {{}, head + " outside a party"};
        return {{member_list(party)}, head + " list of " + std::to_string(party.members.size())};
      case 0:
        if (party.members.empty()) return {{}, head + " outside a party"};
        // Passing the player's own name twice makes withdraw empty the party.
        return withdraw(party, own_name, own_name);
      default: return {{}, head + " not served"};
    }
  }
  if (command == kKick) return withdraw(party, name, own_name);
  if (command == kMassive) return join_massive(party, own_name, massive);
  // kAnswer: 1 accepts, 0 declines, 2 cancels the player's own invitation.
  if (value != 1) return {{}, head + " " + name + " noted"};
  // The inviter is cut to 11 bytes because the name from the command was cut too; a 14-letter name
  // is compared by its first 11. The test for an empty name matters when no invitation waits, as
  // two empty names would otherwise match.
  if (name.empty() || name != party.inviter.substr(0, kNoticeName)) return {{}, head + " " + name + " not inviting"};
  // Cleared so that one invitation can be accepted only once.
  party.inviter.clear();
  // Replaces any party the player had, with the inviter in front as leader.
  party.members = {name};
  add(party, own_name);
  return {{status(kJoined, 1, own_name), member_list(party)}, head + " joined " + name};
}

}  // namespace qm::dev_world
