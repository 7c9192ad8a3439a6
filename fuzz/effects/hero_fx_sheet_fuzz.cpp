// Feeds arbitrary bytes to the hero aura's sheet reader as a plain archive and
// as an enciphered one (enciphered here, so the inner format is reached), and
// measures the flame cells of every frame it returns over the sheet's bytes
// taken as RGBA rows, so any rectangle the file names meets the bounds checks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/sprite_archive.h"
#include "client/effects/world_fx/hero_aura.h"

namespace {

namespace effects = qm::shared::effects;
namespace sprite = qm::shared::sprite;

const std::string& work_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-hero-fx-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern;
  }();
  return folder;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void read_sheets(const std::string& path, std::uint32_t width) {
  sprite::forget_open_archive_contents();
  for (std::uint64_t index = 0; index < 4; ++index) {
    try {
      const effects::SheetData sheet = effects::HeroAura::read_sheet(path, index);
      const effects::AuraPixels pixels{sheet.image.data(), width,
                                       static_cast<std::uint32_t>(sheet.image.size() / 4 / width)};
      effects::AuraTrimTable table{};
      for (const sprite::FrameRect& frame : sheet.rects) effects::HeroAura::trim_cells(pixels, frame, table);
    } catch (const std::runtime_error&) {
      // A refused sheet is the expected answer to most inputs.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the width the image bytes are laid out in.
  const std::uint32_t width = size > 0 ? 1u + data[0] : 1u;
  const std::string plain = work_folder() + "/hero_fx.pak";
  write_file(plain, data, size);
  read_sheets(plain, width);

  std::vector<std::uint8_t> vrn(32 + size, 0);
  std::memcpy(vrn.data(), "VRNP", 4);
  for (int i = 0; i < 12; ++i) vrn[8 + i] = static_cast<std::uint8_t>(i * 29);
  if (size > 0) std::memcpy(vrn.data() + 32, data, size);
  sprite::apply_archive_keystream(vrn.data() + 32, size, 0, vrn.data() + 8);
  const std::string enciphered = work_folder() + "/hero_fx.vrn";
  write_file(enciphered, vrn.data(), vrn.size());
  read_sheets(enciphered, width);
  return 0;
}
