// What the result card says for a message code, and where it leads after.
#pragma once

#include <cstdint>

namespace qm::client::frontend {

// Absent lines are null.
struct LoginResultText {
  const char* title = nullptr;
  const char* line1 = nullptr;
  const char* line2 = nullptr;
  const char* line3 = nullptr;
};

LoginResultText login_result_text(char message_code, bool has_block_date);

// The mode the card switches to for its pair (follow-up code, message code).
std::uint8_t proceed_mode(char next_mode_code, char message_code);

// The codes whose card title shows in the error colour.
bool is_error_code(char message_code);

}  // namespace qm::client::frontend
