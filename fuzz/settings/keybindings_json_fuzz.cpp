// Arbitrary bytes as keybindings.json through the key bindings' load, then a
// lookup of every loaded combination and a save.
#include <cstddef>
#include <cstdint>

#include "client/core/settings/key_bindings.h"
#include "settings_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::write_scratch_file("keybindings.json", data, size);
  KeyBindings bindings;
  bindings.load();
  for (int id = 1; id <= KeyBindings::kActionCount; ++id) {
    const KeyBinding b = bindings.get_binding(id);
    int found = 0;
    bindings.find_action(b.key, b.ctrl, b.shift, b.alt, found);
    format_key_binding(b);
  }
  bindings.save();
  return 0;
}
