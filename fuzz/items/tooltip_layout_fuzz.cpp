// Arbitrary bytes as tooltip lines (texts of any bytes and length, flags,
// colours, gauges, notes, segments), sockets, look and font size, through
// layout and drawing with the recording back-ends. Rows stay bounded by the
// words given and nothing reads outside a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/windows/items/item_tooltip_layout.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

int g_font_size = 15;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  bool done() const { return at_ >= size_; }
  // A length byte, then that many bytes; 0xFF asks for a long text built
  // from the next byte, as a server could send.
  std::string text() {
    const std::uint8_t n = u8();
    if (n == 0xFF) return std::string(10000, static_cast<char>(u8()));
    std::string out;
    for (std::size_t i = 0; i < n && at_ < size_; ++i) out += static_cast<char>(data_[at_++]);
    return out;
  }
  TooltipColour colour() { return {u8(), u8(), u8(), u8()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::size_t words_in(const std::string& text) {
  std::size_t n = 0;
  bool in_word = false;
  for (char c : text) {
    if (c == ' ') {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++n;
    }
  }
  return n;
}

}  // namespace

int tooltip_font_size() { return g_font_size; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qm::test::RecordingText* text = new qm::test::RecordingText();
  static auto record = std::make_shared<qm::test::CallRecord>();
  static qm::test::RecordingRenderer* renderer = new qm::test::RecordingRenderer(record);
  Input in(data, size);
  g_font_size = 10 + in.u8() % 21;
  ItemTooltip tip;
  tip.style = in.u8() % 3;
  tip.untitled = in.u8() & 1;
  tip.subtitle = in.text();
  const int indent = in.u8() % 64;
  for (int n = 0; n < 64 && !in.done(); ++n) {
    const std::uint8_t op = in.u8();
    tip.group = in.u8() % 3;
    switch (op % 10) {
      case 0: tip.add_line(in.text(), in.colour()); break;
      case 1: {
        const std::string left = in.text();
        const TooltipColour lc = in.colour();
        const std::string right = in.text();
        tip.add_pair_line(left, lc, right, in.colour());
        break;
      }
      case 2: {
        const std::string label = in.text();
        tip.add_value_first_line(label, in.text());
        break;
      }
      case 3: {
        const std::string label = in.text();
        tip.add_price_line(label, in.text());
        break;
      }
      case 4: tip.add_wrapped_line(in.text()); break;
      case 5: tip.add_note_line(in.text()); break;
      case 6: tip.add_separator(); break;
      case 7: {
        std::vector<TooltipSegment> segments(in.u8() % 5);
        for (auto& s : segments) s = {in.text(), in.colour()};
        tip.add_segments_line(segments);
        break;
      }
      case 8: {
        const std::string label = in.text();
        const int current = static_cast<std::int8_t>(in.u8()) * 1000 + in.u8();
        tip.add_ratio_line(label, current, static_cast<std::int8_t>(in.u8()) * 997);
        break;
      }
      default: {
        const std::uint8_t flags = in.u8();
        tip.set_last_line_note(in.text(), flags & 1);
        if (flags & 2) tip.mark_last_line_labelled();
        break;
      }
    }
  }
  if (in.u8() & 1) {
    std::array<TooltipSocketEntry, 3> sockets{};
    for (auto& s : sockets) {
      s.item_id = in.u8();
      s.text = in.text();
      s.colour = in.colour();
    }
    tip.set_extra_entries(sockets);
  }

  const TooltipLayout l = tip.layout(indent);
  for (std::size_t i = 0; i < l.visible.size(); ++i) {
    const TooltipLine& line = *l.visible[i];
    // Rows never outnumber the words of the text they come from (one for none).
    const std::size_t bound = std::max<std::size_t>(words_in(line.left) + 1, 1) + 1;
    if (l.wrapped_rows[i].size() > bound) std::abort();
  }
  if (l.width < 0 || l.height < 0) std::abort();
  tip.draw(static_cast<int>(in.u8()) * 3, static_cast<int>(in.u8()) * 2, renderer, indent);
  text->clear();
  record->clear();
  renderer->forget_draws();
  return 0;
}
