// The guild chat page: the ring of the last guild chat lines, newest at the
// bottom, with a rank beside each sender, and the line being typed.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/input.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_war_pages.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

// The 124 reserved below are these 92 plus 32 at the bottom, which holds the input row (28 from
// the bottom) and a gap of 4.
constexpr int kLinesTop = 92;
constexpr int kRowHeight = 14;
// The header above the lines and the input row below them.
constexpr int kReserved = 124;
constexpr int kInputFromBottom = 28;
constexpr int kInputHeight = 20;
constexpr int kSendFromRight = 50;
constexpr int kSendWidth = 42;

constexpr RgbaColor kLineColour = rgba(0xFF82C882);
constexpr RgbaColor kTrack = rgba(0xFF1E1414);
constexpr RgbaColor kThumb = rgba(0xFF645050);

int text_width(const std::string& text) {
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
}

// Repeats the Send button's rectangle from draw_chat_page through the same constants.
bool on_send(int x, int y, int width, int height, int mx, int my) {
  return guild_form::hit(mx, my, x + width - kSendFromRight, y + height - kInputFromBottom, kSendWidth, kInputHeight);
}

// The stored line is one text with the sender before the first colon. With a rank named R, "Ann:
// hi" is drawn as three pieces, "Ann", " (R)" and ": hi", each starting where the previous one
// ends. A rank without a name, or a text with no colon left after the cut, is drawn whole.
void draw_line(const GuildChatLine& line, int left, int top, int width) {
  std::string text(guild_field_text(line.text));
  const int fits = qm::shared::text::fit_text(0, text.c_str(), width, 0);
  text.resize(static_cast<std::size_t>(std::clamp<int>(fits, 0, static_cast<int>(text.size()))));
  const char* rank = guild_rank_name(line.rank);
  const std::size_t colon = text.find(':');
  if (rank == nullptr || colon == std::string::npos) {
    guild_form::text_at(left, top, text, kLineColour);
    return;
  }
  const std::string sender = text.substr(0, colon);
  const std::string rank_part = std::string(" (") + rank + ")";
  guild_form::text_at(left, top, sender, kLineColour);
  const int after_sender = left + text_width(sender);
  guild_form::text_at(after_sender, top, rank_part, kLineColour);
  guild_form::text_at(after_sender + text_width(rank_part), top, text.substr(colon), kLineColour);
}

}  // namespace

// A height of 404 gives 280 / 14 = 20 rows. The minimum of 1 also covers windows lower than the
// reserved part.
int guild_chat_rows(int height) { return std::max(1, (height - kReserved) / kRowHeight); }

void draw_chat_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const int input_left = x + 8;
  const int input_top = y + height - kInputFromBottom;
  guild_form::input_box(input_left, input_top, width - 62, kInputHeight);
  guild_form::button(x + width - kSendFromRight, input_top, kSendWidth, kInputHeight, texts::kChatSend, mx, my);
  text_input_manager& input = text_input_manager::instance();
  // The first draw with the flag down opens the input with an empty line; later draws only move it
  // along with the window. The binding test leaves the input alone while it is typing into some
  // other string.
  if (!window.chat_input_active) {
    window.chat_input_active = true;
    window.text.clear();
    // About 7 per character: a width of 320 allows 250 / 7 = 35 characters, held between 10 and
    // 60.
    const int chars = std::clamp((width - 70) / 7, 10, 60);
    input.start_input(x + 12, y + height - 25, static_cast<unsigned char>(chars), window.text);
  } else if (input.is_bound_to(window.text)) {
    input.set_position(x + 12, y + height - 25);
  }

  const int rows = guild_chat_rows(height);
  // The count is capped at the ring's size, so no age below it can reach round to a newer line.
  const int count = std::clamp<int>(state->chat_count, 0, static_cast<int>(kGuildChatLines));
  const qm::shared::render::IInput* mouse = qm::shared::render::get_input();
  const int wheel = mouse != nullptr ? mouse->get_wheel() : 0;
  // Scroll 0 shows the newest line at the bottom; turning the wheel up moves towards older ones.
  if (wheel > 0) ++window.chat_scroll;
  if (wheel < 0) --window.chat_scroll;
  window.chat_scroll = std::clamp(window.chat_scroll, 0, std::max(0, count - rows));

  const auto ring = static_cast<long long>(kGuildChatLines);
  for (int j = 0; j < rows; ++j) {
    const int age = window.chat_scroll + (rows - 1 - j);
    // Ages fall as j rises, so with few lines the top rows stay empty and the loop must go on to
    // the newer ones.
    if (age >= count) continue;
    // The newest line is just before chat_head. With head 0 and age 0 the remainder is -1, and
    // adding the ring size turns it into the last slot.
    const long long slot = ((static_cast<long long>(state->chat_head) - 1 - age) % ring + ring) % ring;
    draw_line(state->chat_lines[static_cast<std::size_t>(slot)], x + 10, y + kLinesTop + kRowHeight * j, width - 26);
  }

  if (count > rows) {
    const int track = height - kReserved;
    int thumb = rows * track / count;
    if (thumb < 11) thumb = 10;
    const int travel = track - thumb;
    // The thumb is at the bottom for scroll 0. With 20 rows, 40 lines and a track of 280 it is 140
    // tall and travels 140, reaching the top at scroll 20.
    const int top = y + kLinesTop + travel - travel * window.chat_scroll / (count - rows);
    guild_form::fill(x + width - 14, y + kLinesTop, 4, track, kTrack);
    guild_form::fill(x + width - 14, top, 4, thumb, kThumb);
  }
}

bool click_chat_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  if (!on_send(x, y, width, height, mx, my)) return false;
  // Ending the input hands the typed line to the window's text.
  text_input_manager::end_input();
  // The line is copied, so the call works on its own string whatever happens to the window's text.
  const std::string line = window.text;
  window.send_guild_chat(line);
  return true;
}
