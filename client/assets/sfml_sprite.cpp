// SFMLSprite: construction, loading, colour key and bleed hand-off, unloading
// and the geometry queries. Drawing lives in sfml_sprite_draw.cpp.
#include "client/assets/bounded_image.h"
#include "client/assets/sfml_sprite.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "client/assets/clock.h"
#include "client/assets/gl_texture_filter.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_decode_pool.h"
#include "client/render/sprite_batch.h"

namespace qm::shared::sprite {

// An absolute path keeps later loads independent of a change of working folder. An empty path
// stays empty, since load_now and load_async take that as nothing to load; on an error the path is
// used as given.
std::string absolute_path_string(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return absolute.string();
}

FrameRect logical_frame_rect(const FrameRect& rect, int hd_scale) {
  const int s = hd_scale < 1 ? 1 : hd_scale;
  if (s == 1) return rect;
  FrameRect out = rect;
  // Rounded up, so a frame never loses its last partial logical pixel
  // (a 100-pixel frame at scale 3 is 34 wide).
  out.width = static_cast<std::uint16_t>((rect.width + s - 1) / s);
  out.height = static_cast<std::uint16_t>((rect.height + s - 1) / s);
  // Pivots can be negative, so they go to the nearest whole number instead of up: -50 at scale 3
  // becomes -17.
  out.pivot_x = static_cast<std::int16_t>(std::lround(static_cast<double>(rect.pivot_x) / s));
  out.pivot_y = static_cast<std::int16_t>(std::lround(static_cast<double>(rect.pivot_y) / s));
  return out;
}

// Takes a point in logical pixels relative to the frame and tests the sheet pixel at its scaled
// place: (5, 2) at scale 3 reads (15, 6). Points past the right or lower edge are pulled back to
// the last pixel, while a frame without width or height clamps to -1 and is refused.
bool hit_test_pixels(const sf::Image& image, const FrameRect& rect, int hd_scale, int dx, int dy) {
  const int s = hd_scale < 1 ? 1 : hd_scale;
  int hx = s * dx;
  int hy = s * dy;
  if (hx > rect.width - 1) hx = rect.width - 1;
  if (hy > rect.height - 1) hy = rect.height - 1;
  if (hx < 0 || hy < 0) return false;
  const unsigned px = static_cast<unsigned>(rect.x + hx);
  const unsigned py = static_cast<unsigned>(rect.y + hy);
  const sf::Vector2u size = image.getSize();
  // Rectangles come from the archive and may lie outside a smaller image.
  if (px >= size.x || py >= size.y) return false;
  return image.getPixel(px, py).a != 0;
}

bool sample_pixels(const sf::Image& image, const FrameRect& rect, float u, float v,
                   std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // The negated form also refuses NaN, for which every comparison is false.
  if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return false;
  const unsigned px = rect.x + static_cast<unsigned>(static_cast<float>(rect.width) * u);
  const unsigned py = rect.y + static_cast<unsigned>(static_cast<float>(rect.height) * v);
  const sf::Vector2u size = image.getSize();
  if (px >= size.x || py >= size.y) return false;
  const sf::Color c = image.getPixel(px, py);
  // Pixels less than half opaque count as having no colour, and the outputs stay untouched.
  if (c.a < 128) return false;
  r = c.r;
  g = c.g;
  b = c.b;
  return true;
}

// Reads the rectangles and the header's marker but no pixels; those wait for a load. A failed read
// is not reported: the sprite then has no frames, so frame queries answer empty and load_async
// does nothing.
SFMLSprite::SFMLSprite(render::SFMLRenderer* renderer, const std::string& archive_name,
                       std::int32_t index, bool follows_quality)
    : renderer_(renderer),
      archive_path_(absolute_path_string(archive_name)),
      index_(index),
      follows_quality_(follows_quality) {
  if (index < 0) return;
  try {
    ArchiveSpriteRecord record = read_archive_sprite(archive_path_, static_cast<std::uint64_t>(index));
    rects_ = std::move(record.rects);
    const HdMarker marker = read_hd_marker(record.header.data());
    if (marker.scale > 1 && marker.frames > 0 && !rects_.empty()) {
      hd_scale_ = marker.scale;
      hd_frames_ = marker.frames;
    }
  } catch (const std::exception&) {
    rects_.clear();
  }
}

// Opens no archive, since the rectangles are already known; a high-definition scale has to come
// later through set_hd_layout.
SFMLSprite::SFMLSprite(render::SFMLRenderer* renderer, const std::vector<FrameRect>& rects,
                       const std::string& archive_name, std::int32_t index, bool follows_quality)
    : renderer_(renderer),
      archive_path_(absolute_path_string(archive_name)),
      index_(index),
      rects_(rects),
      follows_quality_(follows_quality) {}

SFMLSprite::~SFMLSprite() { unload(); }

// For a high-definition sheet this is the number of logical frames, which can differ from the
// number of rectangles. Callers count in logical frames, and select_hd_rect turns one into a
// rectangle index.
int SFMLSprite::frame_count() const {
  return hd_scale_ < 2 ? static_cast<int>(rects_.size()) : hd_frames_;
}

int SFMLSprite::hd_rect_count() const {
  return hd_scale_ >= 2 ? static_cast<int>(rects_.size()) : 0;
}

int SFMLSprite::select_hd_rect(int frame) const {
  if (hd_scale_ <= 1) return frame;
  return select_hd_rect_index(static_cast<int>(rects_.size()), hd_frames_, frame);
}

FrameRect SFMLSprite::frame_rect(int frame) const {
  if (frame < 0 || frame >= frame_count()) return FrameRect{};
  const int i = select_hd_rect(frame);
  // Checked again because the marker's frame count and the rectangle list are separate data and
  // need not agree.
  if (i < 0 || i >= static_cast<int>(rects_.size())) return FrameRect{};
  return logical_frame_rect(rects_[static_cast<std::size_t>(i)], hd_scale_);
}

void SFMLSprite::frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                              int& bottom) const {
  if (frame < 0 || frame >= frame_count()) {
    left = top = right = bottom = 0;
    return;
  }
  const FrameRect r = frame_rect(frame);
  left = x + r.pivot_x;
  top = y + r.pivot_y;
  right = left + r.width;
  bottom = top + r.height;
}

void SFMLSprite::set_bounds_at(int x, int y, int frame) {
  if (frame < 0 || frame >= frame_count()) {
    // A top of -1 is the mark by which last_bounds knows that nothing is recorded.
    last_ = BoundsRect{0, -1, 0, 0};
    return;
  }
  frame_bounds(x, y, frame, last_.left, last_.top, last_.right, last_.bottom);
}

bool SFMLSprite::last_bounds(int& left, int& top, int& right, int& bottom) const {
  if (last_.top == -1) return false;
  left = last_.left;
  top = last_.top;
  right = last_.right;
  bottom = last_.bottom;
  return true;
}

BoundsRect SFMLSprite::last_bounds_rect() const { return last_; }

// The logical rectangle is tested first, so a miss never triggers a load; only a point inside it
// goes on to the pixel test.
bool SFMLSprite::hit_test(int x, int y, int frame, int point_x, int point_y) {
  if (frame < 0 || frame >= frame_count()) return false;
  const FrameRect r = frame_rect(frame);
  const int left = x + r.pivot_x;
  const int top = y + r.pivot_y;
  if (point_x < left || point_x >= left + r.width || point_y < top || point_y >= top + r.height) {
    return false;
  }
  ensure_loaded();
  // With no pixels to ask, the whole rectangle counts as hit.
  if (!image_ || image_->getSize().x == 0) return true;
  const FrameRect& hd = rects_[static_cast<std::size_t>(select_hd_rect(frame))];
  return hit_test_pixels(*image_, hd, hd_scale_, point_x - left, point_y - top);
}

bool SFMLSprite::sample_color(int frame, float u, float v, std::uint8_t& r, std::uint8_t& g,
                              std::uint8_t& b) {
  if (frame < 0 || frame >= frame_count()) return false;
  if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return false;
  ensure_loaded();
  if (!image_ || image_->getSize().x == 0) return false;
  const FrameRect& hd = rects_[static_cast<std::size_t>(select_hd_rect(frame))];
  return sample_pixels(*image_, hd, u, v, r, g, b);
}

// Bytes already in encoded_ only need decoding; otherwise load_now reads them or takes over a
// pending job. A failure leaves loaded_ false, so the next call tries again.
void SFMLSprite::ensure_loaded() {
  if (loaded_) return;
  if (encoded_.empty()) {
    load_now();
  } else {
    finish_load();
  }
}

bool SFMLSprite::load_now() {
  // A pending job is already fetching the same sprite, so its result is used instead of reading
  // the archive twice.
  if (job_) return finish_load();
  if (archive_path_.empty() || index_ < 0) return false;
  const auto start = std::chrono::steady_clock::now();
  try {
    ArchiveSpriteRecord record =
        read_archive_sprite_image(archive_path_, static_cast<std::uint64_t>(index_));
    encoded_ = std::move(record.image);
  } catch (const std::exception&) {
    return false;
  }
  const bool ok = finish_load();
  record_sprite_load_time(start, archive_path_);
  return ok;
}

// Brings a sprite to the loaded state from either a decode job or the bytes in encoded_. A job
// that has not started is run here, a running one is waited for, and a finished one is simply
// collected. Both sources then share the colour key, the texture upload and the reset of the
// per-frame data.
bool SFMLSprite::finish_load() {
  if (loaded_) return true;
  if (job_) {
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<sprite_decode_job> job = std::move(job_);
    job_.reset();
    // The sprite lets go of the job and leaves the pending list before running or awaiting it, so
    // neither still refers to the sprite if the load fails.
    job->owner = nullptr;
    remove_pending_sprite(this);
    bool main_thread_work = false;
    {
      std::unique_lock<std::mutex> lock(job->mutex);
      if (!job->started) {
        // Claimed in the same hold of the lock that saw the job not started, which leaves no gap
        // between the test and the claim. The decoding itself runs with the lock released.
        job->claimed = true;
        lock.unlock();
        run_sprite_decode_job(*job);
        main_thread_work = true;
      } else if (!job->done) {
        // The condition is tested again on each wake-up, so a spurious one does not let an
        // unfinished result through.
        job->finished.wait(lock, [&] { return job->done; });
        main_thread_work = true;
      }
    }
    if (job->ok) {
      image_ = std::move(job->image);
      bled_pixels_ = std::move(job->bled_pixels);
      job_bleed_ = job->bleed;
    }
    const bool ok = job->ok;
    job.reset();
    if (main_thread_work) {
      record_sprite_load_time(start, archive_path_);
    } else if (ok) {
      // Counts only jobs that were complete on arrival and so cost this thread no decoding or
      // waiting.
      ++sprite_load_stats().background_count;
    }
    if (!ok) return false;
  } else {
    if (encoded_.empty()) return false;
    auto decoded = std::make_unique<sf::Image>();
    if (!qm::shared::image::decode_image(encoded_, *decoded)) return false;
    image_ = std::move(decoded);
  }
  // A job that succeeded without an image gets an empty one, which the size test below turns into
  // a normal failure instead of a null access.
  if (!image_) image_ = std::make_unique<sf::Image>();
  // The key changes the image before the upload, so hit_test and sample_color see the same
  // transparency as the texture. Sheets with a scale above 1 are not keyed.
  if (key_enabled_ && hd_scale_ <= 1) apply_color_key(*image_, key_);
  const sf::Vector2u size = image_->getSize();
  image_width_ = static_cast<std::uint16_t>(size.x);
  image_height_ = static_cast<std::uint16_t>(size.y);
  if (!texture_) texture_ = std::make_unique<sf::Texture>();
  if (size.x == 0 || size.y == 0 || !texture_->loadFromImage(*image_)) {
    texture_.reset();
    image_.reset();
    bled_pixels_.clear();
    job_bleed_ = false;
    return false;
  }
  // A job that was asked to bleed but brought no pixels has nothing left to upload, so the bleed
  // counts as done. Otherwise it is still open, and apply_alpha_bleed can do it later.
  bleed_applied_ = job_bleed_ && bled_pixels_.empty();
  job_bleed_ = false;
  texture_->setSmooth(false);
  if (smooth_mode_) {
    texture_->setSmooth(true);
    texture_->generateMipmap();
  }
  // No filter is on record for the new texture, so the next set_filter_mode call really sets one.
  filter_ = -1;
  encoded_.clear();
  encoded_.shrink_to_fit();
  // One box per rectangle, all marked unknown because they would describe the previous pixels.
  opaque_.assign(rects_.size(), PixelBox{});
  solid_.assign(rects_.size(), PixelBox{});
  opaque_known_.assign(rects_.size(), false);
  // Set last, so every failure above leaves the sprite unloaded.
  loaded_ = true;
  return true;
}

void SFMLSprite::load_async(bool bleed) {
  // Does nothing when the sprite is loaded, has a job under way or already holds its bytes, or
  // when there is no archive or frame to load.
  if (loaded_ || job_ || !encoded_.empty() || archive_path_.empty() || rects_.empty()) return;
  auto job = std::make_shared<sprite_decode_job>();
  job->archive_path = archive_path_;
  job->index = index_;
  // finish_load applies the colour key after the job, so pixels bled beforehand would lack it. A
  // scale above 1 skips the key, and the job may bleed after all.
  job->bleed = bleed && (!key_enabled_ || hd_scale_ > 1);
  job->owner = this;
  // The job is shared, so the sprite can drop its reference in unload while the queue still holds
  // one.
  job_ = job;
  pending_decode_sprites().push_back(this);
  queue_sprite_decode_job(std::move(job));
}

void SFMLSprite::apply_alpha_bleed() {
  bleed_applied_ = true;
  filter_ = -1;
  if (!loaded_) return;
  render::release_batched_texture(texture_.get());  // pending quads keep the old pixels
  if (bled_pixels_.empty()) {
    std::vector<std::uint8_t> copy;
    // The bleed goes into a copy for the texture; image_ keeps its own pixels, so hit tests are
    // not affected.
    if (image_ && bleed_transparent_pixels(*image_, copy)) texture_->update(copy.data());
  } else {
    // The update reads width * height * 4 bytes, 8192 for a 64x32 sheet, so a buffer of any other
    // size is not uploaded.
    if (bled_pixels_.size() == static_cast<std::size_t>(image_width_) * image_height_ * 4) {
      texture_->update(bled_pixels_.data());
    }
    bled_pixels_.clear();
    bled_pixels_.shrink_to_fit();
  }
}

// Gives up a pending job without waiting for it, then frees the pixels and the texture. The
// rectangles, path and colour key stay, so geometry queries still answer and the sprite can be
// loaded again.
void SFMLSprite::unload() {
  if (job_) {
    {
      // The inner block releases the mutex before job_.reset(), which may destroy the job together
      // with its mutex.
      std::lock_guard<std::mutex> lock(job_->mutex);
      job_->claimed = true;
    }
    job_->owner = nullptr;
    job_.reset();
    remove_pending_sprite(this);
  }
  bled_pixels_.clear();
  bled_pixels_.shrink_to_fit();
  job_bleed_ = false;
  if (loaded_) {
    render::release_batched_texture(texture_.get());  // no pending quad outlives the texture
    texture_.reset();
    filter_ = -1;
    recycle_sprite_image(std::move(image_));
    encoded_.clear();
    encoded_.shrink_to_fit();
    image_width_ = image_height_ = 0;
    opaque_.clear();
    solid_.clear();
    opaque_known_.clear();
    loaded_ = false;
  }
}

// Asks without waiting for the decode; false also means that there is no job at all.
bool SFMLSprite::job_done() const {
  if (!job_) return false;
  std::lock_guard<std::mutex> lock(job_->mutex);
  return job_->done;
}

// The time is cut to 32 bits and so starts again from zero after about 49.7 days of milliseconds.
void SFMLSprite::touch() { last_used_ms_ = static_cast<std::uint32_t>(get_time_ms()); }

void SFMLSprite::set_filter_mode(std::uint8_t mode) {
  // Skips the GL call when the mode is already set. A smooth sprite keeps the mipmap filtering it
  // was given.
  if (smooth_mode_ || filter_ == mode || !texture_) return;
  filter_ = mode;
  render::gl_set_texture_filter(*texture_, mode == 1);
}

void SFMLSprite::set_texture_filter(bool linear) {
  if (!smooth_mode_) set_filter_mode(linear ? 1 : 0);
}

// Unless the sprite is smooth, the filter goes back to mode 0 first, whatever an earlier draw
// chose. The result is null while nothing is loaded.
const sf::Texture* SFMLSprite::texture_for_batch() {
  set_filter_mode(0);
  return texture_.get();
}

// Like the other key setters, only stores the key: finish_load applies it, so an already loaded
// sprite keeps its pixels until it is loaded again.
void SFMLSprite::set_color_key(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool key_white) {
  key_enabled_ = true;
  key_ = ColorKey{r, g, b, key_white, false, false};
}

void SFMLSprite::set_color_key_and_white(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  set_color_key(r, g, b, true);
}

void SFMLSprite::set_color_key_flood(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  key_enabled_ = true;
  key_ = ColorKey{r, g, b, false, true, false};
}

void SFMLSprite::set_color_key_flood_strong(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  key_enabled_ = true;
  key_ = ColorKey{r, g, b, false, true, true};
}

// Switching on changes a loaded texture at once, after its pending quads are released. Switching
// off only clears the flag, which lets set_filter_mode act again.
void SFMLSprite::set_smooth(bool on) {
  smooth_mode_ = on;
  if (on && loaded_ && texture_) {
    render::release_batched_texture(texture_.get());
    texture_->setSmooth(true);
    texture_->generateMipmap();
  }
}

void SFMLSprite::set_hd_layout(int scale, int frames) {
  // Invalid values are ignored and leave the current layout in place, so a scale of 1 does not
  // switch high definition off.
  if (scale > 1 && frames > 0 && !rects_.empty()) {
    hd_scale_ = scale;
    hd_frames_ = frames;
  }
}

}  // namespace qm::shared::sprite
