/*
 * Turns a player's event requests into a record line and, where the client has to be told
 * something, notices to send back. Each answer checks the message's size before reading a field,
 * then looks the command, destination or offer up in a table and records what it found or why it
 * refused. The state in DemoEvents is set by open_demo_events, which also announces the events,
 * and joining Survival is the one request that changes it afterwards. Teleports and angel requests
 * are recorded without touching that state.
 */
#include "tools/dev_world/event_service.h"

#include <string>

#include "client/net/messages.h"
#include "client/windows/events/angel_offers.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/travel_offer.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// A new join command needs a case in event_name and an entry in event_join_commands; without the
// name, answer_event_join records it as a bare number.
constexpr std::uint16_t kCmdTeamEvent = 2718;
constexpr std::uint16_t kCmdLastBlood = 2726;
constexpr std::uint16_t kCmdWarOfFactions = 2753;
constexpr std::uint16_t kCmdRelicRush = 2754;
constexpr std::uint16_t kCmdSurvival = 2756;
constexpr std::uint16_t kCmdGladiatorArena = 2743;

// The event notices the client's event handlers read.
constexpr std::uint16_t kTeamVsTeam = 3112;
constexpr std::uint16_t kLastBlood = 3156;
constexpr std::uint16_t kGladiatorArena = 3182;
constexpr std::uint16_t kWarOfFactions = 3194;
constexpr std::uint16_t kRelicRush = 3195;
constexpr std::uint16_t kSurvival = 3200;
constexpr std::uint16_t kTeleportList = 3173;

constexpr std::size_t kTeamVsTeamSize = 18;
constexpr std::size_t kLastBloodSize = 10;
constexpr std::size_t kGladiatorArenaSize = 14;
// One past the banner switch at 24.
constexpr std::size_t kWarOfFactionsSize = 25;
constexpr std::size_t kRelicRushSize = 7;
// The 16-bit field at 20 is the last one, so the notice ends at 22.
constexpr std::size_t kSurvivalSize = 22;
constexpr std::int16_t kDemoWarScoreMax = 100;
constexpr std::int32_t kDemoWarSeconds = 1800;
constexpr std::uint16_t kNoPotionCount = 0xFFFF;
// The teleport list: part number at 8 (0 starts the list afresh), count at
// 10, then entries of id, cost, name and map key.
constexpr std::size_t kListCountAt = 10;
constexpr std::size_t kListEntriesAt = 14;
// 2 for the id, 4 for the cost, 32 for the name and 16 for the map key.
constexpr std::size_t kListEntrySize = 54;
constexpr std::size_t kListNameWidth = 32;
constexpr std::size_t kListMapWidth = 16;
constexpr std::size_t kTeleportDestinationAt = 11;

const char* event_name(std::uint16_t command) {
  switch (command) {
    case kCmdTeamEvent: return "Team Event";
    case kCmdLastBlood: return "Last Blood";
    case kCmdWarOfFactions: return "War of Factions";
    case kCmdRelicRush: return "Relic Rush";
    case kCmdSurvival: return "Survival";
    case kCmdGladiatorArena: return "Gladiator Arena";
    default: return nullptr;
  }
}

// Used both for the opening and for a successful join, so the two notices differ only in the byte
// at 8.
Bytes survival_bytes(bool registered) {
  qm::test::MessageBuilder m(net::kMsgNotify, kSurvival);
  m.u8(6, 1).u8(7, 0).u8(8, registered ? 1 : 0).u16(20, kNoPotionCount).length(kSurvivalSize);
  return m.bytes();
}

std::string display_name(const char* map_key) {
  std::string name = map_key;
  // Only a plain lower case first letter is raised, whatever the locale; an empty key or any other
  // first character passes unchanged.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

Bytes teleport_list_bytes() {
  qm::test::MessageBuilder m(net::kMsgNotify, kTeleportList);
  // The whole list goes out as part 0, so sending it again replaces the client's list instead of
  // adding to it.
  m.u16(8, 0).u16(kListCountAt, static_cast<std::uint16_t>(kDemoDestinations.size()));
  for (std::size_t i = 0; i < kDemoDestinations.size(); ++i) {
    const DemoDestination& d = kDemoDestinations[i];
    const std::size_t at = kListEntriesAt + kListEntrySize * i;
    m.u16(at, static_cast<std::uint16_t>(d.id)).i32(at + 2, d.cost);
    // The key is written twice: capitalised as the label at 6, and unchanged at 38.
    m.text(at + 6, display_name(d.map_key), kListNameWidth).text(at + 6 + kListNameWidth, d.map_key, kListMapWidth);
  }
  return m.bytes();
}

const std::vector<std::uint16_t>& event_join_commands() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::uint16_t> commands = {kCmdTeamEvent,  kCmdLastBlood, kCmdWarOfFactions,
                                                      kCmdRelicRush,  kCmdSurvival,  kCmdGladiatorArena};
  return commands;
}

EventAnswer answer_event_join(DemoEvents& events, const Bytes& message) {
  // Must come before the command is read at 4, or a short message would be read past its end.
  if (message.size() < net::kCommonCommandSize) {
    return {{}, "join of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  const char* name = event_name(command);
  if (name == nullptr) return {{}, "join of command " + std::to_string(command)};
  // The arena has no registration: the answer depends on arena_open alone and no notice is sent.
  if (command == kCmdGladiatorArena) {
    return {{}, events.arena_open ? "teleport Gladiator Arena" : "join Gladiator Arena while closed"};
  }
  if (command == kCmdSurvival) {
    // A second join sends no notice and changes nothing. open_demo_events clears the flag, after
    // which joining works again.
    if (events.survival_registered) return {{}, "join Survival: already registered"};
    events.survival_registered = true;
    return {{survival_bytes(true)}, "join Survival"};
  }
  // The other four events keep no registration, so repeated joins are each recorded the same way.
  return {{}, std::string("join ") + name};
}

const DemoDestination* teleport_destination(const Bytes& message) {
  if (message.size() < net::kLongCommandSize) return nullptr;
  // The id takes the four bytes from 11 to 14, which the size check above has to cover.
  return demo_destination(static_cast<std::int32_t>(net::get_u32(message.data() + kTeleportDestinationAt)));
}

EventAnswer answer_event_teleport(DemoEvents&, const Bytes& message) {
  // Repeats the checks of teleport_destination because its null does not tell a short message from
  // an unlisted id, and the record words them differently.
  if (message.size() < net::kLongCommandSize) {
    return {{}, "teleport of " + std::to_string(message.size()) + " bytes"};
  }
  const auto id = static_cast<std::int32_t>(net::get_u32(message.data() + kTeleportDestinationAt));
  const DemoDestination* d = demo_destination(id);
  if (d == nullptr) return {{}, "teleport to destination " + std::to_string(id) + ": not listed"};
  return {{}, "teleport to " + display_name(d->map_key) + " (on the demo map)"};
}

bool is_angel_request(const Bytes& message) {
  // Looks at the id alone, so a request of the wrong length still reaches answer_angel_request and
  // is recorded there.
  return message.size() >= 4 && net::get_u32(message.data()) == kMsgAngelRequest;
}

// The player's points are the client's to check; the demo hands out nothing.
EventAnswer answer_angel_request(DemoEvents&, const Bytes& message) {
  if (message.size() != kAngelRequestSize) {
    return {{}, "angel request of " + std::to_string(message.size()) + " bytes"};
  }
  const auto kind = static_cast<std::int32_t>(net::get_u32(message.data() + kAngelRequestKindAt));
  const AngelOffer* offer = nullptr;
  for (const AngelOffer& o : kAngelOffers) {
    // The loop runs to the end, so if two offers shared a kind the later one would be taken.
    if (o.kind == kind) offer = &o;
  }
  if (offer == nullptr) return {{}, "angel request of kind " + std::to_string(kind)};
  return {{}, std::string("angel ") + offer->name};
}

EventAnswer open_demo_events(DemoEvents& events) {
  events.opened = true;
  // Reset before the notices are built, to agree with the unregistered Survival notice below.
  // Running the command again starts over in the same way.
  events.survival_registered = false;
  events.arena_open = false;
  EventAnswer answer;
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kTeamVsTeam).u8(6, 1).length(kTeamVsTeamSize).bytes());
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kLastBlood).u8(6, 0).u8(7, 1).length(kLastBloodSize).bytes());
  qm::test::MessageBuilder war(net::kMsgNotify, kWarOfFactions);
  war.u8(6, 1).u8(7, 1).i16(12, kDemoWarScoreMax).i16(14, kDemoWarScoreMax).i32(16, kDemoWarSeconds);
  answer.messages.push_back(war.length(kWarOfFactionsSize).bytes());
  answer.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kRelicRush).u8(6, 1).length(kRelicRushSize).bytes());
  answer.messages.push_back(survival_bytes(false));
  // The byte at 6 is 0, in step with arena_open, and the countdown of 3725 seconds is 1 hour, 2
  // minutes and 5 seconds.
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kGladiatorArena)
                                .u8(6, 0)
                                .i32(10, kDemoArenaCountdown)
                                .length(kGladiatorArenaSize)
                                .bytes());
  answer.messages.push_back(teleport_list_bytes());
  answer.record = "open: team event, Last Blood, War of Factions, Relic Rush, survival; arena in " +
                  std::to_string(kDemoArenaCountdown) + " s";
  return answer;
}

}  // namespace qm::dev_world
