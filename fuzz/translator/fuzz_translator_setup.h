// Shared start of the translator fuzz targets: private per-user folders on a
// memory file system and a Qt application object.
#pragma once

#include <string>

namespace gm_fuzz {

// Points HOME and the XDG folders at a fresh folder (under /dev/shm when it
// exists) and creates the application object once; returns that folder.
const std::string& set_up_translator();

}  // namespace gm_fuzz
