/*
 * Paints a framed plate and makes a plain tone, and writes both below the folder at the paths the
 * client's notice texts name, so picture and sound are found without a path of their own here.
 */
#include "tools/dev_world/art_event_banner.h"

#include <cstdint>

#include "client/world/notify/world_notice_texts.h"
#include "tests/support/sound_archive_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kFrameWidth = 12;
constexpr int kSampleRate = 22050;
constexpr double kToneHz = 392.0;

}  // namespace

void write_event_banner_art(const std::filesystem::path& folder) {
  namespace text = world_notice_text;
  Canvas plate(kEventBannerWidth, kEventBannerHeight);
  plate.fill_rect(0, 0, kEventBannerWidth, kEventBannerHeight, kEventBannerFrame);
  // What the first fill leaves uncovered is the frame, 12 pixels on each side around a middle of
  // 488 x 232.
  plate.fill_rect(kFrameWidth, kFrameWidth, kEventBannerWidth - 2 * kFrameWidth,
                  kEventBannerHeight - 2 * kFrameWidth, kEventBannerPlate);
  write_png(plate, folder / text::kCrusadeBanner);

  qm::test::WavShape shape;
  shape.sample_rate = kSampleRate;
  // Length in samples: 4 seconds at 22050 a second are 88200.
  shape.frames = static_cast<std::uint32_t>(kEventBannerSoundSeconds * kSampleRate);
  shape.frequency = kToneHz;
  // A wave file under the sound's own name: the client's decoder goes by
  // the bytes, not the extension.
  qm::test::write_bytes(folder / text::kCrusadeBannerSound, qm::test::make_wav(shape));
}

}  // namespace qm::dev_world
