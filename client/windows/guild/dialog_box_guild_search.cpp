// The guild search window: the typed name filter, the list rows with their
// emblems, selection and scrolling, and the list and join requests.
#include "client/windows/guild/dialog_box_guild_search.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/loading/stages_interface.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/current_guild_state.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_emblem.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/world/notify/guild_mark_cache.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

constexpr std::int16_t kHomeX = 220;
constexpr std::int16_t kHomeY = 100;
constexpr int kNameChars = 20;
constexpr std::size_t kNameAt = 6;
constexpr std::size_t kCityAt = 27;
constexpr std::uint8_t kAllCities = 0;
// The text starts 4 px right of and 3 px below the search box's corner at (8, 32). Both the input
// and the drawn field use this point, so it should move together with the box.
constexpr int kTextX = 12;
constexpr int kTextY = 35;
constexpr IntRect kSearchBox{8, 32, 254, 20};
constexpr IntRect kSearchButton{272, 32, 80, 20};
constexpr IntRect kJoinButton{16, 338, 328, 22};
constexpr int kHeadersY = 60;
constexpr int kSeparatorY = 76;
constexpr int kNameX = 8;
constexpr int kMembersX = 180;
constexpr int kLevelX = 260;
// The y of the first row's text. Ten rows of 22 px with bands starting at 78 end at 298, which
// leaves the join button at 338 clear of them.
constexpr int kRowsTop = 82;
// Bands are drawn from 4 px above each row's text, and hit there too.
constexpr int kBandAbove = 4;
constexpr int kBandX = 8;
constexpr int kBandWidth = 344;
constexpr int kEmblemX = 10;
constexpr int kRowNameX = 34;
constexpr float kPresetScale = 0.75f;

constexpr qm::shared::render::RgbaColor kSelectedBand = rgba(0xF5303C24);

}  // namespace

DialogBox_GuildSearch::DialogBox_GuildSearch(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kHomeX, kHomeY, kWidth, kHeight);
  press_captured = true;
}

int DialogBox_GuildSearch::listed() const {
  const GuildState* state = current_guild_state();
  if (state == nullptr) return 0;
  // The count is kept apart from the array that holds the entries, so it is limited to the array's
  // size, and a negative one becomes 0. Row loops and the selection check rely on this to stay
  // within the array.
  return std::clamp(state->guild_list_count, 0, static_cast<int>(state->guild_list.size()));
}

bool DialogBox_GuildSearch::can_request_join() const {
  // A rank below 0 means the player is in no guild. The selection is compared with the present
  // list because a new one may be shorter: with row 7 selected and only 3 guilds listed, no join
  // is possible. Drawing and clicking share this test, so the button works exactly when it is
  // shown.
  return game != nullptr && game->guild_rank < 0 && selected >= 0 && selected < listed();
}

void DialogBox_GuildSearch::request_list() {
  // Sends the filter as it stands, always for all cities. The result is not awaited; rows are
  // drawn from whatever the guild state holds at each frame.
  GuildCommand request(kListRequest);
  request.text(kNameAt, search_text, kNameChars).u8(kCityAt, kAllCities);
  send_message(request.data(), request.size(), false);
}

bool DialogBox_GuildSearch::on_enable(int, std::int64_t, int, const char*) {
  // A box still bound to the old text would write it back after the reset.
  if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::end_input();
  // The filter is emptied before request_list reads it, so opening asks without a name. Selection
  // and scroll are reset too, as they are plain indices into a list that is about to change.
  search_text.clear();
  selected = -1;
  scroll = 0;
  text_input_manager::instance().start_input(x + kTextX, y + kTextY, kNameChars, search_text);
  request_list();
  return true;
}

bool DialogBox_GuildSearch::on_disable() {
  // Only our own box: the chat line may be the one running.
  if (text_input_manager::instance().is_bound_to(search_text)) text_input_manager::end_input();
  return true;
}

void DialogBox_GuildSearch::draw_row(const GuildState& state, int index, int row_y, int mx, int my) {
  const GuildListEntry& entry = state.guild_list[static_cast<std::size_t>(index)];
  // `row_y` is the line of the text, while the band begins 4 px higher; hover test and fill use
  // the same band.
  const int band_y = row_y - kBandAbove;
  const bool hovered = guild_form::hit(mx, my, x + kBandX, band_y, kBandWidth, kRowHeight);
  // The first match wins: selected, then hovered, then the stripes. These go by the index in the
  // list, not by the place on screen, so a guild keeps its shade while the list scrolls.
  const auto& band = index == selected ? kSelectedBand
                     : hovered         ? guild_palette::kListRowHovered
                     : index % 2 == 0  ? guild_palette::kListRow
                                       : guild_palette::kInputFill;
  guild_form::fill(x + kBandX, band_y, kBandWidth, kRowHeight, band);

  const std::string name(guild_field_text(entry.name));
  // A custom mark is drawn only once the cache has it; until then the row shows no emblem and asks
  // for it. As only visible rows are drawn, marks are requested just for guilds scrolled into
  // view.
  if (entry.icon == kGuildCustomMark) {
    GuildMarkCache& marks = GuildMarkCache::instance();
    if (marks.has(name)) {
      marks.draw(qm::shared::render::get_renderer(), name, x + kEmblemX, row_y - 1, 1.0f);
    } else {
      marks.request(name, game);
    }
  } else if (entry.icon != 0 && game != nullptr) {
    auto* sheet = game->sprites.get(static_cast<std::uint64_t>(qm::loading::kGuildIconKey));
    // Icons count from 1 and sheet frames from 0, so icon 1 is frame 0 and icon 0 means no emblem.
    // An icon beyond the sheet's last frame is skipped, and the rest of the row is still drawn.
    if (sheet != nullptr && entry.icon - 1 < sheet->frame_count()) {
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = kPresetScale;
      sheet->draw(x + kEmblemX, row_y - 2, entry.icon - 1, &params);
    }
  }
  guild_form::text_at(x + kRowNameX, row_y, name,
                      index == selected ? guild_palette::kBrightText : guild_palette::kListName);
  char members[16];
  std::snprintf(members, sizeof members, texts::kMembersOfMost, static_cast<int>(entry.members));
  guild_form::text_at(x + kMembersX, row_y, members, guild_palette::kText);
  guild_form::text_at(x + kLevelX, row_y, std::to_string(entry.level), guild_palette::kText);
}

void DialogBox_GuildSearch::on_draw() {
  const GuildState* state = current_guild_state();
  if (state == nullptr) return;
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, texts::kSearchTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my), kHeaderHeight,
                     true, nullptr);

  guild_form::input_box(x + kSearchBox.x, y + kSearchBox.y, kSearchBox.width, kSearchBox.height);
  guild_form::field_text(search_text, x + kTextX, y + kTextY);
  service_draw::button(*this, kSearchButton, texts::kSearchButton, mx, my);

  guild_form::text_at(x + kNameX, y + kHeadersY, texts::kColumnName, guild_palette::kDimText);
  guild_form::text_at(x + kMembersX, y + kHeadersY, texts::kColumnMembers, guild_palette::kDimText);
  guild_form::text_at(x + kLevelX, y + kHeadersY, texts::kColumnLevel, guild_palette::kDimText);
  guild_form::separator(x + kNameX, y + kSeparatorY, kBandWidth);

  const int count = listed();
  // The wheel counts only with the mouse over the window. Clamping follows on every frame, turned
  // or not, so a list that has become shorter also pulls the scroll back.
  if (guild_form::hit(mx, my, x, y, kWidth, kHeight)) scroll += guild_form::wheel_step();
  scroll = guild_form::clamp_scroll(scroll, count, kRowsShown);
  // Stops at ten rows or at the end of the list, whichever comes first: 12 guilds scrolled by 2
  // show indices 2 to 11, while 3 guilds show three rows.
  for (int i = 0; i < kRowsShown && scroll + i < count; ++i) {
    draw_row(*state, scroll + i, y + kRowsTop + kRowHeight * i, mx, my);
  }

  if (can_request_join()) service_draw::button(*this, kJoinButton, texts::kRequestToJoin, mx, my);
}

bool DialogBox_GuildSearch::on_click() {
  GuildState* state = current_guild_state();
  if (state == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my)) {
    close();
    return true;
  }
  if (service_draw::hit(*this, kSearchButton, mx, my)) {
    request_list();
    // The selection is an index, so after a new search it could point at a different guild;
    // dropping it prevents a join request to the wrong one.
    selected = -1;
    return true;
  }
  const int count = listed();
  if (mx >= x + kBandX && mx < x + kBandX + kBandWidth) {
    for (int i = 0; i < kRowsShown && scroll + i < count; ++i) {
      // Repeats the band geometry of draw_row, and the two must agree. A click 101 px below the
      // window's top misses the first band (78 to 99) and falls in the second (100 to 121),
      // selecting scroll + 1.
      const int band_y = y + kRowsTop - kBandAbove + kRowHeight * i;
      if (my >= band_y && my < band_y + kRowHeight) {
        selected = scroll + i;
        return true;
      }
    }
  }
  if (game == nullptr || game->guild_rank >= 0) return false;
  // The button's area is tested only when a join is possible, so a click where the hidden button
  // would be sends nothing and is reported as not handled.
  if (!can_request_join() || !service_draw::hit(*this, kJoinButton, mx, my)) return false;
  GuildCommand request(kJoinRequest);
  // can_request_join has just confirmed that the index lies within the list, so the lookup needs
  // no further check. The guild is named in the request, not numbered, so the order of the list
  // does not matter to it.
  request.text(kNameAt, guild_field_text(state->guild_list[static_cast<std::size_t>(selected)].name), kNameChars);
  send_message(request.data(), request.size(), false);
  return true;
}
