// The effect side of the sound service: start-up, the banks, routing,
// distance fall-off, the overlap limit, the voice pool, named sounds, voice
// notes and the reaping of finished voices.
#include "client/media/audio_manager.h"

#include <algorithm>

#include "client/base/logger.h"
#include "client/media/audio_gain.h"
#include "client/media/audio_log_lines.h"
#include "client/media/sound_archive.h"
#include "client/render/screen_layout.h"
#include "platform/audio.h"

namespace pa = platform::audio;

namespace {

// A voice note's voice plays no bank sound.
constexpr int kPcmCategory = -1;

// Effect ids that follow the interface volume and switch instead of the general sound ones.
// routed_group and routed_switch both ask here, so a change moves an id in both at once.
bool is_ui_effect(int id) {
  return id == 14 || id == 23 || id == 24 || id == 25 || id == 29 || id == 53;
}

}  // namespace

// The local static is built on the first call and destroyed at program exit.
AudioManager& AudioManager::instance() {
  static AudioManager manager;
  return manager;
}

AudioVoice::AudioVoice() = default;
AudioVoice::~AudioVoice() = default;
FileSound::FileSound() = default;
FileSound::~FileSound() = default;

AudioManager::AudioManager() = default;

// Sources first, then the groups, then the engine: the member order does it.
AudioManager::~AudioManager() = default;

bool AudioManager::initialize() {
  // Repeats the first answer, so after a failed start each later call returns false without trying
  // the device again, until shutdown clears the flag.
  if (init_attempted_) return initialised_;
  engine_ = std::make_unique<pa::Engine>();
  if (!engine_->start()) {
    qm::logger::write(0, qm::logger::warn, qm::client::audio_log::kNoOutput);
    engine_.reset();
    initialised_ = false;
    init_attempted_ = true;
    return false;
  }
  create_groups();
  // Must follow create_groups: it hands the stored volumes and switches to the groups just made.
  apply_gains();
  initialised_ = true;
  init_attempted_ = true;
  qm::logger::write(0, qm::logger::log, qm::client::audio_log::device_opened(engine_->output_name()));
  return true;
}

void AudioManager::create_groups() {
  sound_group_ = engine_->create_group();
  ambient_group_ = engine_->create_group();
  ui_group_ = engine_->create_group();
}

// Pushes the volume fields out as gains, 40 becoming 0.4, with a switched-off master, ambient or
// interface group at 0. The null tests let it run before the engine exists. The sound switch is
// not read here; it acts through routed_switch when a sound is about to start.
void AudioManager::apply_gains() {
  if (engine_) engine_->set_master_volume(master_enabled_ ? volume_gain(master_volume_) : 0.0f);
  if (sound_group_) sound_group_->set_volume(volume_gain(sound_volume_));
  if (ambient_group_) ambient_group_->set_volume(ambient_enabled_ ? volume_gain(ambient_volume_) : 0.0f);
  if (ui_group_) ui_group_->set_volume(ui_enabled_ ? volume_gain(ui_volume_) : 0.0f);
  apply_music_volume();
}

void AudioManager::update() { reap_finished_voices(); }

// Stops the voice and drops it before the sample copy it plays from, then clears the flags so the
// entry counts as free. It does no harm on an entry that is already free, which play_sound and
// release_sources rely on.
void AudioManager::release_voice(AudioVoice& voice) {
  if (voice.sound) voice.sound->stop();
  voice.sound.reset();
  voice.pcm_copy.reset();
  voice.in_use = false;
  voice.started = false;
  voice.pcm = false;
}

void AudioManager::reap_finished_voices() {
  for (AudioVoice& voice : voices_) {
    // An entry marked as started but holding no sound counts as finished too.
    if (voice.in_use && voice.started && !(voice.sound && voice.sound->is_playing())) release_voice(voice);
  }
  // Stopped voice lines and ended jingles go here too.
  std::erase_if(sound_files_, [](const std::unique_ptr<FileSound>& f) {
    return !f || !f->created || !(f->sound && f->sound->is_playing());
  });
}

// Must test the same ids as routed_switch, or a sound would obey one group's switch and another's
// volume. Named sounds have category 2 but ids from kNamedSoundBase up, so they fall through to
// the sound group.
pa::Group* AudioManager::routed_group(int category, int id) const {
  if (category == 2 && id == 38) return ambient_group_.get();
  if (category == 2 && is_ui_effect(id)) return ui_group_.get();
  return sound_group_.get();
}

bool AudioManager::routed_switch(int category, int id) const {
  if (category == 2 && id == 38) return ambient_enabled_;
  if (category == 2 && is_ui_effect(id)) return ui_enabled_;
  return sound_enabled_;
}

// Turns category and id into a slot, or null when the id is out of range or the slot never loaded.
// Named sounds share category 2: id 10003 is named_slots_[3]. The pointer stays valid only until
// the slot is freed.
const SoundBankSlot* AudioManager::find_bank_sound(int category, int id) const {
  const SoundBankSlot* slot = nullptr;
  // Comes before the casts below, which would turn a negative id into a huge index.
  if (id < 0) return nullptr;
  if (category == 0 && id < kCharacterSlots) {
    slot = &character_slots_[static_cast<std::size_t>(id)];
  } else if (category == 1 && id < kMonsterSlots) {
    slot = &monster_slots_[static_cast<std::size_t>(id)];
  } else if (category == 2 && id < kEffectSlots) {
    slot = &effect_slots_[static_cast<std::size_t>(id)];
  } else if (category == 2 && id >= kNamedSoundBase &&
             static_cast<std::size_t>(id - kNamedSoundBase) < named_slots_.size()) {
    slot = named_slots_[static_cast<std::size_t>(id - kNamedSoundBase)].get();
  }
  return slot != nullptr && slot->loaded ? slot : nullptr;
}

bool AudioManager::start_voice(AudioVoice& voice, const SoundBankSlot& slot, pa::Group* group) {
  voice.sound = engine_->create_voice(slot.data, group);
  return voice.sound != nullptr;
}

void AudioManager::play_sound(int category, int id, int distance, int pan) {
  // Drops the oldest entry before adding, so the list stays within kKeptSoundRequests. Requests
  // are recorded ahead of the checks below, so silent ones show up as well.
  if (sound_requests_.size() >= kKeptSoundRequests) sound_requests_.pop_front();
  sound_requests_.push_back({category, id, distance, pan});

  if (!initialised_ || !routed_switch(category, id)) return;
  reap_finished_voices();
  const SoundBankSlot* slot = find_bank_sound(category, id);
  if (slot == nullptr) return;

  float gain = 1.0f;
  if (distance > 0) {
    const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
    // Range is the larger screen side in 64-pixel tiles plus 4, and at least 10. At 800x600 that
    // is max(12, 547 / 64 + 1 = 9) + 4 = 16, so distance 4 plays at gain 0.75 and distance 16 not
    // at all. A distance of 0 or less skips this and keeps full gain.
    int range = std::max(layout.logical_width / 64, (layout.logical_height - 53) / 64 + 1);
    range = std::max(range + 4, 10);
    // Leaving here, ahead of the overlap limit, keeps a sound too far to hear from cutting off an
    // audible copy.
    if (distance >= range) return;
    gain = 1.0f - static_cast<float>(distance) / static_cast<float>(range);
    if (gain < 0.01f) return;
  }

  // At most two copies of one sound after this one starts: the oldest goes.
  AudioVoice* oldest = nullptr;
  int copies = 0;
  for (AudioVoice& v : voices_) {
    if (!v.in_use || !v.started || v.pcm || v.category != category || v.id != id) continue;
    if (!(v.sound && v.sound->is_playing())) continue;
    ++copies;
    if (oldest == nullptr || v.start_number < oldest->start_number) oldest = &v;
  }
  // Done before the search below, so the entry given up here can serve the new sound even when the
  // pool was full.
  if (copies >= 2 && oldest != nullptr) release_voice(*oldest);

  auto free_voice = std::find_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) {
    // A voice may end after the reap above, so a started entry that no longer plays is taken as
    // free as well.
    return !v.in_use || (v.started && !(v.sound && v.sound->is_playing()));
  });
  if (free_voice == voices_.end()) return;  // a playing voice is never cut
  AudioVoice& voice = *free_voice;
  release_voice(voice);
  // On failure in_use is still false, so the entry stays free.
  if (!start_voice(voice, *slot, routed_group(category, id))) return;
  voice.in_use = true;
  voice.started = true;
  voice.category = category;
  voice.id = id;
  voice.start_number = ++start_counter_;
  // Gain and pan are set before play so that the sound does not begin at the wrong level.
  voice.sound->set_volume(gain);
  // Pan 50 becomes 0.5, and values beyond 100 either way are held at full left or right.
  if (pan != 0) voice.sound->set_pan(std::clamp(static_cast<float>(pan) / 100.0f, -1.0f, 1.0f));
  voice.sound->play();
}

// Unlike play_sound, this has no fall-off, no overlap limit and no entry in the request list. The
// loop holds its pool entry until stop_sound, stop_all_sounds or a release ends it, and each
// further call takes another entry.
void AudioManager::play_looping_sound(int category, int id) {
  if (!initialised_ || !routed_switch(category, id)) return;
  const SoundBankSlot* slot = find_bank_sound(category, id);
  if (slot == nullptr) return;
  reap_finished_voices();
  auto free_voice = std::find_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.in_use; });
  if (free_voice == voices_.end()) return;
  AudioVoice& voice = *free_voice;
  if (!start_voice(voice, *slot, routed_group(category, id))) return;
  voice.in_use = true;
  voice.started = true;
  voice.category = category;
  voice.id = id;
  voice.start_number = ++start_counter_;
  voice.sound->set_looping(true);
  voice.sound->play();
}

void AudioManager::stop_sound(int category, int id) {
  for (AudioVoice& v : voices_) {
    if (v.in_use && v.started && !v.pcm && v.category == category && v.id == id) release_voice(v);
  }
}

// Covers voice notes as well, but not music, ambience or sound files, which live outside the pool.
void AudioManager::stop_all_sounds() {
  for (AudioVoice& v : voices_) {
    if (v.in_use) release_voice(v);
  }
}

bool AudioManager::play_pcm(const std::int16_t* samples, std::uint32_t frames, int sample_rate,
                            std::uint32_t channels) {
  if (!initialised_ || samples == nullptr || frames == 0 || sample_rate <= 0 || channels == 0) return false;
  reap_finished_voices();
  auto free_voice = std::find_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.in_use; });
  if (free_voice == voices_.end()) return false;
  AudioVoice& voice = *free_voice;
  voice.pcm_copy = pa::Sample::from_s16(samples, frames, channels, static_cast<std::uint32_t>(sample_rate));
  // The null group bypasses the three volume groups, and no routed_switch test is made, so only
  // the master settings apply.
  if (voice.pcm_copy) voice.sound = engine_->create_voice(voice.pcm_copy, nullptr);
  if (!voice.sound) {
    // Drops the sample copy when no voice could be made, leaving the entry clean for the next
    // user.
    release_voice(voice);
    return false;
  }
  voice.in_use = true;
  voice.started = true;
  voice.pcm = true;
  voice.category = kPcmCategory;
  voice.id = 0;
  voice.start_number = ++start_counter_;
  voice.sound->play();
  return true;
}

// Fills the slot only once decoding has succeeded and the sample exists, so a failure leaves its
// former content untouched.
bool AudioManager::decode_sound(const std::uint8_t* bytes, std::size_t size, SoundBankSlot& slot) const {
  if (bytes == nullptr || size == 0) return false;
  pa::DecodedSound decoded;
  if (!pa::decode_to_float(bytes, size, &decoded) || decoded.frames == 0) return false;
  std::shared_ptr<pa::Sample> sample = pa::Sample::from_decoded(decoded);
  if (!sample) return false;
  slot.data = std::move(sample);
  slot.frames = decoded.frames;
  slot.format = SoundBankSlot::kFormatFloat;
  slot.channels = decoded.channels;
  slot.sample_rate = decoded.sample_rate;
  slot.loaded = true;
  return true;
}

void AudioManager::free_sound_slot(SoundBankSlot& slot) {
  slot.data.reset();
  slot.frames = 0;
  slot.loaded = false;
}

bool AudioManager::open_archive() {
  SoundArchive& archive = SoundArchive::instance();
  // An archive that is already open is reused, so the path is opened only when needed.
  return archive.is_open() || archive.open(kArchivePath);
}

void AudioManager::load_sound_bank() {
  // Counts calls, including those that load nothing.
  ++sound_bank_loads_;
  if (!initialised_) return;
  if (!open_archive()) {
    qm::logger::write(0, qm::logger::error, qm::client::audio_log::kNoArchive);
    return;
  }
  SoundArchive& archive = SoundArchive::instance();
  const auto fill = [&](SoundBankSlot* slots, int count, const char* prefix) {
    int loaded = 0;
    // File numbers start at 1 and match the slot index, so slot 0 is never filled: 25 character
    // slots take c1.wav to c24.wav. A missing or undecodable file is skipped and just lowers the
    // count.
    for (int n = 1; n < count; ++n) {
      const std::vector<std::uint8_t> bytes = archive.read(prefix + std::to_string(n) + ".wav");
      if (!bytes.empty() && decode_sound(bytes.data(), bytes.size(), slots[n])) ++loaded;
    }
    return loaded;
  };
  const int characters = fill(character_slots_.data(), kCharacterSlots, "character/c");
  const int monsters = fill(monster_slots_.data(), kMonsterSlots, "monster/m");
  const int effects = fill(effect_slots_.data(), kEffectSlots, "effects/e");
  qm::logger::write(0, qm::logger::log,
                    qm::client::audio_log::banks_loaded(archive.path(), characters, monsters, effects));
}

// A name's position in named_names_ gives its id: the third distinct name plays as 10002. The
// first use reads and decodes on the spot, even if the sound switch is off; later uses only search
// the list.
void AudioManager::play_named_sound(const std::string& name, int distance, int pan) {
  if (!initialised_ || name.empty()) return;
  const auto found = std::find(named_names_.begin(), named_names_.end(), name);
  if (found != named_names_.end()) {
    play_sound(2, kNamedSoundBase + static_cast<int>(found - named_names_.begin()), distance, pan);
    return;
  }
  // Remembered even when it does not load, so a missing name is looked up once.
  auto slot = std::make_unique<SoundBankSlot>();
  if (open_archive()) {
    const std::vector<std::uint8_t> bytes = SoundArchive::instance().read(name);
    if (!bytes.empty()) decode_sound(bytes.data(), bytes.size(), *slot);
  }
  // Both lists grow together, since one index serves both. A failed sound keeps an unloaded slot,
  // which find_bank_sound answers with null.
  named_names_.push_back(name);
  named_slots_.push_back(std::move(slot));
  play_sound(2, kNamedSoundBase + static_cast<int>(named_names_.size() - 1), distance, pan);
}

void AudioManager::unload_all() {
  // Voices go first, so none is still playing when its slot's data is let go.
  stop_all_sounds();
  for (SoundBankSlot& s : character_slots_) free_sound_slot(s);
  for (SoundBankSlot& s : monster_slots_) free_sound_slot(s);
  for (SoundBankSlot& s : effect_slots_) free_sound_slot(s);
  // Cleared as a pair, so ids start again from kNamedSoundBase and names that failed earlier are
  // looked up afresh.
  named_slots_.clear();
  named_names_.clear();
  stop_music();
}

void AudioManager::release_sources() {
  for (AudioVoice& v : voices_) release_voice(v);
  stop_music();
  stop_ambience();
  // Sources must not outlive the engine that made them.
  sound_files_.clear();
  voice_line_tag_ = 0;
}

void AudioManager::shutdown() {
  // Tests the attempt, not its success, so shutdown after a failed start also clears the flag and
  // lets initialize try again.
  if (!init_attempted_) return;
  stop_music();
  stop_ambience();
  unload_all();
  // Everything that plays is gone before the groups are reset, and the groups before the engine
  // that created them. Keep this order.
  release_sources();
  sound_group_.reset();
  ambient_group_.reset();
  ui_group_.reset();
  // engine_ is null here when the start failed.
  if (engine_) engine_->stop();
  engine_.reset();
  initialised_ = false;
  init_attempted_ = false;
}
