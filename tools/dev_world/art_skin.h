// The window skin and the other interface pictures the client reads from
// sprites/effects by name: framed window bodies and headers, buttons, check
// boxes, the loading banner and the name plates' halo and icons, each at the
// size the client's drawing code cuts it by.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::dev_world {

struct SkinPicture {
  std::string path;  // below the world folder
  int width = 0;
  int height = 0;
};

// Every picture the generator writes, with its size.
std::vector<SkinPicture> skin_pictures();

// Writes them all below `folder`.
void write_window_skin(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
