// The guild window inside the character window: each frame's refresh and
// periodic requests, the tab strip, and which of the no-guild page, a page
// or a form draws and takes the click.
#include <array>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_info_page.h"
#include "client/windows/guild/guild_members_page.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_bank_page.h"
#include "client/windows/guild/guild_upgrades_page.h"
#include "client/windows/guild/guild_war_pages.h"
#include "client/windows/upgrade/window_drawing.h"

namespace {

struct GuildTab {
  const char* label;
  GuildMenuPage page;
};
// The chat page, which nothing else opens, has its tab among the ones always
// shown; BANK stays last and shows only on its own page.
constexpr std::array<GuildTab, 7> kTabs{{{"INFO", GuildMenuPage::Info},
                                         {"MEMBERS", GuildMenuPage::Members},
                                         {"WAR", GuildMenuPage::War},
                                         {"LADDER", GuildMenuPage::Ladder},
                                         {"CHAT", GuildMenuPage::Chat},
                                         {"UPGRADES", GuildMenuPage::Upgrades},
                                         {"BANK", GuildMenuPage::Bank}}};
// The same labels as in kTabs, laid out as the plain pointer array draw_tab_strip() takes. Both
// arrays need the same order: the strip is drawn from this one, but a click picks its page from
// kTabs.
constexpr std::array<const char*, 7> kTabLabels{"INFO", "MEMBERS", "WAR", "LADDER", "CHAT", "UPGRADES", "BANK"};

// Offsets from the window's corner, used for hit testing; kTabTop also places the drawn strip.
constexpr int kTabLeft = 8;
constexpr int kTabTop = 62;
constexpr int kTabBottom = 82;
constexpr int kInventoryWindow = 2;
constexpr int kGuildSearchWindow = 58;
constexpr std::uint32_t kMembersPollMs = 3000;
constexpr std::uint32_t kLadderPollMs = 5000;
constexpr std::uint32_t kGuildListPollMs = 3000;
// The no-guild page's two buttons.
constexpr int kButtonLeft = 120;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 22;
// The buttons cover rows 148 to 169 and 178 to 199; a click in the gap between them does nothing.
constexpr int kCreateTop = 148;
constexpr int kSearchTop = 178;
constexpr int kNameChars = 20;

std::uint32_t shared_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The left and top edges count as inside, the right and bottom ones do not: with left 120 and
// width 120, x from 120 to 239 hits.
bool inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

}  // namespace

// Leaving out the last entry is enough to hide BANK, so it must stay at the end of kTabs. Drawing
// and clicking both ask here, which keeps their tab widths equal.
int guild_tab_count(GuildMenuPage page) { return page == GuildMenuPage::Bank ? 7 : 6; }

// Runs each frame: first the requests that are due, then the drawing. Polls therefore happen only
// while the window is drawn.
void DialogBox_GuildMenu::draw_in_host() {
  if (game == nullptr) return;
  GuildState* state = guild_state();
  if (state != nullptr) {
    // The flag is cleared as the request goes out, so one mark gives one request and not one in
    // every frame.
    if (state->refresh_info != 0) {
      state->refresh_info = 0;
      send_guild_request(25);
    }
    if (state->refresh_members != 0) {
      state->refresh_members = 0;
      send_guild_request(23);
    }
  }
  const std::uint32_t now = shared_now();
  // Unsigned subtraction survives the clock's wrap: with the last request at 4294967000 and now at
  // 100, the difference is 396. The time is stamped before sending, which holds the next poll back
  // for over three seconds.
  if (page == GuildMenuPage::Members && now - last_members_request_ms > kMembersPollMs) {
    last_members_request_ms = now;
    send_guild_request(23);
  }
  // No stamp is needed here, since request_ladder() sets its own.
  if (page == GuildMenuPage::Ladder && now - last_ladder_request_ms > kLadderPollMs) request_ladder();
  if (mode == GuildMenuMode::DeclareWar && now - last_guild_list_request_ms > kGuildListPollMs) {
    last_guild_list_request_ms = now;
    request_guild_list("");
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (in_guild() && mode != GuildMenuMode::CreateGuild) draw_tab_strip_here(mx, my);
  switch (mode) {
    case GuildMenuMode::None:
    // The member menu lies over the page, so the page is drawn first. The other forms take the
    // page's place.
    case GuildMenuMode::MemberMenu:
      if (in_guild()) {
        draw_page(mx, my);
        if (mode == GuildMenuMode::MemberMenu) draw_form(mx, my);
      } else {
        draw_no_guild_page(mx, my);
      }
      break;
    // The header sits at y + 62, where the tab strip would start; the condition above leaves the
    // strip out in this mode.
    case GuildMenuMode::CreateGuild:
      window_drawing::draw_section_header(qm::shared::render::get_renderer(), x + 8, y + 62, 344,
                                          guild_menu_text::kCreateHeader, nullptr);
      draw_form(mx, my);
      break;
    default: draw_form(mx, my); break;
  }
}

void DialogBox_GuildMenu::draw_tab_strip_here(int mx, int my) {
  // Stays -1, no tab marked, if the current page is not among those shown.
  int selected = -1;
  const int count = guild_tab_count(page);
  for (int i = 0; i < count; ++i) {
    if (kTabs[static_cast<std::size_t>(i)].page == page) selected = i;
  }
  window_drawing::draw_tab_strip(qm::shared::render::get_renderer(), x, y, kTabLabels.data(), count, selected, mx, my,
                                 kTabTop, true);
}

void DialogBox_GuildMenu::draw_no_guild_page(int mx, int my) {
  draw_text_centered(x, x + kWidth, y + 108, guild_menu_text::kNotInGuild, guild_palette::kText);
  auto* renderer = qm::shared::render::get_renderer();
  const auto button = [&](int top, const char* label) {
    const bool hovered = inside(mx, my, x + kButtonLeft, y + top, kButtonWidth, kButtonHeight);
    draw_skin_button(renderer, {x + kButtonLeft, y + top, kButtonWidth, kButtonHeight}, label, hovered, true, false);
  };
  button(kCreateTop, guild_menu_text::kCreateGuild);
  button(kSearchTop, guild_menu_text::kSearchGuilds);
}

void DialogBox_GuildMenu::draw_page(int mx, int my) {
  switch (page) {
    case GuildMenuPage::Info: draw_info_page(*this, x, y, kWidth, kHeight, mx, my); break;
    case GuildMenuPage::Members: draw_members_page(*this, x, y, kWidth, kHeight, mx, my); break;
    case GuildMenuPage::Upgrades: draw_upgrades_page(*this, x, y, kWidth, kHeight, mx, my); break;
    case GuildMenuPage::War: draw_war_page(*this, x, y, kWidth, kHeight, mx, my); break;
    case GuildMenuPage::Ladder: draw_ladder_page(*this, x, y, kWidth); break;
    case GuildMenuPage::Chat: draw_chat_page(*this, x, y, kWidth, kHeight, mx, my); break;
    case GuildMenuPage::Bank: draw_bank_page(*this, x, y, kWidth, kHeight, mx, my); break;
    default: break;
  }
}

bool DialogBox_GuildMenu::click_page(int mx, int my) {
  switch (page) {
    case GuildMenuPage::Info: return click_info_page(*this, mx, my);
    case GuildMenuPage::Members: return click_members_page(*this, x, y, kWidth, kHeight, mx, my);
    case GuildMenuPage::Upgrades: return click_upgrades_page(*this, mx, my);
    case GuildMenuPage::War: return click_war_page(*this, x, y, kWidth, mx, my);
    case GuildMenuPage::Chat: return click_chat_page(*this, x, y, kWidth, kHeight, mx, my);
    case GuildMenuPage::Bank: return click_bank_page(*this, x, y, kWidth, kHeight, mx, my);
    // The ladder page only displays, so its clicks end here and are reported as not taken.
    default: return false;
  }
}

// The order decides who gets a click. Tabs come first, so they work even while a form is open,
// except the create form. An open form then takes everything else, so nothing reaches the page
// behind it. Only a player without a guild gets to the two buttons.
bool DialogBox_GuildMenu::click_in_host() {
  if (game == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (in_guild() && click_tab(mx, my)) return true;
  if (mode != GuildMenuMode::None) return click_form(mx, my);
  if (in_guild()) return click_page(mx, my);
  // Both buttons share one column, so it is tested once and the rows below need only their
  // heights.
  if (mx < x + kButtonLeft || mx >= x + kButtonLeft + kButtonWidth) return false;
  if (my >= y + kCreateTop && my < y + kCreateTop + kButtonHeight) {
    open_create_form();
    return true;
  }
  if (my >= y + kSearchTop && my < y + kSearchTop + kButtonHeight) {
    if (manager != nullptr) manager->enable_dialog(kGuildSearchWindow, 0, 0, 0, nullptr);
    return true;
  }
  return false;
}

bool DialogBox_GuildMenu::click_tab(int mx, int my) {
  // The create form has no tab strip; it draws where the strip would be.
  if (mode == GuildMenuMode::CreateGuild) return false;
  // The left edge must be tested before dividing: integer division rounds towards zero, so a click
  // just left of the strip would otherwise count as tab 0.
  if (my < y + kTabTop || my >= y + kTabBottom || mx < x + kTabLeft) return false;
  const int count = guild_tab_count(page);
  // The division drops the remainder, up to count - 1 pixels at the right end of the strip. A
  // click there or beyond gives an index of count or more and is rejected below.
  const int width = window_drawing::kTabStripWidth / count;
  const int index = (mx - x - kTabLeft) / width;
  if (index < 0 || index >= count) return false;
  // Uses the count taken before the change. Leaving BANK shrinks the strip to six tabs on the next
  // draw, after which BANK can no longer be clicked.
  page = kTabs[static_cast<std::size_t>(index)].page;
  // A tab click drops an open form without submitting it, and leaves the chat input as well.
  text_input_manager::end_input();
  mode = GuildMenuMode::None;
  chat_input_active = false;
  // Each page asks for the data it shows, even if it was already the current one, so clicking a
  // tab again refreshes it. WAR and CHAT send nothing here.
  switch (page) {
    case GuildMenuPage::Info: send_guild_request(25); break;
    case GuildMenuPage::Upgrades:
      send_guild_request(25);
      selected_upgrade = -1;
      break;
    case GuildMenuPage::Members: send_guild_request(23); break;
    case GuildMenuPage::Ladder: request_ladder(); break;
    case GuildMenuPage::Bank:
      vault_scroll_row = 0;
      send_guild_request(29);
      enable_dialog(kInventoryWindow, 0, 0, 0, nullptr);
      break;
    default: break;
  }
  return true;
}

// Starts the create form from nothing: every field, the emblem choice (-1 is none) and the
// founders of an earlier attempt are dropped.
void DialogBox_GuildMenu::open_create_form() {
  // A running input would write its old text back into the fields.
  text_input_manager::end_input();
  mode = GuildMenuMode::CreateGuild;
  text.clear();
  founder_name.clear();
  founders.clear();
  create_emblem = -1;
  emblem_scroll = 0;
  create_step = 0;
  // Founder answers live in the guild state, not in the window, so they outlast a closed form and
  // have to be cleared separately.
  if (GuildState* state = guild_state()) {
    state->founder_status.clear();
    state->founder_invite_time.clear();
  }
  // Comes last, so the input starts on the emptied name. Its limit of 20 matches the length the
  // guild name requests use.
  text_input_manager::instance().start_input(x + 37, y + 139, kNameChars, text);
}
