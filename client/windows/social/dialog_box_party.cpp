/*
 * Holds the inviter's name, cut to kPartyInviterChars, and the pending invitations; add_invitation
 * refuses a name when the list is full or already holds it.
 */
#include "client/windows/social/dialog_box_party.h"

#include <algorithm>

DialogBox_Party::DialogBox_Party(CGame* owner) : HostedTabWindow(kPartyWindowId, owner, "Party", true) {}

void DialogBox_Party::set_inviter(const std::string& name) { inviter = name.substr(0, kPartyInviterChars); }

bool DialogBox_Party::add_invitation(const std::string& name) {
  if (invitations.size() >= kPartyInvitationLimit) return false;
  if (std::find(invitations.begin(), invitations.end(), name) != invitations.end()) return false;
  invitations.push_back(name);
  return true;
}
