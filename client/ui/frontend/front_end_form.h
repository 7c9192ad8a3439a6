// Pieces the front-end forms share: the typing filters, the input rules and
// the control builders with the interface click as feedback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "client/ui/cc/control.h"

namespace cc {
class button;
class panel;
class textbox;
}  // namespace cc

namespace qm::client::frontend {

// What the account and password boxes let through while typing.
inline constexpr std::string_view kAccountTypingChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*_-.";
// What the e-mail box lets through.
inline constexpr std::string_view kEmailTypingChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@.";
inline constexpr int kNameBoxLength = 11;
inline constexpr int kEmailBoxLength = 49;

// Not empty, and ASCII letters and digits only.
bool is_letters_and_digits(std::string_view text);
// Not empty and without a space.
bool is_usable_password(std::string_view text);
// Longer than 6 bytes with at least one '@' and one '.', anywhere.
bool is_plausible_email(std::string_view text);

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
