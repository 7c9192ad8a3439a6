/*
 * Adds typed names to the create form's founder list and colours each one by how its invitation
 * stands. Adding a name lists it, notes it in the guild state as unanswered with the time of
 * sending, and sends the invitation. The colour is later looked up in those same two maps, so the
 * name must be spelled there exactly as it was listed.
 */
#include "client/windows/guild/guild_founders.h"

#include <algorithm>
#include <cctype>

#include "client/core/game.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint16_t kInviteFounder = 78;
constexpr std::uint8_t kAccepted = 0;
constexpr std::uint8_t kBusy = 254;
constexpr std::uint8_t kUnanswered = 255;
constexpr char kNoticeColour = 10;
constexpr qm::shared::render::RgbaColor kAcceptedColour = qm::shared::render::rgba(0xFF82DC82);
constexpr qm::shared::render::RgbaColor kWaitingColour = qm::shared::render::rgba(0xFF64B9D7);
constexpr qm::shared::render::RgbaColor kRefusedColour = qm::shared::render::rgba(0xFF8282DC);

// Comparing sizes first keeps the second string from being read past its end. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char l, char r) {
           return std::tolower(static_cast<unsigned char>(l)) == std::tolower(static_cast<unsigned char>(r));
         });
}

std::string trimmed(const std::string& typed) {
  const std::size_t last = typed.find_last_not_of(' ');
  if (last == std::string::npos) return {};
  return typed.substr(0, last + 1).substr(typed.find_first_not_of(' '));
}

}  // namespace

qm::shared::render::RgbaColor founder_colour(const GuildState& state, const std::string& name, std::uint32_t now_ms) {
  const auto status = state.founder_status.find(name);
  // A real answer settles the colour at once; the waiting time counts only while there is none.
  if (status != state.founder_status.end() && status->second != kUnanswered) {
    if (status->second == kAccepted) return kAcceptedColour;
    return status->second == kBusy ? kWaitingColour : kRefusedColour;
  }
  const auto sent = state.founder_invite_time.find(name);
  // Exactly 3000 ms still shows dim; 3001 is the first to turn amber.
  if (sent != state.founder_invite_time.end() && now_ms - sent->second > kFounderWaitMs) return kWaitingColour;
  return guild_palette::kDimText;
}

void DialogBox_GuildMenu::add_founder() {
  // Trimming comes before the cut, so leading blanks do not use up the ten characters.
  const std::string name = trimmed(founder_name).substr(0, kFounderNameChars);
  if (name.empty()) return;
  const auto listed = [&](const std::string& other) { return same_ignoring_case(other, name); };
  const CPlayer* own = player();
  if (founders.size() >= static_cast<std::size_t>(kMaxFounders)) {
    add_event_message(guild_menu_text::kFounderListFull, kNoticeColour, true);
  } else if (std::any_of(founders.begin(), founders.end(), listed)) {
    // Already on the list: nothing to say.
  } else if (own != nullptr && same_ignoring_case(own->name, name)) {
    add_event_message(guild_menu_text::kFounderIsYou, kNoticeColour, true);
  } else {
    founders.push_back(name);
    if (GuildState* state = guild_state()) {
      // The stored time is what founder_colour measures the wait from.
      state->founder_status[name] = kUnanswered;
      state->founder_invite_time[name] = game != nullptr ? game->now_ms : 0;
    }
    GuildCommand invite(kInviteFounder);
    invite.text(6, name, kFounderNameChars);
    send_message(invite.data(), invite.size(), false);
    text_input_manager::instance().set_text("");
  }
  founder_name.clear();
}
