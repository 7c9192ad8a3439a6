// The input rules of the front-end forms, apart from their controls so that
// the development server's request readers apply the same rules.
#pragma once

#include <string_view>

namespace qm::client::frontend {

// What the account and password boxes let through while typing.
inline constexpr std::string_view kAccountTypingChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*_-.";
// What the e-mail box lets through.
inline constexpr std::string_view kEmailTypingChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@.";
inline constexpr int kNameBoxLength = 11;
inline constexpr int kEmailBoxLength = 49;

// Not empty, and ASCII letters and digits only.
bool is_letters_and_digits(std::string_view text);
// Not empty and without a space.
bool is_usable_password(std::string_view text);
// Longer than 6 bytes with at least one '@' and one '.', anywhere.
bool is_plausible_email(std::string_view text);

}  // namespace qm::client::frontend
