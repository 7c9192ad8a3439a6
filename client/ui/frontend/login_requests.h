// The login server's requests, each built whole: fixed size, zero-filled,
// integers little-endian, texts NUL-terminated and cut to their field.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm::client::frontend {

// The id takes the first four bytes of a message, low byte first: kMsgLogin goes out as 01 42 C9
// 0F.
inline constexpr std::uint32_t kMsgLogin = 0x0FC94201;
inline constexpr std::uint32_t kMsgCreateAccount = 0x0FC94202;
inline constexpr std::uint32_t kMsgCreateCharacter = 0x0FC94204;
inline constexpr std::uint32_t kMsgEnterGame = 0x0FC94205;
inline constexpr std::uint32_t kMsgDeleteCharacter = 0x0FC94207;
inline constexpr std::uint32_t kMsgChangePassword = 0x0FC94210;
// The enter types go into bytes 4 and 5 of the enter request, so kEnterTypeNormal is sent as 1C
// 0F.
inline constexpr std::uint16_t kEnterTypeNormal = 0x0F1C;
inline constexpr std::uint16_t kEnterTypeForced = 0x0F1D;
// Carried by the login and enter requests only, after the world name; the other four messages have
// no such field.
inline constexpr std::uint32_t kClientProtocolWord = 0x00090000;

using LoginRequest = std::array<std::uint8_t, 64>;
using CreateAccountRequest = std::array<std::uint8_t, 79>;
using EnterRequest = std::array<std::uint8_t, 90>;
using DeleteRequest = std::array<std::uint8_t, 69>;
using CreateCharacterRequest = std::array<std::uint8_t, 81>;
using ChangePasswordRequest = std::array<std::uint8_t, 50>;

// Account and password keep at most 10 characters and the world 29; longer input is cut without
// notice.
LoginRequest build_login_request(std::string_view account, std::string_view password,
                                 std::string_view world);

// The e-mail field is 51 bytes, so 50 characters survive.
CreateAccountRequest build_create_account_request(std::string_view account,
                                                  std::string_view password,
                                                  std::string_view email);

// Holds views, not copies: the strings behind them must live until build_enter_request returns.
// The finished request has its own bytes.
struct EnterFields {
  std::string_view character_name;
  std::string_view map_name;
  std::string_view account;
  std::string_view password;
  // Sent as its 32-bit pattern, so a negative level is not rejected: -1 becomes four FF bytes.
  std::int32_t level = 0;
  std::string_view world;
};
// `type` is kEnterTypeNormal or kEnterTypeForced.
EnterRequest build_enter_request(std::uint16_t type, const EnterFields& fields);

// `slot` is 1-based.
DeleteRequest build_delete_request(std::uint16_t slot, std::string_view character_name,
                                   std::string_view account, std::string_view password,
                                   std::string_view world);

// Gender, skin colour, hair style, hair colour, underwear, then six stats.
using NewCharacterChoices = std::array<std::uint8_t, 11>;
// The choices are copied unchanged, without a range check on any of them.
CreateCharacterRequest build_create_character_request(std::string_view name,
                                                      std::string_view account,
                                                      std::string_view password,
                                                      std::string_view world,
                                                      const NewCharacterChoices& choices);

// The new password and its confirmation are both sent as given; the builder does not compare them.
ChangePasswordRequest build_change_password_request(std::string_view account,
                                                    std::string_view current_password,
                                                    std::string_view new_password,
                                                    std::string_view confirmation);

}  // namespace qm::client::frontend
