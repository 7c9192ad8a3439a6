// The login server's answers to a character-entry request, as the character
// selection screen takes them: result pairs, the list refresh, the refusal
// (with the closed-server notice) and the acceptance with its entry code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/frontend/front_end_state.h"
#include "client/ui/frontend/login_reply.h"

namespace qm::client::frontend {

// What the selection replies ask of the game; tests and the fuzz target fake it.
class ISelectionReplyHost {
 public:
  virtual ~ISelectionReplyHost() = default;
  virtual void change_game_mode(std::uint8_t mode) = 0;
  // Makes the game screen current unless it already is.
  virtual void open_game_screen() = 0;
  virtual void set_entry_code(std::string_view code) = 0;
  virtual void log_line(std::string_view line) = 0;
};

inline constexpr std::size_t kRefusalNoticeSize = 275;
inline constexpr std::size_t kEntryCodeOffset = 24;
inline constexpr std::size_t kEntryCodeMax = 20;
inline constexpr char kNotExistingCharacter[] = "Not existing character!";

// `length` is the received size of `bytes`; nothing past it is read.
// `selected_slot` follows a refreshed list that no longer reaches it. True
// for the reply types the selection screen handles, false for any other.
bool handle_selection_reply(FrontEndState& state, CharacterSlots& slots,
                            ISelectionReplyHost& host, std::uint16_t type,
                            const std::uint8_t* bytes, std::size_t length, int& selected_slot);

}  // namespace qm::client::frontend
