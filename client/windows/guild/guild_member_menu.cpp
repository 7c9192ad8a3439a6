// The member menu over the MEMBERS page: the entries the player's rank allows
// on the chosen member, and the rank, role, summon and leadership requests.
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kMenuWidth = 140;
constexpr int kEntryHeight = 19;
constexpr std::size_t kMemberNameChars = 10;

// Values 1 to 3 double as the rank numbers put into the rank command, so they must keep matching
// GuildMember's ranks; the other values are only told apart locally.
enum MenuValue : int {
  kCaptain = 1,
  kVeteran = 2,
  kMember = 3,
  kRaidToggle = 11,
  kHuntToggle = 12,
  kCancel = 13,
  kMakeLeader = 20,
  kSummon = 21,
};

constexpr qm::shared::render::RgbaColor kMenuFill = guild_palette::kInputFill;

}  // namespace

// Fills entries from the top and returns how many are used; Cancel is added last, even with nobody
// selected. menu_manage picks between two menus: rank, role and leadership entries, or the summon.
// Drawing and clicking both call this, so an entry's position agrees between them as long as the
// selection and the ranks have not changed.
int DialogBox_GuildMenu::build_member_menu(std::array<MemberMenuEntry, kMaxMenuEntries>& entries) {
  namespace t = guild_menu_text;
  int n = 0;
  const auto add = [&](const char* label, int value) {
    if (n < kMaxMenuEntries) entries[static_cast<std::size_t>(n++)] = {label, value};
  };
  const GuildMember* m = selected_guild_member();
  const GuildState* state = guild_state();
  if (m != nullptr && state != nullptr && game != nullptr) {
    const int own = state->own_rank;
    const bool leadership = own == 0 || own == 1;
    const bool can_manage = (own == 0 && m->rank != 0) || (own == 1 && m->rank > 1);
    const std::string& own_name = game->player != nullptr ? game->player->name : game->m_character_name;
    const bool self = guild_field_text(m->name) == own_name;
    if (menu_manage) {
      if (can_manage) {
        if (m->rank != 1) add(t::kMenuCaptain, kCaptain);
        if (m->rank != 2) add(t::kMenuVeteran, kVeteran);
        if (m->rank != 3) add(t::kMenuMember, kMember);
      }
      // Looser than the rank entries: a Leader or Captain who picked their own row gets the role
      // toggles without the rank ones.
      if (can_manage || self) {
        add(m->raid_master != 0 ? t::kMenuRemoveRaidMaster : t::kMenuAddRaidMaster, kRaidToggle);
        add(m->hunt_master != 0 ? t::kMenuRemoveHuntMaster : t::kMenuAddHuntMaster, kHuntToggle);
      }
      if (own == 0 && m->rank != 0) add(t::kMenuMakeLeader, kMakeLeader);
    } else if (leadership && m->online != 0 && !self) {
      // The cooldown came with the member list, so the time since last_members_request_ms is taken
      // off it. A cooldown of 90 seconds, 15 seconds later, leaves 75 and is shown as 1 and 15;
      // from 59 down the seconds form takes over.
      const auto elapsed_s =
          static_cast<std::int64_t>(static_cast<std::uint32_t>(qm::shared::get_time_ms()) - last_members_request_ms) / 1000;
      const std::int64_t remaining = static_cast<std::int64_t>(m->summon_cooldown_s) - elapsed_s;
      if (remaining <= 0) {
        std::snprintf(summon_label, sizeof summon_label, "%s", t::kMenuSummon);
      } else if (remaining < 60) {
        std::snprintf(summon_label, sizeof summon_label, t::kMenuSummonSeconds, static_cast<int>(remaining));
      } else {
        std::snprintf(summon_label, sizeof summon_label, t::kMenuSummonMinutes, static_cast<int>(remaining / 60),
                      static_cast<int>(remaining % 60));
      }
      add(summon_label, kSummon);
    }
  }
  add(t::kMenuCancel, kCancel);
  return n;
}

void DialogBox_GuildMenu::draw_member_menu(int mx, int my) {
  std::array<MemberMenuEntry, kMaxMenuEntries> entries{};
  if (selected_guild_member() == nullptr) {
    close_form();
    return;
  }
  const int n = build_member_menu(entries);
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const int left = x + menu_offset_x;
  const int top = y + menu_offset_y;
  // Two pixels of padding lie above and below the entries; click_member_menu adds the same 2 to
  // its top, and both must change together.
  renderer->fill_rect(left, top, kMenuWidth, kEntryHeight * n + 4, &kMenuFill);
  renderer->draw_rect(left, top, kMenuWidth, kEntryHeight * n + 4, &guild_palette::kOutline, 1);
  for (int i = 0; i < n; ++i) {
    const int entry_top = top + 2 + kEntryHeight * i;
    const bool hovered = mx >= left && mx < left + kMenuWidth && my >= entry_top && my < entry_top + kEntryHeight;
    if (hovered) renderer->fill_rect(left + 1, entry_top, kMenuWidth - 2, kEntryHeight, &guild_palette::kListRowHovered);
    draw_text_at(left + 6, entry_top + 3, entries[static_cast<std::size_t>(i)].label,
                 hovered ? guild_palette::kBrightText : guild_palette::kText);
  }
}

bool DialogBox_GuildMenu::click_member_menu(int mx, int my) {
  std::array<MemberMenuEntry, kMaxMenuEntries> entries{};
  const int n = build_member_menu(entries);
  const int left = x + menu_offset_x;
  const int top = y + menu_offset_y + 2;
  // Keeps (my - top) / 19 within 0..n - 1, so the index below stays inside the filled entries: 40
  // pixels down is entry 2.
  const bool on_entry = mx >= left && mx < left + kMenuWidth && my >= top && my < top + kEntryHeight * n;
  if (!on_entry) {
    close_form();
    return false;
  }
  const int value = entries[static_cast<std::size_t>((my - top) / kEntryHeight)].value;
  const GuildMember* m = selected_guild_member();
  if (value == kMakeLeader) {
    // Leadership is not handed over here: the click just moves on to the confirmation form, so no
    // command is sent and close_form is not called.
    text_input_manager::end_input();
    mode = GuildMenuMode::ConfirmTransfer;
    return true;
  }
  if (m != nullptr) {
    const std::string_view name = guild_field_text(m->name);
    if (value >= kCaptain && value <= kMember) {
      GuildCommand rank(11);
      rank.text(6, name, kMemberNameChars).u8(17, static_cast<std::uint8_t>(value));
      send_message(rank.data(), rank.size(), false);
    } else if (value == kRaidToggle || value == kHuntToggle) {
      // The toggle sends the opposite of what the list shows now. Byte 17 names the role (0 raid,
      // 1 hunt), byte 18 is 1 to grant and 0 to take away.
      const bool holds = value == kRaidToggle ? m->raid_master != 0 : m->hunt_master != 0;
      GuildCommand role(63);
      role.text(6, name, kMemberNameChars).u8(17, value == kRaidToggle ? 0 : 1).u8(18, holds ? 0 : 1);
      send_message(role.data(), role.size(), false);
    } else if (value == kSummon) {
      GuildCommand summon(71);
      summon.text(6, name, kMemberNameChars);
      send_message(summon.data(), summon.size(), false);
    }
  }
  // Cancel and a vanished member arrive here too, having sent no command; the menu closes and
  // request 23 still goes out.
  close_form();
  send_guild_request(23);
  return true;
}
