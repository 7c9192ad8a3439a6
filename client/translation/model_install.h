// Fetches and installs a translation model for one language pair into the
// translator's model folder.
#pragma once

#include "client/translation/chat_languages.h"

namespace chat_translator {

// True once a model for the pair is installed. Without downloads built in
// this always fails, silently, and the pair falls back to installed models.
bool install_model(lang source, lang target);

}  // namespace chat_translator
