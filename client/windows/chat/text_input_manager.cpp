// The chat line and the windows' text fields share this one box.
#include "client/windows/chat/text_input_manager.h"

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"

namespace {

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  text_input_manager::end_input();
  text_input_manager::instance().opened = 0;
});

int count_characters(const std::string& text) {
  int n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

// The longest prefix of at most `limit` characters.
std::string cut_characters(const std::string& text, int limit) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) continue;
    if (n == limit) return text.substr(0, i);
    ++n;
  }
  return text;
}

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

text_input_manager& text_input_manager::instance() {
  static text_input_manager manager;
  return manager;
}

void text_input_manager::end_input() {
  text_input_manager& m = instance();
  if (m.active_ && m.bound_ != nullptr) *m.bound_ = m.text_;
  m.active_ = false;
  m.text_.clear();
  m.bound_ = nullptr;
  m.allowed_.clear();
  m.opened = 0;
  m.in_chat_window_ = false;
  m.right_free_ = 0;
}

void text_input_manager::start_input(int x, int y, int max_chars, std::string* bound, int,
                                     const char* allowed) {
  active_ = true;
  allowed_ = allowed != nullptr ? allowed : "";
  x_ = x;
  y_ = y;
  max_chars_ = max_chars;
  bound_ = bound;
  opened = 0;
  text_ = bound != nullptr ? cut_characters(*bound, max_chars) : std::string();
}

void text_input_manager::clear_text() {
  text_.clear();
  if (bound_ != nullptr) bound_->clear();
}

void text_input_manager::set_text(const std::string& text) {
  text_ = max_chars_ > 0 ? cut_characters(text, max_chars_) : text;
  if (bound_ != nullptr) *bound_ = text_;
}

bool text_input_manager::type_char(std::uint32_t code_point) {
  if (!active_ || code_point < 32 || code_point == 127 || code_point > 0x10FFFF) return false;
  if (max_chars_ > 0 && count_characters(text_) >= max_chars_) return false;
  if (!allowed_.empty() &&
      (code_point > 127 || allowed_.find(static_cast<char>(code_point)) == std::string::npos)) {
    return false;
  }
  append_utf8(text_, code_point);
  if (bound_ != nullptr) *bound_ = text_;
  return true;
}

bool text_input_manager::erase_last_char() {
  if (!active_ || text_.empty()) return false;
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0u) == 0x80u) --cut;
  text_.erase(cut);
  if (bound_ != nullptr) *bound_ = text_;
  return true;
}

void text_input_manager::draw() const {
  if (!active_) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const qm::shared::render::RgbaColor white{255, 255, 255, 255};
  renderer->draw_default_text(x_, y_, text_.c_str(), &white);
}
