// The notice a game master puts in front of the player (a name, a text and a
// flag) until the card that shows it lands.
#pragma once

#include <string>
#include <utility>

struct ModerationNoticeDisplay {
  bool shown = false;
  std::string name;
  std::string text;
  bool flag = false;

  void show(std::string notice_name, std::string notice_text, bool notice_flag) {
    name = std::move(notice_name);
    text = std::move(notice_text);
    flag = notice_flag;
    shown = true;
  }
};
