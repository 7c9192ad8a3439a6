// The chat translation languages as players see them named.
#pragma once

namespace chat_translator {

// The language's name in that language ("Espanol" for 2); "?" for a code
// that names no language.
const char* native_language_name(int language);

}  // namespace chat_translator
