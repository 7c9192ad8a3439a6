// What the offer reader links but needs no real form of here: no interface
// language is loaded and no translation hook is installed.
#include "client/render/text/font_table.h"
#include "client/windows/options/ui_language.h"

const char* translate_ui_text(const char* text) { return text; }

namespace qm::shared::text {

const char* translate_text(const char* text) { return text; }

}  // namespace qm::shared::text
