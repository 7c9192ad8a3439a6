// The short notices printed over the world: system answers, warnings, pickups.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/core/game_link.h"

struct EventLine {
  std::string text;
  std::uint8_t code = 0;
  std::uint32_t time_ms = 0;
};

class EventMessageLog : public GameLink {
 public:
  static constexpr int kLinesPerList = 6;
  using List = std::array<EventLine, kLinesPerList>;

  static EventMessageLog& instance();

  // Appends to the list its colour code chooses (10, 30-32 and 40-48 the
  // second, the rest the first); without `force` a text equal to the newest
  // line of the first list is dropped, whichever list it would go to. Null is
  // ignored.
  void push(const char* text, std::uint8_t code, bool force);
  // A chat line as received: always shown, names as sent.
  void push_plain(const std::string& text, std::uint8_t code) { push(text.c_str(), code, true); }
  // Every line of both lists whose text equals `from` gets `to`; an empty
  // `from` changes nothing.
  void replace(const std::string& from, const std::string& to);
  void clear();

  // Oldest first; empty lines have empty texts.
  const List& first() const { return lists_[0]; }
  const List& second() const { return lists_[1]; }
  static bool goes_to_second(std::uint8_t code);

 private:
  // Written out, not defaulted: clang 14 (the fuzz build's compiler) crashes
  // constant-evaluating the defaulted one for the function-local instance.
  EventMessageLog() {}
  std::array<List, 2> lists_{};
};
