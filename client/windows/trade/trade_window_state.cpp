// The mailbox's server data.
#include <cstring>
#include <memory>
#include <utility>

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/trade/hand_over_windows.h"
#include "client/world/player/player_record.h"

void DialogBox_Mail::take_list(const std::uint8_t* entries, std::size_t count) {
  // A null pointer empties the list whatever the count says. The old list is replaced whole, and
  // each new entry starts as unread.
  mails.assign(entries != nullptr ? count : 0, MailEntry{});
  for (std::size_t i = 0; i < mails.size(); ++i) {
    // Record i starts at i * 84, so record 2 is read from byte 168.
    std::memcpy(mails[i].record.data(), entries + i * kEntryBytes, kEntryBytes);
  }
}

// A new answer overwrites the last one of its sort, while received counts the answers of all four
// sorts together.
void DialogBox_Mail::answer_first(std::uint8_t code) {
  answers.first = code;
  ++answers.received;
}

void DialogBox_Mail::answer_second(std::vector<std::uint8_t> message) {
  answers.second = std::move(message);
  ++answers.received;
}

void DialogBox_Mail::answer_third(std::uint8_t code, std::uint32_t value) {
  answers.third_code = code;
  answers.third_value = value;
  ++answers.received;
}

void DialogBox_Mail::answer_fourth(std::uint8_t code, std::uint8_t detail, std::uint32_t value) {
  answers.fourth_code = code;
  answers.fourth_detail = detail;
  answers.fourth_value = value;
  ++answers.received;
}

// Replaces the earlier bytes whole and does not count as an answer.
void DialogBox_Mail::take_data(std::vector<std::uint8_t> bytes) { data = std::move(bytes); }
