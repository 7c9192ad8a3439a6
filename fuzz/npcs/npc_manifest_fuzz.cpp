// Writes the input as the sprite folder's NPC manifest and runs the loading
// stage over it, with a frame table, so every value the manifest can carry
// reaches the sprite, table and frame-row code.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/core/loading/custom_npcs.h"
#include "client/core/loading/npc_tables.h"
#include "client/core/sprite_tables.h"
#include "client/world/map/map_data.h"
#include "tests/support/asset_writer.h"

namespace {

namespace sprite = qm::shared::sprite;

// A sprite that answers a frame count, so the frame-row caps run.
class CountedSprite : public sprite::NullSprite {
 public:
  explicit CountedSprite(int frames) : frames_(frames) {}
  int frame_count() const override { return frames_; }

 private:
  int frames_;
};

const std::string& work_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-npcs-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern;
  }();
  return folder;
}

class FuzzFactory : public sprite::ISpriteFactory {
 public:
  sprite::ISprite* create_sprite(const std::string&, std::int32_t, bool) override { return nullptr; }
  sprite::ISprite* create_sprite_from_entry(const std::vector<sprite::FrameRect>& rects,
                                            const std::string&, std::int32_t entry, bool) override {
    // Now and then the factory makes nothing, as a real one may.
    if (entry % 11 == 7) return nullptr;
    return new CountedSprite(static_cast<int>(rects.size()));
  }
  void destroy_sprite(sprite::ISprite* s) override { delete s; }
  void set_quality_mode(std::int32_t) override {}
  std::int32_t get_quality_mode() const override { return 0; }
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return work_folder(); }
};

// Archives the seeds name: "a" (48 sprites of 1 to 12 frames), "sub/b.pak"
// (3 sprites) and "empty" (none).
void write_archives() {
  namespace fs = std::filesystem;
  const fs::path npcs = fs::path(work_folder()) / "npcs";
  auto archive = [](std::size_t count) {
    std::vector<qm::test::TestSprite> sprites(count);
    for (std::size_t i = 0; i < count; ++i) {
      sprites[i].rects.assign(1 + i % 12, qm::test::TestFrameRect{0, 0, 4, 4, 0, 0});
      sprites[i].image = qm::test::make_image_bytes(8, static_cast<std::uint8_t>(i));
    }
    return qm::test::make_plain_archive(sprites);
  };
  qm::test::write_bytes(npcs / "a.pak", archive(48));
  qm::test::write_bytes(npcs / "sub" / "b.pak", archive(3));
  qm::test::write_bytes(npcs / "empty.pak", archive(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzFactory factory;
  static const bool ready = [] {
    write_archives();
    qm::console::set_line_sink([](std::string_view) {});
    return true;
  }();
  (void)ready;
  sprite::set_sprite_factory(&factory);
  {
    std::ofstream out(work_folder() + "/npcs/npc_manifest.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  SpriteTablesState tables;
  static qm::loading::NpcFrameTable frames{};
  if (qm::loading::load_custom_npcs(tables, &frames) != qm::loading::kStageAfterCustomNpcs) std::abort();
  tables.sprites.clear();
  sprite::set_sprite_factory(nullptr);
  return 0;
}
