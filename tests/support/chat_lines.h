// A chat tab's lines as tests read them: copies, newest first.
#pragma once

#include <string>
#include <vector>

#include "client/windows/chat/chat_manager.h"

namespace qm::test {

inline std::vector<CMsg> chat_lines(int tab = ChatManager::kAllTab) {
  std::vector<CMsg> lines;
  const ChatManager& chat = ChatManager::instance();
  for (int i = 0; i < chat.line_count(tab); ++i) lines.push_back(*chat.line(tab, i));
  return lines;
}

inline std::vector<std::string> chat_texts(int tab = ChatManager::kAllTab) {
  std::vector<std::string> texts;
  for (const CMsg& line : chat_lines(tab)) texts.push_back(line.text);
  return texts;
}

// The tab besides "All" that holds the newest line of "All", or -1.
inline int tab_of_newest_line() {
  const ChatManager& chat = ChatManager::instance();
  const CMsg* newest = chat.line(ChatManager::kAllTab, 0);
  if (newest == nullptr) return -1;
  return chat_tab_for_type(newest->value);
}

}  // namespace qm::test
