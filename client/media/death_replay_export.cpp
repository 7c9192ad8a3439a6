// Saving a death replay as a video: the replay drawn again frame by frame
// off screen and handed to the recorder.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/video_recorder.h"
#include "client/render/renderer.h"
#include "client/windows/options/save_folders.h"

using qm::client::death_replay::clip;

namespace {

constexpr std::uint8_t kEventColour = 10;
constexpr int kVideoFps = 30;
constexpr int kVideoQuality = 20;
// One thirtieth of a second, so it must stay in step with kVideoFps: both the video clock and the
// replay position advance by it for each picture pushed.
constexpr double kVideoFrameMs = 33.333332;
// One second of the last picture closes the video.
constexpr int kTailFrames = 30;
constexpr int kLastNumber = 99;
constexpr const char* kFailed = "Unable to save the death video.";

bool exists(const std::string& path) {
  std::error_code ignored;
  // An error counts as "does not exist"; start_export still cannot overwrite anything then,
  // because it creates the file in exclusive mode.
  return std::filesystem::exists(std::filesystem::u8path(path), ignored);
}

void remove_file(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::u8path(path), ignored);
}

void post(CGame& game, const std::string& line) { game.add_event_message(line.c_str(), kEventColour, true); }

}  // namespace

// Works byte by byte, so "Max-7" becomes "Max_7" and a letter stored as two UTF-8 bytes becomes
// two underscores. No path separator from a player's name can reach the file name.
std::string DeathReplayRecorder::make_video_path(const std::string& name, bool enemy, std::int64_t when) {
  std::string safe;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    safe += plain ? c : '_';
  }
  if (safe.empty()) safe = "Unknown";

  const auto seconds = static_cast<std::time_t>(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::string base = qm::shared::data::map_path_if_packaged("save/Videos") + "/" +
                           (enemy ? "killreplay" : "death") + "_" + stamp + "_" + safe;
  if (!exists(base + ".mp4")) return base + ".mp4";
  for (int n = 2; n <= kLastNumber; ++n) {
    const std::string numbered = base + "_" + std::to_string(n) + ".mp4";
    if (!exists(numbered)) return numbered;
  }
  // Every name is taken: a video is never written over another.
  return {};
}

// Runs once per game frame and pushes at most one picture. The order matters: an ended export is
// collected first, so a waiting request can be answered or started in the same call.
void DeathReplayRecorder::update_export(CGame& game) {
  poll_enemy_camera(game);

  if (export_recorder_ != nullptr && export_recorder_->done()) {
    last_result_id_ = export_clip_ != nullptr ? export_clip_->id : 0;
    last_result_ok_ = export_recorder_->ok();
    last_result_path_ = export_path_;
    // The file was made here, so whatever of it is left after a failure goes.
    if (!last_result_ok_) remove_file(export_path_);
    post(game, last_result_ok_ ? "Video saved to " + export_path_ + "." : kFailed);
    export_recorder_.reset();
    export_clip_.reset();
  }

  const std::shared_ptr<clip> shown = current_clip();
  // A repeated request for the same clip has three outcomes. While an export runs it is dropped,
  // and after a success the old path is posted again. After a failure the id is cleared: with clip
  // 4, last_requested_id_ goes from 4 to 0, so the test below passes and the export is tried
  // again.
  if (save_requested_ && shown != nullptr && shown->id == last_requested_id_) {
    if (export_recorder_ != nullptr) {
      save_requested_ = false;
    } else if (last_result_id_ == shown->id && last_result_ok_) {
      post(game, "Video already saved to " + last_result_path_ + ".");
      save_requested_ = false;
    } else {
      last_requested_id_ = 0;
    }
  }

  // A request for a different clip during an export is not cleared, so it waits here until the
  // recorder is released.
  if (export_recorder_ == nullptr && save_requested_ && build_clip() && shown != nullptr &&
      shown->frames.size() >= 2 && shown->id != last_requested_id_) {
    save_requested_ = false;
    start_export(game, shown);
  }
  // Once the input is done no more pictures are drawn; later calls only wait for done() at the
  // top.
  if (export_recorder_ == nullptr || export_input_done_ || export_clip_ == nullptr) return;

  if (export_recorder_->failed()) {
    export_recorder_->finish();
    export_input_done_ = true;
    return;
  }
  // Returning before any clock moves means a busy recorder delays the export but drops no picture.
  if (!export_recorder_->can_accept() || game.renderer == nullptr) return;

  const clip& out = *export_clip_;
  // The drawing gets the video clock as its time, not the real one, so the video's timing does not
  // depend on how fast the game renders.
  draw_replay(game, out, export_t_, static_cast<std::uint32_t>(video_clock_ms_), 1.0f, {}, {}, false, false);
  std::vector<std::uint8_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const bool got = game.renderer->capture_frame(&pixels, &width, &height);
  const qm::shared::render::RgbaColor black{0, 0, 0, 255};
  // The replay was drawn into the game's own picture, so it is painted over once it has been read
  // back.
  game.renderer->fill_rect(0, 0, game.renderer->get_width(), game.renderer->get_height(), &black);

  // Four bytes per pixel: 1920 by 1080 gives 8294400. Negative sizes are raised to 0 first, as the
  // cast would turn them into huge values.
  const std::size_t expected = static_cast<std::size_t>(std::max(export_w_, 0)) *
                               static_cast<std::size_t>(std::max(export_h_, 0)) * 4;
  // The recorder was started with a fixed size, so a window resized during the export ends it
  // here.
  if (!got || width != export_w_ || height != export_h_ || pixels.size() != expected) {
    export_recorder_->abort();
    export_input_done_ = true;
    return;
  }
  export_recorder_->push_frame(std::move(pixels));
  video_clock_ms_ += kVideoFrameMs;
  const auto duration = static_cast<float>(out.duration_ms);
  if (export_t_ >= duration) {
    // The picture at the end time is itself counted, so it is pushed 30 times in all before the
    // input closes.
    if (++tail_frames_ >= kTailFrames) {
      export_recorder_->finish();
      export_input_done_ = true;
    }
  } else {
    // At speed 0.5 the replay moves about 16.7 ms per picture, which gives slow motion. The clamp
    // makes the last step land exactly on the duration.
    export_t_ = std::min(export_t_ + playback_speed(out, export_t_) * static_cast<float>(kVideoFrameMs), duration);
  }
}

void DeathReplayRecorder::start_export(CGame& game, std::shared_ptr<clip> shown) {
  if (shown == nullptr) return;
  export_clip_ = shown;
  // Set before anything can fail, so a failed start also counts as an attempt for this clip.
  last_requested_id_ = shown->id;
  fill_clip_info(game, *shown);
  // Must come before the file is created, since fopen makes no folders.
  ensure_save_folders();
  export_w_ = game.renderer != nullptr ? game.renderer->get_width() : 0;
  export_h_ = game.renderer != nullptr ? game.renderer->get_height() : 0;

  const std::int64_t when = export_wall_clock_ ? export_wall_clock_() : static_cast<std::int64_t>(std::time(nullptr));
  export_path_ = make_video_path(shown->killer_name, shown->enemy, when);
  // Made here and only when new, so nothing but this export's own file is
  // ever deleted when it fails.
  std::FILE* made = export_path_.empty() ? nullptr : std::fopen(export_path_.c_str(), "wx");
  // Reached when no name was free or the file could not be created. The result is recorded here
  // because without a recorder update_export has nothing to collect.
  if (made == nullptr) {
    export_recorder_.reset();
    export_clip_.reset();
    last_result_id_ = shown->id;
    last_result_ok_ = false;
    last_result_path_.clear();
    post(game, kFailed);
    return;
  }
  std::fclose(made);

  export_recorder_ = std::make_unique<qm::client::VideoRecorder>();
  export_recorder_->start(export_path_, export_w_, export_h_, kVideoFps, kVideoQuality);
  export_t_ = 0;
  video_clock_ms_ = 0;
  tail_frames_ = 0;
  export_input_done_ = false;
}

void DeathReplayRecorder::abort_export() {
  if (export_recorder_ != nullptr) {
    // A video that is already complete stays, though its message never comes.
    const bool complete = export_recorder_->done() && export_recorder_->ok();
    export_recorder_->abort();
    export_recorder_.reset();
    // The recorder deletes only a file it opened itself.
    if (!complete) remove_file(export_path_);
  }
  export_clip_.reset();
}

void DeathReplayRecorder::stop_export_on_exit() { abort_export(); }

void DeathReplayRecorder::restore_export_start_state() {
  // Must come first, as it needs export_path_, cleared below, to delete a partial file.
  abort_export();
  save_requested_ = false;
  last_requested_id_ = 0;
  last_result_id_ = 0;
  last_result_ok_ = false;
  last_result_path_.clear();
  export_path_.clear();
  export_wall_clock_ = {};
  // Slots are labelled with clip ids, and these repeat once the clip counter is set back to 1.
  for (FrameSlot& slot : frame_slots_) slot = FrameSlot{};
  frame_uses_ = 0;
}
