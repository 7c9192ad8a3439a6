// Pieces the front-end forms share: the typing filters, the input rules and
// the control builders with the interface click as feedback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "client/ui/cc/control.h"
#include "client/ui/frontend/form_text_checks.h"

namespace cc {
class button;
class panel;
class textbox;
}  // namespace cc

namespace qm::client::frontend {

// The interface click every front-end button gives.
void play_click_sound();

cc::button* add_button(cc::panel& root, int id, const cc::rectangle& r,
                       std::function<void(int)> on_click);
cc::textbox* add_textbox(cc::panel& root, int id, const cc::rectangle& r, int max_length,
                         std::string_view allowed, bool password,
                         std::function<bool(const std::string&)> rule);
// Empties a box with the caret at the start and no selection.
void clear_box(cc::textbox& box);
// Replaces a box's text, caret at the end.
void fill_box(cc::textbox& box, const std::string& text);
// The input back-end's clipboard for a root panel.
void use_system_clipboard(cc::panel& root);

}  // namespace qm::client::frontend
