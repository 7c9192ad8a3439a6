// A scratch per-user folder and working folder for the settings fuzz targets,
// so the loaders read and write real files without touching the player's.
#pragma once

#include <string>

namespace qm::fuzz {

// Made once per process; the working folder is changed to it.
const std::string& scratch_folder();
// Writes `size` bytes to `name` inside the scratch folder; returns its path.
std::string write_scratch_file(const char* name, const unsigned char* data, std::size_t size);

}  // namespace qm::fuzz
