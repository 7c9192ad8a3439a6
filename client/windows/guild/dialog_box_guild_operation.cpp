// The invitation and summon window: picking up the waiting notice, the
// body by kind, and the answers the server gets for it.
#include "client/windows/guild/dialog_box_guild_operation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "client/base/logger.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/guild/current_guild_state.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using qm::shared::render::IntRect;
namespace texts = guild_menu_text;

constexpr std::int16_t kHomeX = 290;
constexpr std::int16_t kHomeY = 200;
constexpr std::int16_t kHomeHeight = 130;
constexpr std::size_t kGuildChars = 20;
constexpr std::size_t kPlayerChars = 10;
// A name of at most 20 characters from offset 6 ends by offset 25, so it never reaches the answer
// at 27.
constexpr std::size_t kNameAt = 6;
constexpr std::size_t kAnswerAt = 27;
constexpr int kFirstLine = 28;
constexpr int kSecondLine = 44;
// Button places are measured from the window's corner, and the same rectangles serve drawing and
// clicking. Each button ends 10 px above the bottom of its notice: 66 + 22 = 88 in a body of 98,
// 68 + 22 = 90 in 100, 52 + 22 = 74 in 84. Moving a button means adjusting height_of too.
constexpr IntRect kYesButton{20, 66, 80, 22};
constexpr IntRect kNoButton{120, 66, 80, 22};
constexpr IntRect kJoinedOk{80, 68, 60, 22};
constexpr IntRect kNoticeOk{80, 52, 60, 22};
constexpr std::uint8_t kJoin = 1;
constexpr std::uint8_t kDecline = 0;

// The range test relies on the kinds being numbered without gaps from Invitation (1) to Summon
// (6). It keeps None out of the title lookup and the click handling.
bool is_notice(GuildNoticeKind kind) {
  return kind >= GuildNoticeKind::Invitation && kind <= GuildNoticeKind::Summon;
}

const IntRect& ok_button(GuildNoticeKind kind) {
  return kind == GuildNoticeKind::Joined ? kJoinedOk : kNoticeOk;
}

// `format` with one name in it; the names are at most 20 characters.
std::string with_name(const char* format, std::string_view name) {
  char line[96];
  // The view need not end in a zero byte, so it is copied into a string for %s; the temporary
  // lives until the call returns. A line longer than 95 characters is cut, not written past the
  // buffer.
  std::snprintf(line, sizeof line, format, std::string(name).c_str());
  return line;
}

}  // namespace

DialogBox_GuildOperation::DialogBox_GuildOperation(CGame* owner) : IDialogBox(kId, owner) {
  // This height only serves until the first notice is drawn; on_draw then sets the one that fits
  // the kind.
  set_rect(kHomeX, kHomeY, kWidth, kHomeHeight);
}

int DialogBox_GuildOperation::height_of(GuildNoticeKind kind) {
  switch (kind) {
    case GuildNoticeKind::Invitation:
    case GuildNoticeKind::Summon: return 98;
    case GuildNoticeKind::Joined: return 100;
    case GuildNoticeKind::JoinDenied:
    case GuildNoticeKind::Kicked:
    case GuildNoticeKind::Disbanded: return 84;
    default: return 0;
  }
}

// Type 0 is valid and leaves the kind at None, so the next on_draw looks for a waiting notice. An
// unknown type, such as 9, is logged and then treated the same way; the window still opens.
bool DialogBox_GuildOperation::on_enable(int type, std::int64_t, int, const char* text) {
  kind = GuildNoticeKind::None;
  if (type >= 0 && type <= static_cast<int>(GuildNoticeKind::Summon)) {
    kind = static_cast<GuildNoticeKind>(type);
  } else {
    qm::logger::write(0, qm::logger::error, format_fields(texts::kLogNoticeKind, {type}));
  }
  // Both names are emptied first, so a notice opened without text, or without a player part, does
  // not show the names of the one before.
  guild_name.fill('\0');
  player_name.fill('\0');
  if (text != nullptr) {
    const std::string_view whole(text);
    const std::size_t tab = whole.find('\t');
    // Without a tab, find gives npos, the largest value, so min picks the 20 character limit and
    // the whole text counts as the guild. "Wolves\tAnna" has its tab at 6 and splits into "Wolves"
    // and "Anna"; a tab at the very end gives an empty player name, as substr accepts a start
    // equal to the length.
    set_guild_text(guild_name, whole.substr(0, std::min(tab, kGuildChars)));
    if (tab != std::string_view::npos) set_guild_text(player_name, whole.substr(tab + 1, kPlayerChars));
  }
  return true;
}

bool DialogBox_GuildOperation::on_disable() {
  // Only the window's own kind is reset. The pending flags in the guild state stay as they are, so
  // a question closed without passing through finish can be picked up at the next opening.
  kind = GuildNoticeKind::None;
  return true;
}

bool DialogBox_GuildOperation::contains(int px, int py) const {
  return kind != GuildNoticeKind::None && IDialogBox::contains(px, py);
}

void DialogBox_GuildOperation::pick_pending(const GuildState& state) {
  // The invitation goes first, so when both wait the summon is shown only after the invitation's
  // flag is cleared. The names are copied, so the window keeps showing what it picked even if the
  // state changes.
  if (state.invitation.pending != 0) {
    kind = GuildNoticeKind::Invitation;
    set_guild_text(guild_name, guild_field_text(state.invitation.guild));
    set_guild_text(player_name, guild_field_text(state.invitation.inviter));
  } else if (state.summon.pending != 0) {
    kind = GuildNoticeKind::Summon;
    // For a summon the guild field carries the map's name and the player field the summoner;
    // on_draw reads them back in those roles.
    set_guild_text(guild_name, guild_field_text(state.summon.map));
    set_guild_text(player_name, guild_field_text(state.summon.summoner));
  }
}

void DialogBox_GuildOperation::on_draw() {
  GuildState* state = current_guild_state();
  if (state == nullptr) return;
  // Tried on each frame while no kind is set, so a question that arrives while the window is open
  // but empty appears by itself. With nothing waiting, the check below leaves the frame undrawn.
  if (kind == GuildNoticeKind::None) pick_pending(*state);
  if (!is_notice(kind)) return;

  const int height = height_of(kind);
  // The position is kept and only the size follows the kind. This comes before the drawing so that
  // the window's rectangle matches the body on screen.
  set_rect(x, y, kWidth, static_cast<std::int16_t>(height));
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, static_cast<float>(height), true);
  const IntRect close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  // The kind indexes the title table directly, which is why is_notice must have passed before this
  // point.
  draw_window_header(renderer, x, y, kWidth, texts::kNoticeTitles[static_cast<int>(kind)],
                     service_draw::hit(*this, close_rect, mx, my), kHeaderHeight, true, nullptr);

  const std::string_view guild = guild_field_text(guild_name);
  const std::string_view name = guild_field_text(player_name);
  const auto line = [&](int dy, const std::string& text, const qm::shared::render::RgbaColor& colour) {
    draw_text_centered(x, x + kWidth, y + dy, text.c_str(), colour);
  };
  switch (kind) {
    case GuildNoticeKind::Invitation:
      line(kFirstLine, std::string(guild), guild_palette::kTitle);
      line(kSecondLine, with_name(texts::kInvitationFrom, name), guild_palette::kText);
      service_draw::button(*this, kYesButton, texts::kJoin, mx, my);
      service_draw::button(*this, kNoButton, texts::kDecline, mx, my);
      break;
    case GuildNoticeKind::Summon:
      line(kFirstLine, with_name(texts::kSummonsYou, name), guild_palette::kText);
      line(kSecondLine, with_name(texts::kSummonFee, guild), guild_palette::kText);
      service_draw::button(*this, kYesButton, texts::kAccept, mx, my);
      service_draw::button(*this, kNoButton, texts::kDecline, mx, my);
      break;
    case GuildNoticeKind::Joined:
      line(kFirstLine, texts::kJoinedGuild, guild_palette::kText);
      line(kSecondLine, std::string(guild), guild_palette::kTitle);
      service_draw::button(*this, kJoinedOk, texts::kOk, mx, my);
      break;
    // Covers the three notices that only tell something: denied, kicked and, as the last choice,
    // disbanded. They differ in their message alone.
    default: {
      const char* message = kind == GuildNoticeKind::JoinDenied ? texts::kRequestDenied
                            : kind == GuildNoticeKind::Kicked   ? texts::kWereKicked
                                                                : texts::kWasDisbanded;
      line(kFirstLine, message, guild_palette::kText);
      service_draw::button(*this, kNoticeOk, texts::kOk, mx, my);
      break;
    }
  }
}

void DialogBox_GuildOperation::send_request(std::uint16_t sub_type, bool with_answer, std::uint8_t answer) {
  GuildCommand request(sub_type);
  // Only the answer to an invitation names the guild and carries a yes or no byte. A summon is
  // answered by the sub type itself, so its request has no such fields and `answer` is ignored.
  if (with_answer) request.text(kNameAt, guild_field_text(guild_name), kGuildChars).u8(kAnswerAt, answer);
  send_message(request.data(), request.size(), false);
}

void DialogBox_GuildOperation::finish(GuildState& state) {
  // The kind decides which flag to clear, so it must be read before it is reset. Without the
  // clearing, pick_pending would raise the same question again at the next opening.
  if (kind == GuildNoticeKind::Invitation) state.invitation.pending = 0;
  if (kind == GuildNoticeKind::Summon) state.summon.pending = 0;
  kind = GuildNoticeKind::None;
  close();
}

bool DialogBox_GuildOperation::on_click() {
  GuildState* state = current_guild_state();
  if (state == nullptr || !is_notice(kind)) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my)) {
    // Dismissing a question answers it "no", so the inviter is not left waiting.
    if (kind == GuildNoticeKind::Invitation) send_request(kAnswerInvitation, true, kDecline);
    if (kind == GuildNoticeKind::Summon) send_request(kDeclineSummon, false, 0);
    finish(*state);
    return true;
  }
  const bool yes = service_draw::hit(*this, kYesButton, mx, my);
  const bool no = service_draw::hit(*this, kNoButton, mx, my);
  switch (kind) {
    case GuildNoticeKind::Invitation:
      // A click beside the buttons is taken but answers nothing, and the window stays open. The
      // notices with a single OK button below do the same.
      if (!yes && !no) return true;
      send_request(kAnswerInvitation, true, yes ? kJoin : kDecline);
      break;
    case GuildNoticeKind::Summon:
      if (!yes && !no) return true;
      send_request(yes ? kAcceptSummon : kDeclineSummon, false, 0);
      break;
    default:
      if (!service_draw::hit(*this, ok_button(kind), mx, my)) return true;
      break;
  }
  // Reached once a button was hit. For the notices that only tell something no request is sent,
  // and this just closes the window.
  finish(*state);
  return true;
}
