#include "client/translation/model_install.h"

namespace chat_translator {

bool install_model(lang, lang) { return false; }

}  // namespace chat_translator
