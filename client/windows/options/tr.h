// The interface-language lookup that tells "no translation" apart.
#pragma once

#include <string>

// The translation of an English interface text, or null when the selected
// language has none for it.
const char* tr(const char* text);
// The translation, or the English text itself when there is none.
std::string tr_string(const char* text);
