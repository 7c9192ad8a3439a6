// What the tooltip target links but never reaches: the interface-language
// table, empty (every text its own translation, as with no language loaded),
// and the renderer factory the recording renderer's scope would use.
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/windows/options/ui_language.h"

const char* translate_ui_text(const char* text) { return text; }

namespace qm::shared::render {

bool create_renderer(int) { return false; }
void destroy_renderer() {}
void install_renderer_maker(std::function<std::unique_ptr<IRenderer>()>) {}

}  // namespace qm::shared::render
