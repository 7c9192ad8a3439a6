/*
 * Turns lines of dialogue into short synthetic MP3 clips. demo_voice_lines gathers path, speaker
 * and words; murmur seeds a Noise from the path and the world's seed, strings syllables together
 * and levels the result; make_voice_clip encodes those samples through libsndfile, whose virtual
 * I/O callbacks write into an in-memory Sink. write_demo_voices checks for MP3 support once, then
 * encodes and stores line by line. Each draw from Noise advances its state, so adding, dropping or
 * moving a draw changes what is synthesised after it in that clip.
 */
#include "tools/dev_world/demo_voices.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "client/effects/lighting/mix32.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/tutorial/reminders.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/demo_contents.h"

namespace qm::dev_world {

namespace {

// MPEG-2 layer III's lowest common rate: speech-like clips need no more, and
// the files stay a few kilobytes.
constexpr int kSampleRate = 16000;
constexpr double kShortestSeconds = 1.0;
constexpr double kLongestSeconds = 2.0;
constexpr float kPeak = 0.6f;
// Harmonics above this add only hiss at this rate.
constexpr double kHighestHarmonicHz = 3800.0;
// Sizes the gain table and caps low voices: at 78 Hz, 3800 / 78 would allow 48 harmonics, so 32
// are used, while 215 Hz needs only 17.
constexpr int kMostHarmonics = 32;

constexpr const char* kBossParts[] = {"1", "reply_m", "reply_f", "2"};

std::string guide_path(const std::string& key) { return "sounds/voice/navi_en_" + key + ".mp3"; }

std::string boss_path(const char* key, const char* part) {
  return std::string("sounds/voice/boss_") + key + "_en_" + part + ".mp3";
}

// An entry without an id is skipped, as it has no file name to go under; one without text uses its
// id as the words.
void add_guide_line(std::vector<DemoVoiceLine>& lines, const nlohmann::json& entry) {
  const std::string id = entry.value("id", "");
  if (!id.empty()) lines.push_back({guide_path(id), Speaker::guide, entry.value("text", id)});
}

// A small deterministic generator: the clip of a line is the same for a seed.
class Noise {
 public:
  explicit Noise(std::uint32_t state) : state_(state) {}
  // Dividing by 2^32 keeps the result in [0, 1), so scaling by n and truncating gives 0 to n - 1.
  double next() {
    state_ = mix32(state_ + 0x9E3779B9u);
    return static_cast<double>(state_) / 4294967296.0;
  }

 private:
  std::uint32_t state_;
};

// 32-bit FNV-1a. The cast to an unsigned byte keeps the hash the same whether or not char is
// signed.
std::uint32_t text_hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (const char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

double speaker_pitch(Speaker speaker) {
  switch (speaker) {
    case Speaker::guide:
      return 215.0;
    case Speaker::boss:
      return 78.0;
    case Speaker::reply_male:
      return 118.0;
    case Speaker::reply_female:
      return 205.0;
  }
  return 150.0;
}

// First and second vowel resonances (Hz) of a, e, i, o, u.
constexpr std::array<std::array<double, 2>, 5> kVowels{{{730, 1090}, {530, 1840}, {300, 2250}, {570, 840}, {320, 900}}};

// Two bell curves around the vowel's resonances, the second weaker. The 0.04 floor keeps harmonics
// far from both faintly audible.
double resonance(double hz, const std::array<double, 2>& vowel) {
  const double a = (hz - vowel[0]) / 140.0;
  const double b = (hz - vowel[1]) / 190.0;
  return std::exp(-a * a) + 0.6 * std::exp(-b * b) + 0.04;
}

// One syllable added into `out` from `start`: a buzz at a gliding pitch
// through one vowel, with a puff of breath before it now and then.
void add_syllable(std::vector<float>& out, std::size_t start, std::size_t length, double pitch, double glide,
                  const std::array<double, 2>& vowel, bool breath, Noise& noise) {
  const int harmonics = std::clamp(static_cast<int>(kHighestHarmonicHz / pitch), 1, kMostHarmonics);
  std::array<double, kMostHarmonics + 1> gain{};
  // Gains are worked out once, at the syllable's middle pitch, and do not follow the glide.
  // Dividing by k makes the higher harmonics fall off; slot 0 is unused.
  for (int k = 1; k <= harmonics; ++k) gain[static_cast<std::size_t>(k)] = resonance(pitch * k, vowel) / k;
  const std::size_t attack = kSampleRate / 40;
  const std::size_t release = kSampleRate / 20;
  const std::size_t onset = breath ? kSampleRate / 60 : 0;
  double phase = 0.0;
  double hiss = 0.0;
  for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(length);
    // The glide is centred on the syllable: 0.1 starts 5 % below the pitch and ends 5 % above it.
    const double hz = pitch * (1.0 + glide * (t - 0.5));
    phase += 2.0 * std::numbers::pi * hz / kSampleRate;
    if (phase > 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
    // sin(k·phase) by the recurrence, one sine and one cosine a sample.
    const double c2 = 2.0 * std::cos(phase);
    // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), started from sin(0) = 0 and sin(x).
    double previous = 0.0;
    double current = std::sin(phase);
    double sum = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
      sum += gain[static_cast<std::size_t>(k)] * current;
      const double next = c2 * current - previous;
      previous = current;
      current = next;
    }
    double envelope = 1.0;
    // This test must come first: i - onset is unsigned and would wrap for samples before the
    // onset.
    if (i < onset) {
      envelope = 0.0;
    } else if (i - onset < attack) {
      envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i - onset) / attack);
    }
    // Multiplied in, so it also holds if it overlaps the attack. Inside the loop length - i is at
    // least 1, so the subtraction cannot wrap.
    if (length - i < release) envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(length - i) / release);
    double sample = sum * envelope;
    if (i < onset + attack && breath) {
      // A one-pole low-pass softens the raw noise. The hiss is added after the envelope, so it is
      // heard during the onset, while the buzz is still silent.
      hiss = 0.6 * hiss + 0.4 * (noise.next() - 0.5);
      sample += hiss * 0.8;
    }
    out[start + i] += static_cast<float>(sample);
  }
}

std::vector<float> murmur(const DemoVoiceLine& line, std::uint32_t seed) {
  // Seeded by the path, not the words, so two files with the same text still get their own murmur,
  // and a clip does not depend on the order in which lines are made.
  Noise noise(mix32(seed ^ text_hash(line.path)));
  // Length follows the byte count of the words: 28 bytes or fewer give 1 s, 56 give 1.4 s, 98 or
  // more give 2 s.
  const double seconds =
      std::clamp(0.6 + static_cast<double>(line.words.size()) / 70.0, kShortestSeconds, kLongestSeconds);
  std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
  const double base = speaker_pitch(line.speaker) * (0.95 + 0.1 * noise.next());
  // Syllables of 140 to 240 ms, a short pause between them and a longer one
  // after every two or three, the pitch falling over the line.
  std::size_t at = kSampleRate / 50;
  int in_word = 0;
  int word_length = 2 + static_cast<int>(noise.next() * 2.0);
  // Stops once 100 ms or less remain. Any syllable begun therefore has more than 1600 samples,
  // enough for onset, attack and release (266 + 400 + 800) even when the clip's end cuts it short.
  while (at + kSampleRate / 10 < out.size()) {
    const auto length = std::min(static_cast<std::size_t>((0.14 + 0.10 * noise.next()) * kSampleRate), out.size() - at);
    const double fall = 1.0 - 0.18 * static_cast<double>(at) / static_cast<double>(out.size());
    const double pitch = base * fall * (0.9 + 0.2 * noise.next());
    const auto& vowel = kVowels[static_cast<std::size_t>(noise.next() * kVowels.size()) % kVowels.size()];
    add_syllable(out, at, length, pitch, 0.25 * (noise.next() - 0.5), vowel, noise.next() < 0.6, noise);
    at += length;
    if (++in_word >= word_length) {
      in_word = 0;
      word_length = 2 + static_cast<int>(noise.next() * 2.0);
      at += static_cast<std::size_t>((0.08 + 0.06 * noise.next()) * kSampleRate);
    } else {
      at += static_cast<std::size_t>((0.015 + 0.03 * noise.next()) * kSampleRate);
    }
  }
  // Summed harmonics have no fixed peak, so the clip is scaled to bring its loudest sample to
  // kPeak. The zero check avoids dividing by zero on silence.
  float loudest = 0.0f;
  for (const float s : out) loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0.0f) {
    for (float& s : out) s *= kPeak / loudest;
  }
  return out;
}

// The encoder writes through these into a growing buffer (it seeks back to
// fill its header in at the end).
struct Sink {
  std::vector<std::uint8_t> bytes;
  sf_count_t cursor = 0;
};

sf_count_t sink_length(void* user) { return static_cast<sf_count_t>(static_cast<Sink*>(user)->bytes.size()); }

// A target before the start is refused and leaves the cursor alone. One past the end is accepted;
// the next write fills the gap with zeros.
sf_count_t sink_seek(sf_count_t offset, int whence, void* user) {
  auto* sink = static_cast<Sink*>(user);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to += sink->cursor;
  if (whence == SEEK_END) to += static_cast<sf_count_t>(sink->bytes.size());
  if (to < 0) return -1;
  sink->cursor = to;
  return to;
}

sf_count_t sink_read(void* buffer, sf_count_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const auto size = static_cast<sf_count_t>(sink->bytes.size());
  // A cursor at or past the end gives 0 bytes, which reports end of file.
  const sf_count_t n = std::clamp<sf_count_t>(size - sink->cursor, 0, count);
  if (n > 0) std::memcpy(buffer, sink->bytes.data() + sink->cursor, static_cast<std::size_t>(n));
  sink->cursor += n;
  return n;
}

sf_count_t sink_write(const void* buffer, sf_count_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  // Grows the buffer only when the write passes its end. Rewriting the first 400 bytes of a
  // 10000-byte clip replaces them in place and keeps the rest.
  const auto end = static_cast<std::size_t>(sink->cursor + count);
  if (end > sink->bytes.size()) sink->bytes.resize(end);
  std::memcpy(sink->bytes.data() + sink->cursor, buffer, static_cast<std::size_t>(count));
  sink->cursor += count;
  return count;
}

sf_count_t sink_tell(void* user) { return static_cast<Sink*>(user)->cursor; }

SF_INFO mp3_info() {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  return info;
}

}  // namespace

std::vector<DemoVoiceLine> demo_voice_lines() {
  std::vector<DemoVoiceLine> lines;
  const nlohmann::json tutorial = nlohmann::json::parse(kDemoTutorialFile);
  // A section absent from the tutorial file counts as an empty array and adds no lines; malformed
  // JSON makes parse throw.
  for (const nlohmann::json& step : tutorial.value("steps", nlohmann::json::array())) add_guide_line(lines, step);
  for (const nlohmann::json& help : tutorial.value("menu_help", nlohmann::json::array())) add_guide_line(lines, help);
  for (const nlohmann::json& city : tutorial.value("city_maps", nlohmann::json::array())) {
    for (const nlohmann::json& chapter : city.value("chapters", nlohmann::json::array())) add_guide_line(lines, chapter);
  }
  namespace navi = qm::client::navi;
  for (const char* key : {navi::kRemQuestDoneKey, navi::kRemPointsKey, navi::kRemAchKey, navi::kRemQuestHalfKey}) {
    lines.push_back({guide_path(key), Speaker::guide, key});
  }
  for (const BossCinematicDef& row : boss_cinematic_defs()) {
    for (const char* part : kBossParts) {
      const std::string_view p = part;
      // Starts out as part "1"; the tests below replace words or speaker for the other three. A
      // boss without a female reply uses the common reply text, still at the female pitch.
      DemoVoiceLine line{boss_path(row.key, part), Speaker::boss, row.first_line};
      if (p == "2") line.words = row.second_line;
      if (p == "reply_m") line = {line.path, Speaker::reply_male, row.reply};
      if (p == "reply_f") {
        line = {line.path, Speaker::reply_female, row.female_reply != nullptr ? row.female_reply : row.reply};
      }
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::uint8_t> make_voice_clip(const DemoVoiceLine& line, std::uint32_t seed) {
  SF_INFO info = mp3_info();
  if (sf_format_check(&info) == 0) return {};
  Sink sink;
  SF_VIRTUAL_IO io{sink_length, sink_seek, sink_read, sink_write, sink_tell};
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (file == nullptr) return {};
  // The lowest bit rate: a murmur loses nothing by it.
  double level = 1.0;
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  const std::vector<float> samples = murmur(line, seed);
  const auto frames = static_cast<sf_count_t>(samples.size());
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  // Must come before the bytes are taken: closing flushes the encoder and completes the header,
  // both through the callbacks into sink.
  sf_close(file);
  if (!written) return {};
  return std::move(sink.bytes);
}

void write_demo_voices(const std::filesystem::path& folder, std::uint32_t seed) {
  SF_INFO info = mp3_info();
  // Tested up front so that a library without MP3 support only skips the voices, while an empty
  // clip later on counts as a real failure and throws. Clips written before such a throw stay on
  // disk.
  if (sf_format_check(&info) == 0) {
    std::cerr << "dev_world_gen: this sound library writes no MP3; the world has no voice lines\n";
    return;
  }
  for (const DemoVoiceLine& line : demo_voice_lines()) {
    const std::vector<std::uint8_t> clip = make_voice_clip(line, seed);
    if (clip.empty()) throw std::runtime_error("could not encode " + line.path);
    qm::test::write_bytes(folder / line.path, clip);
  }
}

}  // namespace qm::dev_world
