// The chat window's line list: the active tab's lines filtered, searched,
// scrolled and faded, with the sender names, item links, translated lines
// and voice notes recorded for the clicks and tooltips of the next frame;
// and the search row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/voice_notes.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/chat_font.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/chat_window_draw.h"
#include "client/windows/chat/chat_window_texts.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/chat/window_helpers.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/windows/options/emoji_text.h"

namespace text = chat_window_text;
using namespace chat_window_draw;

namespace {

constexpr std::size_t kLinkNameLimit = 69;
constexpr int kSearchLimit = 32;
// An idle line stays fully visible for this long after it arrived, then fades out over kFadeMs.
constexpr std::uint32_t kFullMs = 5000;
constexpr std::uint32_t kFadeMs = 1000;
constexpr int kTranslateIconSide = 14;
constexpr int kTranslatedRoom = 18;

// Only the low byte of the kind counts, here and in hidden_while_idle. Colours are written as
// 0xAARRGGBB, and kinds not listed share the last one.
std::uint32_t line_colour(int kind) {
  switch (kind & 0xFF) {
    case 0: return 0xFFF5F5F5;
    case 1:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return 0xFF5FD25F;
    case 2:
    case 21: return 0xFF8282FF;
    case 3: return 0xFFE67350;
    case 4: return 0xFF46DEFA;
    case 5: return 0xFFFF9128;
    case 20: return 0xFFFFD296;
    default: return 0xFF96FF96;
  }
}

// Kinds that disappear at once when the window is not active. The others, such as 5 and 20, stay
// until their fade ends.
bool hidden_while_idle(int kind) {
  switch (kind & 0xFF) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 21: return true;
    default: return false;
  }
}

// Changes only A to Z and leaves the bytes of UTF-8 sequences alone, so a search ignores case for
// plain letters but treats "É" and "é" as different.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void draw_in(const ChatLineFont& f, int x, int y, std::string_view s, std::uint32_t colour) {
  if (s.empty()) return;
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.effect = 3;
  style.size = f.size;
  const std::string copy(s);
  qm::shared::text::draw_text(f.font, x, y, copy.c_str(), &style);
}


}  // namespace

// The scan runs over the name index when the game keeps one.
int parse_item_link(const CGame& game, std::string_view line, int& length) {
  // Set first, so each failure below returns -1 with a length of 0.
  length = 0;
  if (line.empty() || line[0] != '[') return -1;
  const std::size_t close = line.find(']', 1);
  if (close == std::string_view::npos) return -1;
  const std::string_view name = line.substr(1, close - 1);
  if (name.empty() || name.size() > kLinkNameLimit) return -1;
  const int id = game.find_item_id_named(name);
  if (id < 1) return -1;
  // The length counts both brackets, so the caller can step over the whole token: "[Iron Sword]"
  // has a name of 10 and a length of 12.
  length = static_cast<int>(name.size()) + 2;
  return id;
}

// Filters the active tab into a list, clamps the scroll to it, then draws rows from the bottom up.
// While drawing it refills the hit lists, so these hold just the rows drawn in the latest frame.
void DialogBox_ChatHistory::draw_lines(int x0, int y0, bool is_active) {
  name_hits.clear();
  item_hits.clear();
  voice_hits.clear();
  original_hits.clear();
  top_line_y = -1;
  now_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());

  const ChatManager& chat = ChatManager::instance();
  const int tab = chat.active_tab;
  const bool searching = search_open && !search_text.empty();
  const std::string needle = searching ? lower_ascii(search_text) : std::string();
  std::vector<const CMsg*> kept;
  kept.reserve(static_cast<std::size_t>(chat.line_count(tab)));
  for (int i = 0; i < chat.line_count(tab); ++i) {
    const CMsg* m = chat.line(tab, i);
    if (m == nullptr) continue;
    // Filtering comes before the rows are laid out, so hidden kinds and search misses leave no
    // gaps.
    if (!is_active && hidden_while_idle(m->value)) continue;
    if (searching && lower_ascii(m->text).find(needle) == std::string::npos) continue;
    kept.push_back(m);
  }
  match_count = static_cast<std::int32_t>(kept.size());
  // Clamped after filtering because a search can shrink the list below the old position. With 30
  // matches and 10 visible rows the range is 0 to 20; with fewer matches than rows it is 0.
  scroll = static_cast<std::int16_t>(std::max(0, std::min<int>(scroll, std::max(0, match_count - visible_rows))));

  const ChatLineFont stamp_font = chat_line_font(text::kTimeWidth);
  // The time column gets its width from one fixed text, so messages start at the same x whatever
  // their own stamp measures, or when they have none.
  const int tw = text_width_in(stamp_font.font, text::kTimeWidth, stamp_font.size) + 5;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();

  for (int row = 0; row < visible_rows; ++row) {
    const int k = row + scroll;
    if (k >= match_count) break;
    const CMsg& m = *kept[static_cast<std::size_t>(k)];
    // Row 0 is the bottom one and holds the newest line when scroll is 0. With a height of 200 and
    // lines of 16, the rows start at y0 + 184, then y0 + 168.
    const int ry = y0 + lines_rect.h - (row + 1) * line_height;
    float opacity = 1.0f;
    if (!is_active) {
      // A line without an arrival time has no age to fade by, so it shows only while the window is
      // active.
      if (m.arrival_ms == 0) continue;
      const std::uint32_t age = now_ms - m.arrival_ms;
      // An age of 5500 ms gives 1 - 500/1000 = 0.5; from 6000 ms the opacity is 0 or less and the
      // row is skipped, leaving its place blank.
      if (age > kFullMs) opacity = 1.0f - static_cast<float>(age - kFullMs) / static_cast<float>(kFadeMs);
      if (opacity <= 0.0f) continue;
    }
    top_line_y = top_line_y < 0 ? ry : std::min(top_line_y, ry);
    // Lives until the end of this pass of the loop, so it covers the voice row and the early
    // continue as well.
    const ScopedDrawAlpha faded_row(opacity);

    const ChatLineFont f = chat_line_font(m.text);
    const std::uint32_t colour = line_colour(m.value);
    // Lines that begin with a space and lines without a known time get no stamp. 605 minutes are
    // split into 10 and 5.
    if (tw > 0 && !m.text.empty() && m.text[0] != ' ' && m.clock_minutes >= 0) {
      char stamp[16];
      std::snprintf(stamp, sizeof stamp, text::kTimeStamp, m.clock_minutes / 60, m.clock_minutes % 60);
      draw_in(f, x0 + 9, ry + 1, stamp, 0xFF6C787F);
    }
    const int tx = x0 + 9 + tw;
    const int right_edge = x0 + lines_rect.w - 16;
    if (m.voice_note_id >= 0) {
      draw_voice_row(m, tx, ry, right_edge, colour);
      continue;
    }
    // A translated line ends 18 pixels earlier, which is the 4 pixel gap plus the 14 pixel icon
    // drawn after the text.
    const int limit = right_edge - (m.translated ? kTranslatedRoom : 0);
    const std::string_view line = m.text;
    const int sender = sender_name_length(line);
    std::size_t at = 0;
    int pen = tx;
    const char* rank = guild_rank_name(m.value);
    // With a guild rank the line's start is drawn in pieces, so "Ana: hi" becomes "Ana (rank):
    // hi". The scan then resumes one past the name, because the colon has already been drawn.
    if (rank != nullptr && sender >= 1 && sender <= 95) {
      const std::string_view name = line.substr(0, static_cast<std::size_t>(sender));
      draw_in(f, pen, ry + 1, name, colour);
      pen += text_width_in(f.font, name, f.size);
      const std::string suffix = std::string(" (") + rank + ")";
      draw_in(f, pen, ry + 1, suffix, colour);
      pen += text_width_in(f.font, suffix, f.size);
      draw_in(f, pen, ry + 1, ":", colour);
      pen += text_width_in(f.font, ":", f.size);
      at = static_cast<std::size_t>(sender) + 1;
    }
    while (at < line.size()) {
      // Without a game no item can be looked up, so brackets are drawn as plain text.
      if (line[at] == '[' && game != nullptr) {
        int token = 0;
        const int item_id = parse_item_link(*game, line.substr(at), token);
        if (item_id >= 1) {
          const ChatLineAttachment* attachment = nullptr;
          for (const ChatLineAttachment& a : m.attachments) {
            // Links are matched to attachments by item id, not by position, and the first match is
            // taken. A link without one still shows its name and gets a hit, but with no
            // attachment data.
            if (a.item_id == item_id) {
              attachment = &a;
              break;
            }
          }
          const CItem* definition = game->get_item_config(item_id);
          // Stays in place when the item has no definition. With a definition the name comes from
          // the game's data, not from the text typed between the brackets.
          std::string name = text::kUnknownItem;
          std::uint32_t name_colour = 0xFF5AD2F0;
          if (attachment != nullptr && definition != nullptr) {
            const ItemNameText& described = ItemTextBuilder::instance().describe_attributes(
                static_cast<std::int16_t>(item_id), ItemAttributes::from_attachment(*attachment));
            name = described.text;
            if (described.epic) {
              name_colour = 0xFFB65FEE;
            } else if (described.highlighted) {
              name_colour = 0xFF3BB9FF;
            }
          } else if (definition != nullptr) {
            name = definition->name;
          }
          const int nw = text_width_in(f.font, name, f.size);
          // A link is never shortened: if it does not fit, the line ends here and no hit is
          // recorded for it.
          if (pen + nw > limit) break;
          draw_in(f, pen, ry + 1, name, name_colour);
          ItemHit hit;
          hit.rect = {static_cast<std::int16_t>(pen), static_cast<std::int16_t>(ry), static_cast<std::int16_t>(nw),
                      static_cast<std::int16_t>(line_height), 0};
          hit.item_id = item_id;
          if (attachment != nullptr) hit.attachment = *attachment;
          item_hits.push_back(std::move(hit));
          pen += nw;
          at += static_cast<std::size_t>(token);
          continue;
        }
      }
      std::size_t end = line.find('[', at + 1);
      if (end == std::string_view::npos) end = line.size();
      // A bracket that opens no item link is drawn alone, so the scan goes on right behind it. In
      // "[[Iron Sword]" the first bracket is plain text and the second can still start a link.
      if (line[at] == '[') end = at + 1;
      const std::string piece(line.substr(at, end - at));
      const int pw = qm::options::measure_text_with_emoji(f.font, piece, f.size, line_height + 2);
      if (pen + pw > limit) {
        // The last piece is cut to the room that is left, and whatever follows it in the line is
        // not drawn.
        const std::string cut = ellipsize_text(piece, f.font, f.size, limit - pen);
        if (!cut.empty()) {
          draw_in(f, pen, ry + 1, cut, colour);
          pen += text_width_in(f.font, cut, f.size);
        }
        break;
      }
      qm::shared::text::TextStyle style;
      style.color = rgba(colour);
      style.effect = 3;
      style.size = f.size;
      qm::options::draw_text_with_emoji(f.font, pen, ry + 1, piece, style, nullptr, line_height + 2);
      pen += pw;
      at = end;
    }
    if (!m.original_text.empty()) {
      if (m.translated && r != nullptr) {
        int iw = 0;
        int ih = 0;
        if (r->get_image_size(text::kTranslateImage, &iw, &ih) && iw > 0 && ih > 0) {
          draw_ui_image(r, {text::kTranslateImage, iw, ih}, pen + 4, ry + (line_height - kTranslateIconSide) / 2,
                        kTranslateIconSide, kTranslateIconSide, 235.0f / 255.0f);
        }
      }
      // Recorded whenever an original text exists, even without the icon. The area runs from the
      // message start to the right edge, so it can overlap the name and item areas of the same
      // row.
      original_hits.push_back({{static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ry),
                                static_cast<std::int16_t>(right_edge - tx), static_cast<std::int16_t>(line_height), 0},
                               m.original_text,
                               m.original_language});
    }
    if (sender >= 1 && sender <= 95) {
      const std::string name(line.substr(0, static_cast<std::size_t>(sender)));
      // Only the name itself is covered, not the rank or the colon. Names longer than 95 bytes get
      // no entry.
      name_hits.push_back({{static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ry),
                            static_cast<std::int16_t>(text_width_in(f.font, name, f.size)), static_cast<std::int16_t>(line_height), 0},
                           name});
    }
  }
}

// Draws sender, play button, bars and length for a voice note. When the note is no longer found,
// the button and bars still appear in grey, without sender or length.
void DialogBox_ChatHistory::draw_voice_row(const CMsg& m, int tx, int ry, int right_edge, std::uint32_t line_col) {
  const VoiceNotes::Note* note = VoiceNotes::instance().find(m.voice_note_id);
  const std::uint32_t c = note != nullptr && !note->played ? 0xF08CDC78 : 0xC8787878;
  const int start = tx;
  const int cy = ry + line_height / 2;
  if (note != nullptr) {
    const std::string sender = note->sender + ":";
    const ChatLineFont f = chat_line_font(sender);
    draw_in(f, tx, ry + 1, sender, line_col);
    tx += text_width_in(f.font, sender, f.size) + 6;
  }
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r != nullptr) {
    const auto disc = rgba(c);
    for (int dy = -6; dy <= 6; ++dy) {
      // Half the width of the disc at this height, for a radius of 6: 6 at dy 0, 4 at dy 4 (the
      // root of 20 is about 4.47), and 0 at the top and bottom.
      const int half = static_cast<int>(std::floor(std::sqrt(static_cast<double>(36 - dy * dy))));
      r->draw_line(tx + 6 - half, cy + dy, tx + 6 + half, cy + dy, &disc, false);
    }
    const auto mark = rgba(0xFF141414);
    // Columns reaching 3, 2 and 1 pixels above and below the centre form a triangle pointing
    // right; i / 2 makes each column be drawn twice.
    for (int i = 0; i < 6; ++i) {
      const int lx = tx + 4 + i / 2;
      r->draw_line(lx, cy - 3 + i / 2, lx, cy + 3 - i / 2, &mark, false);
    }
    const float progress = VoiceNotes::instance().playback_progress(m.voice_note_id);
    // The bars are not taken from the sound: they come from a generator seeded with the note's id,
    // so a note keeps the same pattern in each frame.
    std::uint32_t seed = static_cast<std::uint32_t>(m.voice_note_id) * 0x9E3779B1u;
    for (int i = 0; i < 22; ++i) {
      const int bx = tx + 17 + 4 * i;
      // Leaves room for the length at the right edge; a narrow window gets fewer bars.
      if (bx > right_edge - 24) break;
      seed = seed * 1103515245u + 12345u;
      // Gives 2 to 7, so with the doubling below a bar is 4 to 14 pixels tall.
      const int hh = static_cast<int>((seed / 65536u) % 6u) + 2;
      // Only the note that plays reports progress.
      const bool lit = progress > static_cast<float>(i) / 22.0f;
      const auto bar = rgba(lit ? 0xFF8CDC78 : c);
      r->fill_rect(bx, cy - hh, 2, 2 * hh, &bar);
    }
  }
  if (note != nullptr) {
    // A frame counts as 20 ms and the sum is rounded up to whole seconds: 50 frames show 1, 51
    // frames show 2.
    const std::string seconds = std::to_string((note->frames * 20 + 999) / 1000) + "\"";
    draw_default(std::min(right_edge - 20, tx + 109), ry + 1, seconds, c, 0, 0);
  }
  // Uses the x from before the sender was drawn, so a click on the name counts too. The entry is
  // made even when the note was not found.
  voice_hits.push_back({{static_cast<std::int16_t>(start), static_cast<std::int16_t>(ry),
                         static_cast<std::int16_t>(right_edge - start), static_cast<std::int16_t>(line_height), 0},
                        m.voice_note_id});
}

void DialogBox_ChatHistory::draw_search_row(int sx, int sy) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r != nullptr) {
    const auto fill = rgba(0xC8000000);
    const auto box = rgba(0xFF0F0F0F);
    const auto edge = rgba(0xFF4E585C);
    r->fill_rect(sx, sy, 298, search_row_height, &fill);
    r->fill_rect(sx + 52, sy + 2, 172, search_row_height - 4, &box);
    r->draw_rect(sx + 52, sy + 2, 172, search_row_height - 4, &edge, 1);
  }
  draw_default(sx + 8, sy + 3, text::kSearch, 0xFF5C686F, 10, 0);
  text_input_manager& input = text_input_manager::instance();
  // If the input already edits the search text it is only moved along with the window. A new input
  // starts only when none is active, so text being typed elsewhere keeps the keyboard.
  if (input.active && input.bound_text == &search_text) {
    input.set_position(sx + 56, sy + 3);
  } else if (!input.active) {
    input.start_input(sx + 56, sy + 3, kSearchLimit, search_text);
  }
  // Counted over the whole active tab without the idle filter, so it can be higher than
  // match_count while the window is not active. An empty search shows 0.
  int count = 0;
  if (!search_text.empty()) {
    const ChatManager& chat = ChatManager::instance();
    const std::string needle = lower_ascii(search_text);
    for (int i = 0; i < chat.line_count(chat.active_tab); ++i) {
      const CMsg* m = chat.line(chat.active_tab, i);
      if (m != nullptr && lower_ascii(m->text).find(needle) != std::string::npos) ++count;
    }
  }
  char found[40];
  std::snprintf(found, sizeof found, text::kFound, count);
  qm::shared::text::TextStyle style;
  style.color = rgba(0xFF5C686F);
  style.size = 9;
  qm::shared::text::draw_text_in_rect(0, sx, sy + 3, 292, search_row_height - 4, found, &style, 2);
}
