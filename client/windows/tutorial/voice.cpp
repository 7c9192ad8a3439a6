// The guide's spoken lines: one MP3 per key in the interface language, English
// when that one is missing, played as the game's single voice line; a step's
// line is retried a while before the guide gives up on it.
#include <cstdint>
#include <string>
#include <utility>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

namespace {

constexpr const char* kLanguageCodes[] = {"en", "es", "ko", "pl", "zh", "ms"};
constexpr const char* kEnglish = "en";
// A line this short or shorter is a failed start, not speech.
constexpr float kShortestLineSeconds = 0.2f;
constexpr int kVoiceTries = 24;
constexpr std::uint32_t kVoiceRetryMs = 250;

VoicePlayer& test_player() {
  static VoicePlayer player;
  return player;
}

const char* language_code() {
  const int language = ConfigManager::get().display.language;
  constexpr int count = static_cast<int>(sizeof kLanguageCodes / sizeof kLanguageCodes[0]);
  return language >= 0 && language < count ? kLanguageCodes[language] : kEnglish;
}

std::string voice_path(const char* code, const std::string& key) {
  return std::string("sounds/voice/navi_") + code + "_" + key + ".mp3";
}

// Keys come from the tutorial file: one that could climb out of the voice
// folder names no line.
bool safe_key(const std::string& key) {
  return key.find('/') == std::string::npos && key.find('\\') == std::string::npos &&
         key.find("..") == std::string::npos;
}

float play_line(const std::string& path) {
  if (test_player()) return test_player()(path);
  return AudioManager::instance().play_voice_line(path.c_str());
}

const char* yes_no(bool on) { return on ? "true" : "false"; }

}  // namespace

std::uint32_t play_voice(const std::string& key) {
  if (!safe_key(key)) return 0;
  const char* code = language_code();
  float seconds = play_line(voice_path(code, key));
  if (!(seconds > kShortestLineSeconds) && std::string(code) != kEnglish) {
    seconds = play_line(voice_path(kEnglish, key));
  }
  if (!(seconds > kShortestLineSeconds)) return 0;
  return static_cast<std::uint32_t>(static_cast<double>(seconds) * 1000.0);
}

void step_voice_tick(CGame&) {
  NaviState& s = state();
  if (s.steps.empty()) return;
  const int i = s.current_index;
  if (i == s.voice_done_index) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (i != s.voice_try_index) {
    s.voice_try_index = i;
    s.voice_attempts = 0;
  } else if (s.voice_attempts > 0 && now - s.voice_last_try_ms < kVoiceRetryMs) {
    return;
  }

  s.voice_last_try_ms = now;
  const std::string key = current_step().id;
  const std::uint32_t length = play_voice(key);
  if (length > 0) {
    s.voice_done_index = i;
    s.voice_ms = length;
    s.voice_attempts = 0;
    // The step's display time counts from the start of its voice.
    s.step_start_ms = now;
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(0, qm::logger::log,
                        "[Navi] voz paso " + std::to_string(i) + " ok \xE2\x80\x94 idioma '" + language_code() + "' " +
                            std::to_string(length) + " ms");
    }
    return;
  }

  if (++s.voice_attempts < kVoiceTries) return;
  s.voice_done_index = i;
  s.voice_attempts = 0;
  s.voice_ms = 0;
  const std::string path = voice_path(language_code(), key);
  const bool exists = qm::shared::data::path_exists(qm::shared::data::resolve_data_path(path));
  const AudioManager& audio = AudioManager::instance();
  qm::logger::write(0, qm::logger::warn,
                    "[Navi] voz paso " + std::to_string(i) + " SIN sonido tras " + std::to_string(kVoiceTries) +
                        " intentos \xE2\x80\x94 '" + path + "' existe=" + yes_no(exists) +
                        " audio_disponible=" + yes_no(audio.is_open()) + " efectos=" + yes_no(audio.sound_enabled()) +
                        " master=" + yes_no(audio.master_enabled()) + " vol=" + std::to_string(audio.sound_volume()));
}

void set_voice_player_for_tests(VoicePlayer player) { test_player() = std::move(player); }

}  // namespace qm::client::navi
