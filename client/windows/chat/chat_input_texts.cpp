/*
 * Holds the shared chat input texts, built empty on first use and handed out by reference.
 */
#include "client/windows/chat/chat_input_texts.h"

std::array<std::string, 3>& chat_input_texts() {
  static std::array<std::string, 3> texts;
  return texts;
}
