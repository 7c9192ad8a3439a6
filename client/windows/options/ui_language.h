// The interface-language table behind the text translation hook.
#pragma once

#include <string>
#include <unordered_map>

// The text in the current interface language, or the text itself when the
// table has none; null gives null. Results stay valid until the next language
// change.
const char* translate_ui_text(const char* text);

// Switches the interface language: the converted-text cache of the TrueType
// renderers is emptied first so every text is translated again.
void load_language_table(int language);
int current_language();

// Interface languages: 0 English, 1 Spanish, 2 Korean, 3 Polish, 4 Chinese, 5 Malay.
bool is_cjk_language(int language);

// Loads the language's table and gives the TrueType renderers a font that has
// its glyphs.
void apply_language_and_font(int language);

// Installs the entries the language loader read (source text -> translation).
void replace_language_table(std::unordered_map<std::string, std::string> entries);

