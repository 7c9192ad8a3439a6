// The party window (32), the character window's PARTY tab: the party's
// client-side model (members with the leader, pending invitations, the name
// the invitation modals show), three pages and a modal box over them. The
// server's party notices fill the model; the world drawing asks it who is a
// member.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"

class CPlayer;

inline constexpr int kPartyWindowId = 32;
inline constexpr int kPartyInviteLimit = 10;
inline constexpr int kPartyMemberSlots = 200;
// Member names travel in 11-byte fields; every comparison uses that width.
inline constexpr std::size_t kPartyNameBytes = 11;
// pending_name holds 32 bytes with its terminator.
inline constexpr std::size_t kPartyPendingChars = 31;
inline constexpr std::size_t kPartyCommandSize = 69;
// The game screen's target pick code for the invitation.
inline constexpr std::int32_t kPartyPickCode = 200;

namespace party_command {
inline constexpr std::uint16_t kAnswer = 2608;
inline constexpr std::uint16_t kRequest = 2609;
inline constexpr std::uint16_t kKick = 2611;
inline constexpr std::uint16_t kMassive = 2612;
}  // namespace party_command

enum class PartyPage : std::int32_t { Main = 0, Members = 1, Invites = 2 };

// Values of modal_state.
struct PartyModal {
  enum : std::uint8_t {
    None = 0,
    Invitation = 1,
    PickPlayer = 2,
    Waiting = 3,
    NoneToo = 4,
    Leaving = 5,
    Left = 6,
    Full = 7,
    Joined = 8,
    AlreadyInParty = 9,
    Disbanded = 10,
    ConfirmLeave = 11,
    ConfirmMassive = 12,
  };
};

namespace party_action {
inline constexpr int kJoin = 1;
inline constexpr int kJoinMassive = 2;
inline constexpr int kAutoAccept = 3;
inline constexpr int kWithdraw = 4;
inline constexpr int kKickPlayer = 5;
inline constexpr int kPings = 6;
inline constexpr int kHpBars = 7;
inline constexpr int kPingFirst = 10;
inline constexpr int kKickRow = 100;
inline constexpr int kAccept = 200;
inline constexpr int kDecline = 300;
inline constexpr int kYes = 400;
inline constexpr int kNo = 401;
inline constexpr int kOk = 402;
inline constexpr int kCancel = 403;
}  // namespace party_action

struct PartyHitArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int action = 0;

  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// One row of the MEMBERS page.
struct PartyRow {
  int slot = 0;
  bool leader = false;
};

class DialogBox_Party : public IDialogBox, public f5_hosted {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;

  explicit DialogBox_Party(CGame* game);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override { return true; }

  void draw_in_host() override;
  bool click_in_host() override;

  // The effect of a hit area's action in the current modal; true when it
  // did something (the click sound plays).
  bool do_action(int action);

  // The model.
  void add_invite(std::string_view name);
  bool add_member(std::string_view name);
  bool remove_member(std::string_view name);
  // `names` holds the list's fields, `stride` bytes each; a field is read up
  // to its first zero byte and never past `names`.
  void set_member_list(std::int32_t count, std::string_view names, std::size_t stride);
  void clear_party();
  bool is_party_member(std::string_view name) const;
  std::vector<PartyRow> display_order() const;
  const std::string& member(int slot) const { return members_[static_cast<std::size_t>(slot)]; }
  void set_pending_name(std::string_view name);
  std::string_view pending() const;

  // The 69-byte long common command every party request travels in.
  static std::array<std::uint8_t, kPartyCommandSize> party_command_bytes(const CPlayer& player,
                                                                         std::uint16_t command,
                                                                         std::int32_t value,
                                                                         std::string_view name);
  void send_party_command(std::uint16_t command, std::int32_t value, std::string_view name = {});

  std::uint8_t modal_state = PartyModal::None;
  std::int32_t page = 0;
  char pending_name[kPartyPendingChars + 1] = {};
  std::string leader_name;
  bool kick_locked = false;
  std::array<std::string, kPartyInviteLimit> invites{};
  std::int32_t invite_count = 0;
  bool auto_accept = false;
  std::vector<PartyHitArea> hit_areas;

 private:
  bool no_modal() const { return modal_state == PartyModal::None || modal_state == PartyModal::NoneToo; }
  bool act_without_modal(int action);
  bool answer_invite(int index, bool accept);
  bool may_kick() const;
  void kick_row(int row);
  void request_member_list();
  void empty_slot(std::size_t slot);
  void fill_slot(std::size_t slot, std::string_view name);
  std::string cursor_target() const;

  // Drawing (party_pages.cpp).
  void draw_main_page(int mx, int my);
  void draw_members_page(int mx, int my);
  void draw_invites_page(int mx, int my);
  void draw_modal(int mx, int my);
  void button(int bx, int by, int bw, int bh, const char* label, int action, bool active, int mx, int my);
  void toggle(int tx, int ty, const char* label, bool checked, int action, int mx, int my);
  void draw_ping_buttons(int mx, int my);

  std::array<std::string, kPartyMemberSlots> members_{};
  // How many slots hold each name, so a look-up costs one hash probe.
  std::unordered_map<std::string, std::uint16_t> member_index_;
};
