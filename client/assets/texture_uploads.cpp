#include "client/assets/texture_uploads.h"

namespace qm::shared::sprite {

// No sheet is decoded in the background yet, so nothing ever waits here.
void process_texture_uploads(float) {}

}  // namespace qm::shared::sprite
