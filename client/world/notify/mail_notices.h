// The mailbox's replies, which come with their own message id.
#pragma once

#include <cstddef>

#include "client/world/notify/notify_families.h"

namespace mail_notices {

inline constexpr std::size_t kListHeader = 10;

// How many whole entries of the list a reply of `length` bytes holds, at most
// `announced`; a reply shorter than its header holds none.
std::size_t whole_list_entries(std::size_t announced, std::size_t length);

}  // namespace mail_notices
