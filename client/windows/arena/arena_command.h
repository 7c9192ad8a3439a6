// The arena's one client message (0x0FA314EB): an op with an argument, a
// value and a short text, sent over the game connection without a key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CGame;

inline constexpr std::uint32_t kArenaCommandId = 0x0FA314EB;
inline constexpr std::size_t kArenaCommandSize = 25;
// The text field holds this many characters and a NUL.
inline constexpr std::size_t kArenaCommandTextChars = 10;
inline constexpr int kArenaWindowId = 79;

enum ArenaCommandOp : std::uint8_t {
  kArenaOpOpenRoom = 0,        // arg mode, value duel terms
  kArenaOpInvite = 1,          // arg member slot, text name
  kArenaOpAnswerInvite = 2,    // arg 1 accept, 0 reject
  kArenaOpWagerItem = 4,       // value inventory slot
  kArenaOpWagerGold = 6,       // value gold amount
  kArenaOpReady = 7,           // arg 1
  kArenaOpLeaveRoom = 8,
  kArenaOpWindowOpened = 9,
  kArenaOpFindOpponent = 11,   // arg mode, value duel terms
  kArenaOpCancelSearch = 12,
  kArenaOpAnswerMatch = 13,    // arg 1 accept, 0 reject
  kArenaOpWatchDuel = 14,      // value arena byte of the live duel
  kArenaOpRefreshDuels = 15,
  kArenaOpSetSpectators = 16,  // arg 1 allow, 0 forbid
};

struct ArenaCommand {
  std::uint8_t op = 0;
  std::uint8_t arg = 0;
  std::int32_t value = 0;
  // At most 10 characters are sent; the rest is cut.
  std::string_view text;
};

// Bits 0..7 the arena (card 0..2 plus 1), bits 8..15 the rounds to win,
// bit 16 set when spectators are not allowed.
std::uint32_t arena_duel_terms(int arena_card, int rounds_to_win, bool spectators_allowed);

// The 25 message bytes of a command.
std::array<std::uint8_t, kArenaCommandSize> encode_arena_command(const ArenaCommand& command);

// Sends the command on the game connection; false when it could not go out.
bool send_arena_command(CGame& game, const ArenaCommand& command);

// "Cancel search": sends op 12 and sets the stored queue state to idle at
// once, without waiting for the server; its next queue record overwrites it.
bool cancel_arena_search(CGame& game);
