// The windows the game opens by itself at entry (the release notes, the news,
// the class offer) stand one at a time: each opens when the one before it has
// closed, so the world shows around a single window and a click beside it
// reaches the ground. Windows the player opens himself never wait here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

class DialogManager;

class EntryWindows {
 public:
  // In the order they are shown.
  enum class Turn : std::uint8_t { kPatchNotes, kNews, kClassOffer };
  static constexpr std::size_t kTurns = 3;
  // Opens the turn's window when it is still wanted; false when it no longer
  // is (the player opened, read or settled it meanwhile).
  using Opener = std::function<bool(DialogManager&)>;

  // The turn's opener decides later (the release notes wait a moment after
  // entry): the turns after it wait for that decision.
  void expect(Turn turn);
  // The expected turn will not ask after all.
  void pass(Turn turn);
  // The turn's opener would open now. Opens at once when no earlier turn is
  // still to come and none of the turns' windows is open, however it was
  // opened; a second ask of a waiting turn replaces the first.
  void ask(DialogManager& dialogs, Turn turn, Opener open);
  // Once a frame: when the standing window has closed, the next one opens.
  void update(DialogManager& dialogs);

  // Expected or asked, and not opened yet.
  bool waiting(Turn turn) const { return slots_[index(turn)].state != State::kIdle; }

 private:
  enum class State : std::uint8_t { kIdle, kExpected, kAsked };
  struct Slot {
    State state = State::kIdle;
    Opener open;
  };
  static std::size_t index(Turn turn) { return static_cast<std::size_t>(turn); }

  std::array<Slot, kTurns> slots_{};
};
