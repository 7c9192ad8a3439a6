#include "client/ui/frontend/form_text_checks.h"

namespace qm::client::frontend {

bool is_letters_and_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool is_usable_password(std::string_view text) {
  return !text.empty() && text.find(' ') == std::string_view::npos;
}

bool is_plausible_email(std::string_view text) {
  return text.size() > 6 && text.find('@') != std::string_view::npos &&
         text.find('.') != std::string_view::npos;
}

}  // namespace qm::client::frontend
