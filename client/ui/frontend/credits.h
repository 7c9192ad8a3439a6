// The credits rolled by the quit screen: a signed "data/credits.txt" when it
// checks out, else the built-in list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::client::frontend {

inline constexpr char kCreditsFile[] = "data/credits.txt";
// Larger files are refused unread; a credits text is a few kilobytes.
inline constexpr std::size_t kMaxCreditsBytes = 4u * 1024u * 1024u;

// The key whoever signs the credits file uses, unless the settings give one.
inline constexpr std::size_t kCreditsSigningKeyLength = 52;
extern const char kBuiltInCreditsSigningKey[kCreditsSigningKeyLength + 1];

// The settings' key when it is usable, else the built-in one.
std::string credits_signing_key();

// Checks `text` (the whole file) against `key` and answers its lines; empty
// (with a warning logged) when the signature line is missing or wrong.
std::vector<std::string> read_signed_credits(std::string_view text, std::string_view key);

// Reads and checks the credits file; empty when it cannot be used.
std::vector<std::string> load_credits();

const std::vector<std::string>& default_credits();

// What a line shows and whether it is a heading ("##", one space skipped).
struct CreditLine {
  std::string_view text;
  bool heading = false;
};
CreditLine classify_credit_line(std::string_view line);

inline constexpr int kHeadingLineHeight = 44;
inline constexpr int kPlainLineHeight = 28;

}  // namespace qm::client::frontend
