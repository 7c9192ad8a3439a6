/*
 * Rewrites bracketed item names in one pass from left to right. The name between a '[' and the
 * next ']' goes to the caller's lookup, and a hit replaces the whole span, brackets included.
 */
#include "client/world/chat/chat_links.h"

#include <algorithm>

namespace {

// Bytes from '[' to ']' for a name of 1 to 68 bytes.
constexpr std::size_t kMinSpan = 2;
// A span counts the '[' but not the ']', so it is the name's length plus one.
constexpr std::size_t kMaxSpan = 69;

}  // namespace

std::string resolve_item_links(std::string_view text, const std::vector<ChatLineAttachment>& links,
                               const ItemNameLookup& lookup, const LinkedItemText& describe) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '[') {
      out.push_back(c);
      ++i;
      continue;
    }
    const std::size_t close = text.find(']', i + 1);
    const std::size_t span = close == std::string_view::npos ? 0 : close - i;
    const std::string_view name =
        span >= kMinSpan && span <= kMaxSpan ? text.substr(i + 1, span - 1) : std::string_view();
    const int id = name.empty() ? 0 : lookup(name);
    // Only the '[' is copied and the scan resumes right behind it, so in "[[Sword]" the second
    // bracket still gets its own try.
    if (id == 0) {
      out.push_back(c);
      ++i;
      continue;
    }
    const auto slot = std::find_if(links.begin(), links.end(),
                                   [id](const ChatLineAttachment& s) { return s.item_id == id; });
    // The described text brings its own colour byte; the end byte is added below for both cases.
    if (slot != links.end()) {
      out.append(describe(id, *slot));
    } else {
      out.push_back(kChatColourItem);
      out.append(name);
    }
    out.push_back(kChatColourEnd);
    i = close + 1;
  }
  return out;
}
