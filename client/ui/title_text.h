// Titles as the front end shows them: localised, then in capitals.
#pragma once

#include <string>

// The text through the translation hook, upper-cased: ASCII letters and the
// two-byte Latin letters (Latin-1 and Latin Extended-A).
std::string to_upper_title(const char* text);
