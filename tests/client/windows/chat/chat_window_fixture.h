// The chat window in the running game screen with a fake clock, a recording
// renderer and recording texts (6 px per byte): chat size 0 at 11 px, the
// "All" tab, no input running.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/rgba_word.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace qm::test {

class ChatWindow : public NpcWindowFixture {
 protected:
  using Shape = RecordingRenderer::ShapeCall;

  ChatWindow() {
    qm::shared::set_time_ms_source([this] { return now; });
    ConfigManager::get().display.chatFontPx = 11;
    ChatManager& chat = ChatManager::instance();
    chat.clear_lines();
    chat.size = 0;
    chat.active_tab = ChatManager::kAllTab;
    chat.typing_name.clear();
    chat.typing_until = 0;
    text_input_manager::end_input();
    if (!dialogs().is_enabled(DialogBox_ChatHistory::kId)) {
      dialogs().enable_dialog(DialogBox_ChatHistory::kId, 0, 0, 0, nullptr);
    }
  }
  ~ChatWindow() override {
    text_input_manager::end_input();
    qm::shared::set_time_ms_source(nullptr);
    ChatManager::instance().clear_lines();
  }

  DialogBox_ChatHistory& chat_window() { return window<DialogBox_ChatHistory>(DialogBox_ChatHistory::kId); }
  // One frame of the chat window alone, with the records of the last one
  // forgotten.
  void draw() {
    texts.clear();
    recorded().calls().clear();
    recorded().shapes.clear();
    recorded().single_lines.clear();
    chat_window().on_draw();
  }
  void add(const std::string& text, int kind, std::int32_t id = 0) {
    ChatManager::instance().add_line(text, kind, nullptr, 0, {}, id);
  }
  // The texts drawn, shadows left out.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const RecordedText& t : texts.texts()) out.push_back(t.text);
    return out;
  }
  bool was_drawn(const std::string& text) const { return texts.last(text) != nullptr; }

  // The chat line open as the game screen opens it, holding `typed`.
  void open_chat_line(const std::string& typed) {
    text_input_manager& box = text_input_manager::instance();
    game.chat_input = typed;
    box.start_input(10, 500, 77, game.chat_input);
    box.chat_mode = true;
  }

  // The image calls of the renderer for one file, as
  // "x,y wxh" of where they were drawn.
  std::vector<std::string> image_places(const std::string& path) {
    const std::string prefix = "renderer.draw_image " + path + " ";
    std::vector<std::string> out;
    for (const std::string& call : recorded().calls().names_starting(prefix)) {
      const std::string rest = call.substr(prefix.size());
      out.push_back(rest.substr(0, rest.find(" src")));
    }
    return out;
  }
  // The shapes of one kind in one colour (0xAABBGGRR).
  std::vector<Shape> shapes_in(Shape::Kind kind, std::uint32_t abgr) {
    std::vector<Shape> out;
    for (const Shape& s : recorded().shapes) {
      if (s.kind == kind && word(s.color) == abgr) out.push_back(s);
    }
    return out;
  }
  static std::uint32_t word(qm::shared::render::RgbaColor c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
  }
  static std::string place(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
  }
  static int centre_x(const DialogBox_ChatHistory::HitRect& r) { return r.x + r.w / 2; }
  static int centre_y(const DialogBox_ChatHistory::HitRect& r) { return r.y + r.h / 2; }
  void tap_on(const DialogBox_ChatHistory::HitRect& r) { tap(centre_x(r), centre_y(r)); }

  std::int64_t now = 100000;
};

}  // namespace qm::test
