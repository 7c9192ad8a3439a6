// Window 8: a guild notice that asks the player something (an invitation, a
// summon into a map) or only tells them (joined, denied, kicked, disbanded).
// Opened with kind 0 it shows whatever invitation, else summon, waits in the
// guild state; a notice arriving meanwhile waits there for the next opening.
#pragma once

#include <array>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

struct GuildState;

enum class GuildNoticeKind : int { None = 0, Invitation = 1, Joined = 2, JoinDenied = 3, Kicked = 4,
                                   Disbanded = 5, Summon = 6 };

class DialogBox_GuildOperation : public IDialogBox {
 public:
  static constexpr int kId = 8;
  static constexpr int kWidth = 220;
  static constexpr int kHeaderHeight = 24;
  static constexpr std::uint16_t kAnswerInvitation = 9;
  static constexpr std::uint16_t kAcceptSummon = 73;
  static constexpr std::uint16_t kDeclineSummon = 74;

  explicit DialogBox_GuildOperation(CGame* owner);

  // `type` is the kind; `text` is "guild\tplayer" or only the guild.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  // Nothing shown takes no clicks.
  bool contains(int px, int py) const override;

  // The body's height for a kind; 0 for none.
  static int height_of(GuildNoticeKind kind);

  GuildNoticeKind kind = GuildNoticeKind::None;
  std::array<char, 21> guild_name{};
  std::array<char, 11> player_name{};

 private:
  // Takes the pending invitation, else the pending summon.
  void pick_pending(const GuildState& state);
  // Clears the answered notice and closes.
  void finish(GuildState& state);
  void send_request(std::uint16_t sub_type, bool with_answer, std::uint8_t answer);
};
