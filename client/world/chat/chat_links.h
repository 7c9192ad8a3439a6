// Bracketed item names in a received chat line become coloured item names:
// the item's described name when the line carries a link of that item, the
// name as typed otherwise. Anything else is copied unchanged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/chat/chat_messages.h"

// The first item id (1..6999) whose definition has exactly this name, or 0.
using ItemNameLookup = std::function<int(std::string_view name)>;
// The colour byte and the described name of a linked item.
using LinkedItemText = std::function<std::string(int item_id, const ChatLineAttachment& slot)>;

inline constexpr char kChatColourItem = 3;
inline constexpr char kChatColourEnd = 4;
inline constexpr char kChatColourSpecial = 5;
inline constexpr char kChatColourEpic = 6;

std::string resolve_item_links(std::string_view text, const std::vector<ChatLineAttachment>& links,
                               const ItemNameLookup& lookup, const LinkedItemText& describe);
