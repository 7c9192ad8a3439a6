// The status lines waiting for the chat, taken as the main thread takes them.
#pragma once

#include <string>
#include <vector>

#include "client/translation/chat_translator.h"

namespace qm::test {

inline std::vector<std::string> translator_status_lines() {
  std::vector<std::string> lines;
  chat_translator::pump_results([&lines](const std::string& text) { lines.push_back(text); });
  return lines;
}

}  // namespace qm::test
