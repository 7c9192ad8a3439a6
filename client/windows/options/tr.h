// The interface-language lookup that tells "no translation" apart.
#pragma once

// The translation of an English interface text, or null when the selected
// language has none for it.
const char* tr(const char* text);
