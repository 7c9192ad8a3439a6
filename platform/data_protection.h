// Secrets kept on disk for the current user only: sealed with a random key
// that lives in a file only this user can read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Seals `plain` with the user's key (made on first use); nonce and tag travel
// inside the result. Empty when the key cannot be read or made.
std::vector<std::uint8_t> protect(std::span<const std::uint8_t> plain);

// Opens what `protect` made for this user; nothing when the bytes were made
// with another key, were altered, or the key cannot be read.
std::optional<std::vector<std::uint8_t>> unprotect(std::span<const std::uint8_t> sealed);

// Where the user's key file lives: the XDG config folder (XDG_CONFIG_HOME when
// absolute, else HOME/.config); empty when neither is known.
std::string data_protection_key_path();

}  // namespace platform
