// Feeds arbitrary bytes to the sprite-archive and data-pack readers as a plain
// archive, an enciphered one (enciphered here, so the key check passes and
// the inner format is reached), a data pack and a raw file; archives are read
// whole or on demand as the input's last byte says. Each archive also goes
// through the loading step with the loader bodies and the sprite maker.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/archive_index.h"
#include "client/assets/archive_keystream.h"
#include "client/assets/data_file.h"
#include "client/assets/null_sprite.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace data = qm::shared::data;

const std::string& work_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-assets-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern;
  }();
  return folder;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> enciphered(const std::uint8_t* content, std::size_t size,
                                     const char* magic) {
  std::vector<std::uint8_t> out(32 + size, 0);
  std::memcpy(out.data(), magic, 4);
  for (int i = 0; i < 12; ++i) out[8 + i] = static_cast<std::uint8_t>(i * 17);
  if (size > 0) std::memcpy(out.data() + 32, content, size);
  sprite::apply_archive_keystream(out.data() + 32, size, 0, out.data() + 8);
  return out;
}

void read_archive(const std::string& name, std::uint8_t selector, bool on_demand) {
  // Each input is a new file under a reused name: start with no archive open,
  // and read small archives either whole or on demand.
  sprite::forget_open_archive_contents();
  sprite::set_archive_whole_read_limit(on_demand ? 64 : 0);
  try {
    const auto content = sprite::open_archive_content(name);
    const auto index = sprite::read_archive_index(*content, name);
    for (std::uint32_t i = 0; i < index.count && i < 4; ++i) {
      try {
        const auto view = sprite::view_archive_sprite_image(content, name, i);
        // Touch both ends of what the view claims, so a bad span shows up.
        if (view.image_size > 0) {
          volatile std::uint8_t edge = view.image[0];
          edge = view.image[view.image_size - 1];
          (void)edge;
        }
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  try {
    const auto index = sprite::read_archive_index(name);
    // Every index reachable by the count, capped so one input stays quick.
    const std::uint32_t limit = index.count < 8 ? index.count : 8;
    for (std::uint32_t i = 0; i < limit; ++i) {
      try {
        (void)sprite::read_archive_sprite_image(name, i);
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  // The single-sprite readers do not check the count; callers may pass any index.
  for (std::uint64_t i : {std::uint64_t{0}, std::uint64_t{selector}, ~std::uint64_t{0}}) {
    try {
      (void)sprite::read_archive_sprite(name, i);
    } catch (const std::exception&) {
    }
    try {
      (void)sprite::read_archive_sprite_image(name, i);
    } catch (const std::exception&) {
    }
  }
}

// Sprites that only exist, so the loaders' table handling runs for real.
class FuzzFactory : public sprite::ISpriteFactory {
 public:
  sprite::ISprite* create_sprite(const std::string&, std::int32_t, bool) override { return nullptr; }
  sprite::ISprite* create_sprite_from_entry(const std::vector<sprite::FrameRect>& rects,
                                            const std::string&, std::int32_t entry, bool) override {
    // Every few entries fail, as a factory may.
    if ((entry + static_cast<std::int32_t>(rects.size())) % 7 == 3) return nullptr;
    return new sprite::NullSprite();
  }
  void destroy_sprite(sprite::ISprite* s) override { delete s; }
  void set_quality_mode(std::int32_t) override {}
  std::int32_t get_quality_mode() const override { return 0; }
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return work_folder(); }
};

// The loading step over the archive `name` (below the work folder) with the
// range body and the loader families that read past the count on purpose.
void run_loading_step(const std::string& name, std::uint8_t selector) {
  static FuzzFactory factory;
  // The makers' failure lines would flood the fuzzer's output.
  static const bool quiet = (qm::console::set_line_sink([](std::string_view) {}), true);
  (void)quiet;
  sprite::set_sprite_factory(&factory);
  sprite::prefer_hd_archives = (selector & 1) != 0;
  SpriteTablesState tables;
  const auto wanted = static_cast<std::int16_t>((selector >> 1) * 13 - 200);
  try {
    sprite::with_pak(name, [&](sprite::PakFile& pak) {
      qm::loading::load_sprite_range(pak, tables.sprites, 16440, wanted, (selector & 2) != 0);
      qm::loading::load_pose12_column(pak, tables.sprites, 1400);
      qm::loading::load_npc_block(pak, tables.sprites, qm::loading::kNpcBlocks[selector % 6]);
      qm::loading::load_part_sheet(pak, tables.sprites, 11400);
    });
  } catch (const std::exception&) {
  }
  qm::loading::make_sprite(tables, name.c_str(), 500, wanted, false);
  tables.sprites.clear();
  sprite::prefer_hd_archives = false;
  sprite::set_sprite_factory(nullptr);
}

void read_data(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint8_t> whole;
  (void)data::read_file_bytes(path, whole);
  auto text = data::DataStream(path, false);
  std::string line;
  while (std::getline(*text, line)) {
  }
  data::DataFile file;
  if (file.open(path)) {
    std::uint8_t buffer[256];
    std::uint64_t offset = 0;
    std::uint64_t length = 1;
    if (size >= 4) {
      std::memcpy(&offset, bytes, 2);
      std::memcpy(&length, bytes + 2, 2);
    }
    (void)file.read_at(offset, buffer, length % sizeof buffer);
    (void)file.read_at(~std::uint64_t{0}, buffer, sizeof buffer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = bytes[0] % 4;
  const std::uint8_t selector = size > 1 ? bytes[1] : 0;
  const std::uint8_t* body = bytes + 1;
  const std::size_t body_size = size - 1;
  const std::string folder = work_folder();
  // The last byte, free in every layout, picks how archives are read.
  const bool on_demand = (bytes[size - 1] & 1) != 0;

  switch (mode) {
    case 0: {  // plain archive
      const std::string name = folder + "/a.pak";
      write_file(name, std::vector<std::uint8_t>(body, body + body_size));
      read_archive(name, selector, on_demand);
      run_loading_step("a", selector);
      break;
    }
    case 1: {  // enciphered archive
      const std::string name = folder + "/a.vrn";
      write_file(name, enciphered(body, body_size, "VRNP"));
      read_archive(name, selector, on_demand);
      run_loading_step("a.vrn", selector);
      break;
    }
    case 2: {  // a data pack standing in for a missing .pak, and read as data
      ::unlink((folder + "/b.pak").c_str());
      const std::string pack = folder + "/b.vrndata";
      write_file(pack, enciphered(body, body_size, "VRNF"));
      read_archive(folder + "/b.pak", selector, on_demand);
      run_loading_step("b", selector);
      read_data(pack, body, body_size);
      break;
    }
    default: {  // the bytes as they are, under a .vrn name and as a data file
      const std::string name = folder + "/c.vrn";
      write_file(name, std::vector<std::uint8_t>(body, body + body_size));
      read_archive(name, selector, on_demand);
      run_loading_step("c.vrn", selector);
      read_data(name, body, body_size);
      break;
    }
  }
  return 0;
}
