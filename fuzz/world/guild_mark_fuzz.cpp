// Guild mark bytes as the server sends them (at most 4096): the header probe,
// the image decoder behind it and the resampling to the mark size.
#include <cstddef>
#include <cstdint>

#include "client/assets/image_header.h"
#include "client/world/notify/guild_mark_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  qm::client::GuildMarkPixels out{};
  qm::client::decode_guild_mark(data, size, out);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  qm::shared::image::declared_image_size(data, size, width, height);
  // The same bytes as a raw picture whose size the first two bytes give.
  if (size >= 2) {
    const std::uint32_t w = data[0] % 40 + 1;
    const std::uint32_t h = data[1] % 40 + 1;
    if (size - 2 >= static_cast<std::size_t>(w) * h * 4) {
      qm::client::resample_guild_mark(data + 2, w, h, out);
    }
  }
  return 0;
}
