// The party window (32): the invitations waiting for an answer, the page and
// mode it shows, and the player's own party options. The member names live
// on the game screen (`party_list`), which the overhead markers read too.
// It is shown as the character window's PARTY tab; its page comes with the
// party windows, and it shows its title meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/hosted_tab_window.h"

inline constexpr int kPartyWindowId = 32;
inline constexpr std::size_t kPartyInvitationLimit = 10;
// The inviter field holds 32 bytes with its terminator.
inline constexpr std::size_t kPartyInviterChars = 31;

class DialogBox_Party : public HostedTabWindow, public IDialogMode {
 public:
  explicit DialogBox_Party(CGame* owner);

  int mode() const override { return mode_byte; }

  // Keeps at most kPartyInviterChars characters.
  void set_inviter(const std::string& name);
  // Appends the name unless it waits already or the list is full; false when
  // nothing was added.
  bool add_invitation(const std::string& name);

  std::uint8_t mode_byte = 0;
  std::int32_t page = 0;
  std::vector<std::string> invitations;
  std::string inviter;
  std::uint8_t leader = 0;
  bool auto_accept = false;
};
