// Arbitrary bytes as received chat lines (texts without terminators, stray
// brackets and colons, five attachments of any content, voice note ids,
// translated originals) through the chat manager into the chat window's line
// list and both tooltips, on the recording back-ends. A few items are named
// so links resolve; every read must stay inside its text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/items/item.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  bool done() const { return at_ >= size_; }
  std::string text() {
    const std::size_t n = u8() * 2u;
    std::string out;
    for (std::size_t i = 0; i < n && at_ < size_; ++i) out += static_cast<char>(data_[at_++]);
    return out;
  }
  void bytes(void* out, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < n; ++i) p[i] = u8();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct World {
  World() : game(0, 0), window(&game) {
    game.item_table.resize(7000);
    const char* const names[] = {"Sword", "A", "[x]", "Ring of the Deep", ":smile:"};
    for (int i = 0; i < 5; ++i) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(i + 1);
      item->name = names[i];
      item->equip_position = static_cast<std::uint8_t>(7 + i);
      item->max_durability = 100;
      item->weight = 1500;
      game.item_table[static_cast<std::size_t>(i + 1)] = std::move(item);
    }
    game.item_name_index.mark_stale();
    window.expanded = true;
  }
  // The recording back-ends keep every call; an input's are dropped after it,
  // or a long run fills the memory with them.
  void forget_draws() {
    record->clear();
    texts.clear();
    auto* r = dynamic_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
    if (r != nullptr) r->forget_draws();
  }
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
  qm::test::RecordingText texts;
  CGame game;
  DialogBox_ChatHistory window;
};

World& world() {
  static World w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  ChatManager& chat = ChatManager::instance();
  chat.clear_lines();
  chat.active_tab = ChatManager::kAllTab;
  Input in(data, size);
  for (int line = 0; line < 12 && !in.done(); ++line) {
    const std::string text = in.text();
    const int kind = in.u8();
    ChatLineAttachment links[5];
    const int count = in.u8() % 6;
    for (int i = 0; i < count; ++i) in.bytes(&links[i], sizeof links[i]);
    switch (in.u8() % 3) {
      case 0: chat.add_line(text, kind, links, count, {}, line + 1); break;
      case 1: chat.add_voice_line(text, kind, in.u8(), true, false); break;
      default:
        chat.add_line(text, kind, links, count, {}, line + 1);
        chat.replace_line(line + 1, {text, in.text()}, in.text(), in.u8());
        break;
    }
  }
  w.window.search_open = in.u8() % 4 == 0;
  w.window.search_text = in.text();
  w.window.on_draw();
  w.window.search_open = false;
  const int mx = in.u8() * 3;
  const int my = in.u8() * 2;
  w.window.draw_item_link_tooltip(mx, my);
  w.window.draw_original_tooltip(mx, my);
  // Every hit the line list left is tried as the mouse's point.
  for (const auto& hit : w.window.item_hits) w.window.draw_item_link_tooltip(hit.rect.x, hit.rect.y);
  for (const auto& hit : w.window.original_hits) w.window.draw_original_tooltip(hit.rect.x, hit.rect.y);
  w.forget_draws();
  return 0;
}
