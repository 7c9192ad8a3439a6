#include "client/ui/hud/screen_notice.h"

#include "client/assets/clock.h"
#include "client/media/audio_manager.h"

void ScreenNotice::show(const std::string& image_path, const std::string& sound_path) {
  image = image_path;
  shown_ms = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  shown = 1;
  if (!sound_path.empty()) AudioManager::instance().play_sound_file(sound_path.c_str(), true);
}
