// Input layout: byte 0 picks the byte limit and the filter, then records of
// one opcode byte and its operands until the data runs out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"

namespace {

// Reading past the end gives 0 and leaves pos where it is, so a record cut short still completes
// with zero operands.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  bool more() const { return pos < size; }
  std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
  // The first byte is the highest: 01 02 03 04 gives 0x01020304, and a lone 01 at the end gives
  // 0x01000000.
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return v;
  }
};

void check(const cc::textbox& box, int limit, std::size_t start_size) {
  const std::size_t size = box.text().size();
  // A limit of 0 turns this test off. Otherwise text over the limit fails only if it also grew
  // during the frame.
  if (limit > 0 && size > static_cast<std::size_t>(limit) && size > start_size) std::abort();
  if (box.caret() < 0 || static_cast<std::size_t>(box.caret()) > size) std::abort();
  if (box.selection_start() > box.selection_end()) std::abort();
  if (static_cast<std::size_t>(box.selection_end()) > size) std::abort();
  if (box.display_text().size() != size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const std::uint8_t setup = in.byte();
  // For example, 0x45 gives limit 5 with the character filter on and the password display off.
  const int limit = setup & 0x3F;
  cc::panel root;
  auto* box = static_cast<cc::textbox*>(
      root.append_child(std::make_unique<cc::textbox>(1, cc::rectangle{0, 0, 100, 20}, limit)));
  if (setup & 0x40) box->set_allowed_chars("abc:[]_ ");
  box->set_password((setup & 0x80) != 0);
  std::string clipboard;
  std::string written;
  // What the box copies out goes to written and never back to clipboard, so a paste sees only
  // bytes from a clipboard record.
  root.set_clipboard([&clipboard] { return clipboard; },
                     [&written](const std::string& s) { written = s; });
  root.set_focus_order({});
  root.set_focus(1);
  std::uint32_t now = 0;
  // Lives across records: keys stay held until the next key record, and typed input gathers until
  // a frame runs.
  cc::input_snapshot frame;
  while (in.more()) {
    const std::uint8_t op = in.byte();
    switch (op % 4) {
      case 0: {  // typed code points
        const int n = in.byte() % 20;
        // The shift of 0 to 31 brings large words down to common characters: 0x61000000 shifted by
        // 24 is 0x61, the letter a.
        for (int i = 0; i < n; ++i) frame.push_typed(in.u32() >> (in.byte() % 32));
        break;
      }
      case 1: {  // clipboard bytes
        const std::size_t n = std::min<std::size_t>(in.byte() * 4u, in.size - in.pos);
        clipboard.assign(reinterpret_cast<const char*>(in.data + in.pos), n);
        in.pos += n;
        break;
      }
      case 2: {  // key levels
        const std::uint32_t bits = in.u32();
        bool* keys[] = {&frame.tab,  &frame.shift,  &frame.enter, &frame.escape, &frame.up,
                        &frame.down, &frame.left,   &frame.right, &frame.space,  &frame.ctrl,
                        &frame.home, &frame.end,    &frame.del,   &frame.backspace, &frame.key_a,
                        &frame.key_c, &frame.key_x, &frame.key_v, &frame.left_button};
        // Bit k sets key k, so 3 holds tab and shift and releases the rest. Reordering the table
        // changes what existing inputs mean.
        for (std::size_t k = 0; k < sizeof(keys) / sizeof(keys[0]); ++k) *keys[k] = (bits >> k) & 1u;
        break;
      }
      default: {  // the frame runs
        const std::size_t start = box->text().size();
        now += in.byte() * 8u;
        root.update(frame, now);
        check(*box, limit, start);
        // Without this the next frame would be given the same typed characters again.
        frame.typed_count = 0;
        break;
      }
    }
  }
  return 0;
}
