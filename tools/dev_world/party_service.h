// A party with the other demo characters: the player's invitation (common
// command 2609 value 1) is taken at once by the one picked, "/dev party
// invite" in chat brings an invitation from another demo character, and
// leaving, kicking, the massive party and the member list are answered as the party notices
// the client reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kPartyInviteLine = "/dev party invite";

struct PartyState {
  // The members, the leader first; empty out of a party.
  std::vector<std::string> members;
  // The demo character whose invitation waits for an answer.
  std::string inviter;
};

struct PartyAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// 2945 from `inviter` (the trade partner); nothing without one.
PartyAnswer invite_player(PartyState& party, const DemoCharacter* inviter);

// The common commands 2608, 2609, 2611 and 2612 in their 69-byte form.
bool is_party_message(const Bytes& message);
// 2609 value 1: 2944 (waiting), then the picked character joins (2978 kinds
// 1, 4 and 5). 2609 value 2: the member list (kind 5). 2609 value 0: the
// player withdraws (kind 6). 2608 value 1: the player joins the inviter's
// party (kinds 4 and 5); values 0 and 2 are noted only. 2611: the member
// leaves (kind 6) and the list follows. 2612: the player joins the massive
// party of `massive` (the other demo characters), led by its first name:
// kind 4 for the player, then the list, locked against kicks (result 1).
PartyAnswer answer_party_message(PartyState& party, const std::string& own_name, const Bytes& message,
                                 const std::vector<std::string>& massive = {});

}  // namespace qm::dev_world
