#include "client/ui/frontend/front_end_form.h"

#include <memory>
#include <utility>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"

namespace qm::client::frontend {

void play_click_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }

cc::button* add_button(cc::panel& root, int id, const cc::rectangle& r,
                       std::function<void(int)> on_click) {
  auto made = std::make_unique<cc::button>(id, r);
  made->set_click_feedback(play_click_sound);
  if (on_click) made->set_on_click(std::move(on_click));
  return static_cast<cc::button*>(root.append_child(std::move(made)));
}

cc::textbox* add_textbox(cc::panel& root, int id, const cc::rectangle& r, int max_length,
                         std::string_view allowed, bool password,
                         std::function<bool(const std::string&)> rule) {
  auto made = std::make_unique<cc::textbox>(id, r, max_length);
  made->set_allowed_chars(allowed);
  made->set_password(password);
  made->set_validator(std::move(rule));
  return static_cast<cc::textbox*>(root.append_child(std::move(made)));
}

void clear_box(cc::textbox& box) {
  box.text().clear();
  box.caret_home(false);
}

void fill_box(cc::textbox& box, const std::string& text) {
  box.text() = text;
  box.caret_to_end();
}

void use_system_clipboard(cc::panel& root) {
  root.set_clipboard(
      [] {
        const qm::shared::render::IInput* input = qm::shared::render::get_input();
        return input != nullptr ? input->get_clipboard() : std::string();
      },
      [](const std::string& text) {
        qm::shared::render::IInput* input = qm::shared::render::get_input();
        if (input != nullptr) input->set_clipboard(text);
      });
}

}  // namespace qm::client::frontend
