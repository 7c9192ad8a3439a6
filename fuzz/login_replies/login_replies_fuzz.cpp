// Input: byte 0 picks the handler (the general one or the selection
// screen's) and its situation (selection screen current or not), bytes 1..2 the reply type, the rest the reply as received (its first
// six bytes stand for the header). The reply is copied into a buffer of its
// exact size so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/login_reply.h"
#include "client/ui/frontend/selection_reply.h"

namespace {

class Host : public qm::client::frontend::ILoginReplyHost {
 public:
  void change_game_mode(std::uint8_t) override {}
  bool selection_screen_current() const override { return selection; }
  void open_character_selection() override { selection = true; }
  std::uint32_t now_ms() const override { return 0xFFFFFF00u; }
  std::int64_t now_epoch_seconds() const override { return 1'800'000'000; }
  void log_line(std::string_view) override {}
  bool selection = false;
};

// The creation screen's own reply (0x0F1C): the list it carries.
void fuzz_character_created(const std::vector<std::uint8_t>& reply) {
  FrontEndState state;
  qm::client::frontend::CharacterSlots slots;
  const bool applied = qm::client::frontend::apply_character_created(
      state, slots, reply.empty() ? nullptr : reply.data(), reply.size());
  if (state.character_count < 0 || state.character_count > 4) __builtin_trap();
  for (int i = 0; i < 4; ++i) {
    if ((slots[std::size_t(i)] != nullptr) != (i < state.character_count)) __builtin_trap();
  }
  if (applied != (state.result_code() == "47")) __builtin_trap();
}

class SelectionHost : public qm::client::frontend::ISelectionReplyHost {
 public:
  void change_game_mode(std::uint8_t) override {}
  void open_game_screen() override {}
  void set_entry_code(std::string_view code) override {
    if (code.size() > qm::client::frontend::kEntryCodeMax) __builtin_trap();
  }
  void log_line(std::string_view) override {}
};

// Bit 2 of byte 0 hands the reply to the selection screen's handler instead.
int run_selection(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint16_t kTypes[] = {0x0A00, 0x0A01, 0x0A05, 0x0F16, 0x0F1B,
                                             0x0F1F, 0x0F20, 0x0F21, 0x0F22, 0x0F23};
  std::uint16_t type = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  if ((data[0] & 2) != 0) type = kTypes[data[1] % (sizeof kTypes / sizeof kTypes[0])];
  std::vector<std::uint8_t> reply(data + 3, data + size);
  FrontEndState state;
  qm::client::frontend::CharacterSlots slots;
  SelectionHost host;
  int selected = data[0] >> 4 & 3;
  qm::client::frontend::handle_selection_reply(state, slots, host, type,
                                               reply.empty() ? nullptr : reply.data(),
                                               reply.size(), selected);
  if (selected < 0 || selected > 3) __builtin_trap();
  if (state.character_count > 0 && selected >= state.character_count) __builtin_trap();
  for (int i = 0; i < 4; ++i) {
    if ((slots[std::size_t(i)] != nullptr) != (i < state.character_count)) __builtin_trap();
  }
  if (state.login_result_code[199] != '\0') __builtin_trap();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  if ((data[0] & 4) != 0) return run_selection(data, size);
  Host host;
  host.selection = (data[0] & 1) != 0;
  // Common types are picked by a small value so the fuzzer reaches them often.
  static constexpr std::uint16_t kTypes[] = {0x0A02, 0x0A03, 0x0A06, 0x0A07, 0x0A08, 0x0A09,
                                             0x0F14, 0x0F15, 0x0F16, 0x0F17, 0x0F31, 0x0F32,
                                             0x0F1C};
  std::uint16_t type = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  if ((data[0] & 2) != 0) type = kTypes[data[1] % (sizeof kTypes / sizeof kTypes[0])];
  std::vector<std::uint8_t> reply(data + 3, data + size);
  FrontEndState state;
  int refills = 0;
  state.on_character_list_refilled = [&refills] { ++refills; };
  qm::client::frontend::CharacterSlots slots;
  qm::client::frontend::handle_login_reply(state, slots, host, type,
                                           reply.empty() ? nullptr : reply.data(), reply.size());
  if (state.character_count < 0 || state.character_count > 4) __builtin_trap();
  for (int i = 0; i < 4; ++i) {
    if ((slots[std::size_t(i)] != nullptr) != (i < state.character_count)) __builtin_trap();
  }
  if (state.login_result_code[199] != '\0') __builtin_trap();
  if (type == 0x0F1C) fuzz_character_created(reply);
  CCharInfo info;
  read_char_info(reply.empty() ? nullptr : reply.data(), reply.size(), info);
  return 0;
}
