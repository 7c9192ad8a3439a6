// Small text helpers shared by the whole launcher: trimming, UTF-8/UTF-16
// conversion, JSON escaping and the minimal member getters the page protocol
// is read with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::launcher {

// Strips " \t\r\n" from both ends.
std::string trim(std::string_view text);

// UTF-8 <-> UTF-16; invalid sequences become U+FFFD, inner NULs are kept.
std::u16string to_wide(std::string_view utf8);
std::string to_narrow(std::u16string_view utf16);

// The process code page is UTF-8 here; stops at the first NUL.
std::u16string ansi_to_wide(const char* text);

std::string json_escape(std::string_view text);

// These find the first occurrence of the quoted key anywhere in the text, so
// the page must keep member names unique across its whole message.
std::string json_get_string(std::string_view json, std::string_view key);
int32_t json_get_int(std::string_view json, std::string_view key, int32_t fallback);
bool json_get_bool(std::string_view json, std::string_view key, bool fallback);

}  // namespace qm::launcher
