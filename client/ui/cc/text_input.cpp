/*
 * Edits a UTF-8 byte string and moves a caret and an anchor through it as byte indices. An anchor
 * of -1 means no selection; otherwise the selected bytes lie between anchor and caret. Screens can
 * replace the text through text(), so methods that rely on the stored indices run clamp() first,
 * while caret_to_end() and select_all() overwrite both. Typed and pasted input both delete the
 * selection, check the byte limit and end in insert_bytes(). Edits and moves restart the blink
 * from now_ms_, so set_now() has to come before them.
 */
#include "client/ui/cc/text_input.h"

#include <algorithm>

namespace cc {
namespace {

// Continuation bytes have the bit pattern 10xxxxxx, so the top two bits tell them from ASCII and
// lead bytes.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes a lead byte announces; 0 for a continuation or invalid byte.
std::size_t sequence_length(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x80) return 1;
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 0;
  if (b >= 0xC0) return 2;
  return 0;
}

// Does no range check: insert_char() has already refused surrogates and values above 0x10FFFF. For
// example 0xE9 takes the two-byte branch and becomes C3 A9.
std::string encode_utf8(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The longest prefix of s within `room` bytes that ends on a whole
// character: a sequence the cut (or the end of s) would split is left out.
std::size_t cut_at_character(std::string_view s, std::size_t room) {
  const std::size_t cut = std::min(room, s.size());
  if (cut == 0) return 0;
  // Walks back at most three bytes from the last kept byte to the lead of its sequence. For the
  // bytes 61 E2 82 AC and room 3, lead stops at 1; E2 announces 3 bytes but only 2 fit, so the
  // result is 1.
  std::size_t lead = cut - 1;
  while (lead > 0 && cut - lead < 4 && is_continuation(s[lead])) --lead;
  const std::size_t len = sequence_length(s[lead]);
  if (len > 1 && len > cut - lead) return lead;
  return cut;
}

}  // namespace

// Const, with caret_ and anchor_ mutable, so the getters can repair stale indices too. A caret out
// of range goes to the end and drops the selection; a bad anchor drops only the selection.
void text_input::clamp() const {
  const int size = static_cast<int>(text_.size());
  if (caret_ < 0 || caret_ > size) {
    caret_ = size;
    anchor_ = -1;
  }
  if (anchor_ < -1 || anchor_ > size) anchor_ = -1;
}

int text_input::caret() const {
  clamp();
  return caret_;
}

bool text_input::has_selection() const {
  clamp();
  return anchor_ != -1 && anchor_ != caret_;
}

int text_input::selection_start() const {
  clamp();
  return anchor_ == -1 ? caret_ : std::min(caret_, anchor_);
}

int text_input::selection_end() const {
  clamp();
  return anchor_ == -1 ? caret_ : std::max(caret_, anchor_);
}

std::string text_input::display_text() const {
  // One mask character per byte keeps caret and selection indices valid in the masked string as
  // well.
  return password_ ? std::string(text_.size(), '*') : text_;
}

std::string text_input::selected_text() const {
  if (!has_selection()) return {};
  const int start = selection_start();
  return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(selection_end() - start));
}

void text_input::delete_selection() {
  if (!has_selection()) return;
  // Read before the erase: once the text is shorter, the clamp() inside selection_start() could
  // move the caret.
  const int start = selection_start();
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selection_end() - start));
  caret_ = start;
  anchor_ = -1;
  restart_blink();
}

// Needs a clamped caret, since std::string::insert throws when the position is past the end.
void text_input::insert_bytes(std::string_view bytes) {
  text_.insert(static_cast<std::size_t>(caret_), bytes);
  caret_ += static_cast<int>(bytes.size());
}

void text_input::insert_char(std::uint32_t c) {
  // Surrogates and values past Unicode would leave bytes no decoder accepts.
  if (c < 32 || c == 127 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  // An empty set allows all characters. A filled one is searched byte by byte, so code points from
  // 128 up are refused outright.
  if (!allowed_chars_.empty() &&
      (c >= 128 || allowed_chars_.find(static_cast<char>(c)) == std::string::npos)) {
    return;
  }
  clamp();
  // Comes before the limit check so that the bytes it frees count as room.
  delete_selection();
  const std::string bytes = encode_utf8(c);
  // The limit counts bytes: with a limit of 4 and "abc" in place, a two-byte character would make
  // 5 and is refused.
  if (max_length_ > 0 &&
      static_cast<std::size_t>(max_length_) < text_.size() + bytes.size()) {
    return;
  }
  insert_bytes(bytes);
  restart_blink();
}

void text_input::insert_text(std::string_view s) {
  clamp();
  delete_selection();
  if (max_length_ <= 0) {
    // Even without a limit the cut matters: it drops a sequence left incomplete at the end of s.
    insert_bytes(s.substr(0, cut_at_character(s, s.size())));
  } else {
    // Signed, because a screen may have assigned text longer than the limit; the room is then
    // negative instead of wrapping to a huge value.
    const long room = static_cast<long>(max_length_) - static_cast<long>(text_.size());
    if (room <= 0) return;
    insert_bytes(s.substr(0, cut_at_character(s, static_cast<std::size_t>(room))));
  }
  restart_blink();
}

void text_input::backspace() {
  clamp();
  if (has_selection()) {
    delete_selection();
    return;
  }
  anchor_ = -1;
  if (caret_ == 0) return;
  const auto at = [this](int i) { return text_[static_cast<std::size_t>(i)]; };
  // Stays -1 unless a whole token is found, which selects the single-character path below.
  int from = -1;
  // With the caret at the end of "hi [item]" the scan finds '[' at 3 and six bytes go. An earlier
  // ']' ends the scan, so a lone bracket is deleted like any other character.
  if (at(caret_ - 1) == ']') {
    for (int i = caret_ - 2; i >= 0; --i) {
      if (at(i) == '[') {
        from = i;
        break;
      }
      if (at(i) == ']') break;
    }
  } else if (at(caret_ - 1) == ':') {
    int i = caret_ - 2;
    while (i >= 0 && is_token_char(at(i))) --i;
    // The last condition demands at least one token character between the colons: ":ok:" goes
    // whole, while "::" loses only its last colon.
    if (i >= 0 && at(i) == ':' && i <= caret_ - 3) from = i;
  }
  if (from < 0) {
    from = caret_ - 1;
    while (from > 0 && is_continuation(at(from))) --from;
  }
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(caret_ - from));
  caret_ = from;
  restart_blink();
}

void text_input::delete_forward() {
  clamp();
  if (has_selection()) {
    delete_selection();
    return;
  }
  anchor_ = -1;
  const int size = static_cast<int>(text_.size());
  if (caret_ >= size) return;
  int to = caret_ + 1;
  while (to < size && is_continuation(text_[static_cast<std::size_t>(to)])) ++to;
  text_.erase(static_cast<std::size_t>(caret_), static_cast<std::size_t>(to - caret_));
  restart_blink();
}

void text_input::caret_to_end() {
  caret_ = static_cast<int>(text_.size());
  anchor_ = -1;
  restart_blink();
}

void text_input::caret_home(bool shift) {
  clamp();
  if (shift) {
    // An existing anchor is kept, so repeated Shift moves extend the same selection.
    if (anchor_ == -1) anchor_ = caret_;
  } else {
    anchor_ = -1;
  }
  caret_ = 0;
  restart_blink();
}

void text_input::caret_end(bool shift) {
  clamp();
  if (shift) {
    if (anchor_ == -1) anchor_ = caret_;
  } else {
    anchor_ = -1;
  }
  caret_ = static_cast<int>(text_.size());
  restart_blink();
}

void text_input::step_left(bool shift) {
  clamp();
  if (!shift && has_selection()) {
    caret_ = selection_start();
    anchor_ = -1;
    restart_blink();
    return;
  }
  if (shift) {
    if (anchor_ == -1) anchor_ = caret_;
  } else {
    anchor_ = -1;
  }
  if (caret_ > 0) {
    --caret_;
    while (caret_ > 0 && is_continuation(text_[static_cast<std::size_t>(caret_)])) --caret_;
  }
  restart_blink();
}

void text_input::step_right(bool shift) {
  clamp();
  if (!shift && has_selection()) {
    caret_ = selection_end();
    anchor_ = -1;
    restart_blink();
    return;
  }
  if (shift) {
    if (anchor_ == -1) anchor_ = caret_;
  } else {
    anchor_ = -1;
  }
  const int size = static_cast<int>(text_.size());
  if (caret_ < size) {
    ++caret_;
    while (caret_ < size && is_continuation(text_[static_cast<std::size_t>(caret_)])) ++caret_;
  }
  restart_blink();
}

// On empty text both indices become 0, which has_selection() reports as no selection.
void text_input::select_all() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  restart_blink();
}

}  // namespace cc
