// What the animated ground shaders share: their one-time shader set-up, the
// per-sheet masks built by background jobs and polled without waiting, the
// read-back of a sheet's pixels and the animation time.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/effects/shaders/terrain_masks.h"

namespace sf {
class RenderTarget;
class Shader;
class Texture;
class VertexArray;
}  // namespace sf

namespace qm::client::terrain_effect {

// The animation time wraps every 4 hours so the shaders' floats keep their precision.
inline constexpr std::int64_t kTimeWrapMs = 14'400'000;

// (ms mod 4 hours) in seconds.
float wrapped_seconds(std::int64_t ms);

struct MaskSize {
  unsigned width = 0;
  unsigned height = 0;
  bool operator==(const MaskSize&) const = default;
};

// A job's bytes as the RGBA pixels of a mask of `size`: one byte a pixel
// becomes (v, v, v, 255), four are taken as they are. None when the bytes do
// not fill the size exactly (an empty mask from a builder, a zero size).
std::optional<std::vector<std::uint8_t>> mask_rgba(const MaskBytes& bytes, MaskSize size, int channels);

using SharedPixels = std::shared_ptr<const std::vector<std::uint8_t>>;

// Reads the texture back from the graphics card (main thread only) into a
// shared, read-only RGBA copy the jobs can hold; `size` gets its size.
SharedPixels snapshot_texture_pixels(const sf::Texture& texture, MaskSize& size);

// Uploads `bytes` (one or four bytes a pixel) into `mask`, smoothing off.
// False when the bytes do not fit the size or the texture cannot take it.
bool upload_mask(sf::Texture& mask, const MaskBytes& bytes, MaskSize size, int channels);

// Draws the batch with ordinary alpha blending, no transform, the sheet and the shader.
void draw_batch(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet,
                const sf::Shader& shader);

// A member's shader, set up once a run.
struct ShaderSlot {
  bool tried = false;
  bool ok = false;
  std::unique_ptr<sf::Shader> shader;
  ShaderSlot();
  ~ShaderSlot();
};

// The lines a member logs when its shader cannot run.
struct SetupLines {
  std::string_view no_support;
  std::string_view compile_error;
};

// Runs the set-up the first time (the common vertex stage with `fragment`,
// then `constants` on the shader) and answers whether the shader is ready.
// Each failure logs its line once: later calls answer the stored result.
bool ensure_shader(ShaderSlot& slot, const char* fragment, const SetupLines& lines,
                   void (*constants)(sf::Shader&));
bool ensure_shader(ShaderSlot& slot, const char* vertex, const char* fragment, const SetupLines& lines,
                   void (*constants)(sf::Shader&));

// The common vertex stage: screen position on as v_screen, the fixed
// transforms, the vertex colour.
extern const char* const kVertexStage;
// hash, noise and fbm.
extern const std::string kNoiseBlock;
// The sheet, its mask and the view, as every member's main reads them.
extern const char* const kFragmentPrelude;
// The main that blends effect_colour(world pixel, uv, sheet texel, mask texel) in by the mask.
extern const char* const kBlendMain;

// What tells two sheets made at one address apart: a texture made anew
// there has a name or a size of its own.
struct SheetStamp {
  unsigned handle = 0;
  unsigned width = 0;
  unsigned height = 0;
  bool operator==(const SheetStamp&) const = default;
};
SheetStamp stamp_of(const sf::Texture& sheet);

// Sheets with a mask at once; past it a finished one makes room.
inline constexpr std::size_t kMaxMaskSheets = 512;

// The masks of the sheets a member has met, by sheet address and stamp. A
// sheet's first call starts its job and answers none; later calls poll it
// without waiting, take its bytes once and upload them; from then on the
// entry is final (a failed upload leaves an empty mask, so the sheet stays
// plain) until another sheet turns up at its address.
template <class Mask>
class MaskJobs {
 public:
  struct Job {
    std::future<MaskBytes> bytes;
    MaskSize size;
  };

  // start() -> Job (main thread: snapshot and launch);
  // upload(Mask&, const MaskBytes&, MaskSize) -> bool; failed() logs.
  template <class Start, class Upload, class Failed>
  const Mask* mask_for(const void* sheet, SheetStamp stamp, Start&& start, Upload&& upload, Failed&& failed) {
    auto found = entries_.find(sheet);
    if (found != entries_.end() && !(found->second.stamp == stamp)) {
      // The old sheet's job is waited out first: dropping a running job's
      // future would wait for it here.
      if (running(found->second)) return nullptr;
      entries_.erase(found);
      found = entries_.end();
    }
    if (found == entries_.end()) {
      if (entries_.size() >= kMaxMaskSheets) drop_a_finished_entry();
      found = entries_.emplace(sheet, Entry{}).first;
      found->second.stamp = stamp;
    }
    Entry& entry = found->second;
    if (entry.ready) return &entry.mask;
    if (!entry.job.valid()) {
      Job job = start();
      entry.job = std::move(job.bytes);
      entry.size = job.size;
      return nullptr;
    }
    if (entry.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    const MaskBytes bytes = take(entry.job);
    if (!upload(entry.mask, bytes, entry.size)) {
      failed();
      entry.size = {};
      entry.mask = Mask{};
    }
    entry.ready = true;
    return &entry.mask;
  }

  // The size recorded for the sheet's mask (0 after a failed upload).
  MaskSize size_of(const void* sheet) const {
    const auto it = entries_.find(sheet);
    return it == entries_.end() ? MaskSize{} : it->second.size;
  }
  std::size_t sheets() const { return entries_.size(); }

 private:
  struct Entry {
    std::future<MaskBytes> job;
    MaskSize size;
    Mask mask{};
    bool ready = false;
    SheetStamp stamp;
  };

  static bool running(const Entry& entry) {
    return entry.job.valid() && entry.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }
  void drop_a_finished_entry() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!running(it->second)) {
        entries_.erase(it);
        return;
      }
    }
  }

  // A job that threw reads as an empty mask, which no upload accepts.
  static MaskBytes take(std::future<MaskBytes>& job) {
    try {
      return job.get();
    } catch (const std::exception&) {
      return {};
    }
  }

  std::map<const void*, Entry> entries_;
};

// A member whose job is a plain mask builder over a snapshot of the sheet:
// the sheet's mask (`channels` bytes a pixel) once built and uploaded;
// `upload_failed` is the member's line when the upload fails.
using MaskBuilder = MaskBytes (*)(Pixels rgba, int width, int height);
const sf::Texture* sheet_mask(MaskJobs<sf::Texture>& masks, const sf::Texture& sheet, MaskBuilder build,
                              int channels, std::string_view upload_failed);

// A mask the sheet may be drawn with: there, of the sheet's size, not empty.
bool mask_fits(const sf::Texture* mask, const sf::Texture& sheet);

}  // namespace qm::client::terrain_effect
