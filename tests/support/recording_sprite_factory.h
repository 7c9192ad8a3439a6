// A sprite factory for loader tests: every sprite it makes records where it
// came from and what was done to it, and the factory counts destructions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite_factory.h"

namespace qm::test {

// One colour-key request, with kind telling which of the four setters was called. The defaulted
// comparison covers every field, so a test can compare a whole list with the one it expects.
struct ColourKeyCall {
  enum Kind { plain_and_white, plain, flood, flood_strong } kind;
  std::uint8_t r, g, b;
  bool key_white;
  bool operator==(const ColourKeyCall&) const = default;
};

// Keeps its origin and the settings applied to it in public fields, and counts itself in and out
// through a pointer to the factory's alive.
class LoaderSprite : public qm::shared::sprite::NullSprite {
 public:
  // The counter must not be null and must outlive the sprite, as the destructor writes to it too.
  // In the initialisers the argument path hides the member of that name, so it is the argument
  // that is moved.
  LoaderSprite(std::string path, std::int32_t entry, bool follows, int* alive)
      : path(std::move(path)), entry(entry), follows_quality(follows), alive_(alive) {
    ++*alive_;
  }
  ~LoaderSprite() override { --*alive_; }

  void set_hd_layout(int scale, int frames) override {
    hd_scale = scale;
    hd_frames = frames;
  }
  void set_color_key(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool white) override {
    keys.push_back({ColourKeyCall::plain, r, g, b, white});
  }
  void set_color_key_and_white(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    keys.push_back({ColourKeyCall::plain_and_white, r, g, b, true});
  }
  void set_color_key_flood(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    keys.push_back({ColourKeyCall::flood, r, g, b, false});
  }
  void set_color_key_flood_strong(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    keys.push_back({ColourKeyCall::flood_strong, r, g, b, false});
  }

  // Loads nothing; it counts the requests, so a test can tell none from one or several.
  void ensure_loaded() override { ++loads; }
  void set_smooth(bool on) override { smooth = on; }

  std::string path;
  std::int32_t entry;
  bool follows_quality;
  int loads = 0;
  bool smooth = false;
  int hd_scale = 1;
  int hd_frames = 0;
  std::vector<ColourKeyCall> keys;

 private:
  int* alive_;
};

class RecordingSpriteFactory : public qm::shared::sprite::ISpriteFactory {
 public:
  explicit RecordingSpriteFactory(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Makes no sprite and leaves made alone; sprites come from create_sprite_from_entry.
  qm::shared::sprite::ISprite* create_sprite(const std::string&, std::int32_t, bool) override {
    return nullptr;
  }
  qm::shared::sprite::ISprite* create_sprite_from_entry(
      const std::vector<qm::shared::sprite::FrameRect>&, const std::string& path,
      std::int32_t entry, bool follows) override {
    // Counted before the make_null check, so made is the number of attempts: one refused request
    // gives made 1 and alive 0.
    ++made;
    if (make_null) return nullptr;
    // The sprite keeps the address of alive, so this factory must stay in place until its sprites
    // are destroyed.
    return new LoaderSprite(path, entry, follows, &alive);
  }
  void destroy_sprite(qm::shared::sprite::ISprite* sprite) override {
    // Counts calls, a null sprite included, whereas alive follows the objects themselves.
    ++destroyed;
    delete sprite;
  }
  void set_quality_mode(std::int32_t) override {}
  std::int32_t get_quality_mode() const override { return 0; }
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return folder_.string(); }

  int made = 0;
  int destroyed = 0;
  int alive = 0;
  bool make_null = false;

 private:
  std::filesystem::path folder_;
};

}  // namespace qm::test

#include "client/assets/archive_keystream.h"
#include "tests/support/asset_writer.h"

namespace qm::test {

// An archive of `count` one-rectangle sprites; `hd` gives sprite 0 a marker.
inline Bytes make_test_archive(std::size_t count, const TestHdMarker* hd = nullptr) {
  std::vector<TestSprite> sprites(count);
  for (std::size_t i = 0; i < count; ++i) {
    sprites[i].rects = {{0, 0, 4, 4, 0, 0}};
    // The seed is the index cut to a byte, so sprite 256 gets the same one as sprite 0.
    sprites[i].image = make_image_bytes(8, static_cast<std::uint8_t>(i));
  }
  // With no sprites there is no sprite 0 to mark, so the marker is ignored.
  if (hd != nullptr && count > 0) {
    sprites[0].has_hd_marker = true;
    sprites[0].hd = *hd;
  }
  return make_plain_archive(sprites);
}

// Writes an archive of `count` sprites at `folder`/`name`, enciphered when
// the name ends in ".vrn" in any case.
inline std::string write_test_archive(const std::filesystem::path& folder, const std::string& name,
                                      std::size_t count, const TestHdMarker* hd = nullptr) {
  Bytes bytes = make_test_archive(count, hd);
  const bool vrn = name.size() >= 4 && (name.ends_with(".vrn") || name.ends_with(".VRN"));
  if (vrn) {
    // A fixed nonce, so it brings no variation between runs.
    const AssetNonce nonce{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    bytes = make_enciphered_archive(bytes, qm::shared::sprite::archive_key(), nonce);
  }
  write_bytes(folder / name, bytes);
  return (folder / name).string();
}

}  // namespace qm::test
