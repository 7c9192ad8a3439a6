/*
 * Builds the six login-server messages as fixed-size byte arrays returned by value. Each builder
 * starts from a zeroed array, puts the message id at offset 0 and then writes its fields at fixed
 * offsets through the put_ helpers. Text starts at offset 6 in all of them; bytes 4 and 5 hold a
 * type or slot in the enter and delete messages and stay zero in the others. Bytes no field covers
 * also go out as zero, so the zero-fill is part of the format.
 */
#include "client/ui/frontend/login_requests.h"

#include <cstddef>

namespace qm::client::frontend {
namespace {

// Shifting the value out byte by byte gives little-endian order on any host. The offset is not
// checked: at + 4 must not exceed N.
template <std::size_t N>
void put_u32(std::array<std::uint8_t, N>& out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
void put_u16(std::array<std::uint8_t, N>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// At most field - 1 characters, so the field always ends in a NUL.
template <std::size_t N>
void put_text(std::array<std::uint8_t, N>& out, std::size_t at, std::size_t field,
              std::string_view text) {
  // An 11-byte field takes 10 characters. The NUL is not written here but left over from the
  // zeroed array, so a field must be written only once. A field of 0 would make field - 1 wrap, so
  // it must be at least 1.
  const std::size_t n = text.size() < field - 1 ? text.size() : field - 1;
  for (std::size_t i = 0; i < n; ++i) out[at + i] = static_cast<std::uint8_t>(text[i]);
}

}  // namespace

LoginRequest build_login_request(std::string_view account, std::string_view password,
                                 std::string_view world) {
  // The braces zero the array; without them the padding and the text ends would hold indeterminate
  // bytes.
  LoginRequest out{};
  put_u32(out, 0, kMsgLogin);
  put_text(out, 6, 11, account);
  put_text(out, 17, 11, password);
  put_text(out, 28, 30, world);
  // The world's 30 bytes end at 58 and this word ends at 62, leaving the last two of the 64 bytes
  // zero.
  put_u32(out, 58, kClientProtocolWord);
  return out;
}

CreateAccountRequest build_create_account_request(std::string_view account,
                                                  std::string_view password,
                                                  std::string_view email) {
  CreateAccountRequest out{};
  put_u32(out, 0, kMsgCreateAccount);
  put_text(out, 6, 11, account);
  put_text(out, 17, 11, password);
  put_text(out, 28, 51, email);
  return out;
}

// The only message with two offsets in the middle that depend on a number: the four texts end at
// 50, the level fills 50 to 53, and the world follows at 54. The last two of the 90 bytes stay
// zero.
EnterRequest build_enter_request(std::uint16_t type, const EnterFields& fields) {
  EnterRequest out{};
  put_u32(out, 0, kMsgEnterGame);
  put_u16(out, 4, type);
  put_text(out, 6, 11, fields.character_name);
  put_text(out, 17, 11, fields.map_name);
  put_text(out, 28, 11, fields.account);
  put_text(out, 39, 11, fields.password);
  put_u32(out, 50, static_cast<std::uint32_t>(fields.level));
  put_text(out, 54, 30, fields.world);
  put_u32(out, 84, kClientProtocolWord);
  return out;
}

DeleteRequest build_delete_request(std::uint16_t slot, std::string_view character_name,
                                   std::string_view account, std::string_view password,
                                   std::string_view world) {
  DeleteRequest out{};
  put_u32(out, 0, kMsgDeleteCharacter);
  put_u16(out, 4, slot);
  put_text(out, 6, 11, character_name);
  put_text(out, 17, 11, account);
  put_text(out, 28, 11, password);
  // The world field runs from 39 to 69, exactly the end of the array, so widening any field here
  // means enlarging DeleteRequest too.
  put_text(out, 39, 30, world);
  return out;
}

CreateCharacterRequest build_create_character_request(std::string_view name,
                                                      std::string_view account,
                                                      std::string_view password,
                                                      std::string_view world,
                                                      const NewCharacterChoices& choices) {
  CreateCharacterRequest out{};
  put_u32(out, 0, kMsgCreateCharacter);
  put_text(out, 6, 11, name);
  put_text(out, 17, 11, account);
  put_text(out, 28, 11, password);
  put_text(out, 39, 30, world);
  // The choices go out one byte each at 69 to 79, in array order; byte 80 stays zero.
  for (std::size_t i = 0; i < choices.size(); ++i) out[69 + i] = choices[i];
  return out;
}

ChangePasswordRequest build_change_password_request(std::string_view account,
                                                    std::string_view current_password,
                                                    std::string_view new_password,
                                                    std::string_view confirmation) {
  ChangePasswordRequest out{};
  put_u32(out, 0, kMsgChangePassword);
  put_text(out, 6, 11, account);
  put_text(out, 17, 11, current_password);
  put_text(out, 28, 11, new_password);
  // Four 11-byte fields from offset 6 fill the 50-byte array to its end.
  put_text(out, 39, 11, confirmation);
  return out;
}

}  // namespace qm::client::frontend
