// The two text checks the servers' request readers borrow from the front
// end's form file, which also builds the form's controls (sound, widgets,
// input) that a fuzz target cannot link. Kept to the form's rules.
#include <string_view>

#include "client/ui/frontend/front_end_form.h"

namespace qm::client::frontend {

bool is_letters_and_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool is_plausible_email(std::string_view text) {
  return text.size() > 6 && text.find('@') != std::string_view::npos &&
         text.find('.') != std::string_view::npos;
}

}  // namespace qm::client::frontend
