// The chat input's three texts (what is typed, its channel prefix and the
// whisper target being typed), which a map change empties.
#pragma once

#include <array>
#include <string>

std::array<std::string, 3>& chat_input_texts();
