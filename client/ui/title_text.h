// Titles as the skin shows them: localised, then in capitals.
#pragma once

#include <string>

// The text through the translation hook (the text itself when the hook gives
// nothing), upper-cased: ASCII letters except a "v" standing alone as a word,
// and the two-byte Latin-1 and Latin Extended-A letters that have a capital.
std::string to_upper_title(const char* text);
