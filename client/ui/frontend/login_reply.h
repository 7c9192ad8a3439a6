// The handler of every login-server reply a screen does not take itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/front_end_state.h"

namespace qm::client::frontend {

using CharacterSlots = std::array<std::unique_ptr<CCharInfo>, 4>;

// What the handler asks of the game object; tests and the fuzz target fake it.
class ILoginReplyHost {
 public:
  virtual ~ILoginReplyHost() = default;
  virtual void change_game_mode(std::uint8_t mode) = 0;
  virtual bool selection_screen_current() const = 0;
  // Switches to the character selection screen without touching the mode byte.
  virtual void open_character_selection() = 0;
  virtual std::uint32_t now_ms() const = 0;
  virtual std::int64_t now_epoch_seconds() const = 0;
  virtual void log_line(std::string_view line) = 0;
};

inline constexpr std::size_t kCharacterListHeader = 10;
inline constexpr std::size_t kBlockNoticeShort = 138;
inline constexpr std::size_t kBlockNoticeLong = 415;

// `length` is the received size of `bytes`; nothing past it is read. True
// for every reply type it knows (a short one changes nothing), false for
// any other.
bool handle_login_reply(FrontEndState& state, CharacterSlots& slots, ILoginReplyHost& host,
                        std::uint16_t type, const std::uint8_t* bytes, std::size_t length);

// Rebuilds the slots from `count` records at `records`, keeping only whole
// records within `available` bytes; returns the number stored (0..4).
int fill_character_slots(CharacterSlots& slots, std::int32_t count, const std::uint8_t* records,
                         std::size_t available);

}  // namespace qm::client::frontend
