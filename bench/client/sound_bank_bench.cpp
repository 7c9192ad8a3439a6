// Filling the three sound banks from a sound archive of 240 short WAVs
// (index, unscrambling and decoding each entry), beside decoding the same
// WAVs from plain files with the decoder library alone as the baseline.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/client/video_recorder_bench.h"
#include "client/media/audio_manager.h"
#include "client/media/sound_archive.h"
#include "platform/audio.h"
#include "tests/support/sound_archive_writer.h"

namespace {

// 24 character, 159 monster and 57 effect sounds: every bank slot.
std::vector<std::string> bank_names() {
  // The three loops give 24 + 159 + 57 = 240 names. Both benchmarks report 240 items a pass, so
  // that number has to change with these counts.
  std::vector<std::string> names;
  for (int n = 1; n <= 24; ++n) names.push_back("character/c" + std::to_string(n) + ".wav");
  for (int n = 1; n <= 159; ++n) names.push_back("monster/m" + std::to_string(n) + ".wav");
  for (int n = 1; n <= 57; ++n) names.push_back("effects/e" + std::to_string(n) + ".wav");
  return names;
}

// Writes the same WAVs twice into a fresh temporary folder, once packed in the archive and once as
// plain files, so both benchmarks decode equal sound data.
struct Banks {
  std::filesystem::path folder;
  std::vector<std::filesystem::path> plain_files;
  std::size_t bytes = 0;

  Banks() {
    // mkdtemp writes the final name over the X characters in place, so it needs a writable string,
    // and the folder is taken from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::vector<qm::test::SoundEntry> entries;
    int i = 0;
    for (const std::string& name : bank_names()) {
      qm::test::WavShape shape;
      shape.sample_rate = 22050;
      shape.frames = 2205 + static_cast<std::uint32_t>(i % 7) * 300;  // 0.1 .. 0.18 s
      // The pitch rises by 1 Hz per file, from 220 to 459, so no two sounds share a tone.
      shape.frequency = 220.0 + i;
      entries.push_back({name, qm::test::make_wav(shape)});
      const std::filesystem::path plain = folder / "plain" / name;
      qm::test::write_bytes(plain, entries.back().plain);
      plain_files.push_back(plain);
      // Counts the plain WAV sizes, not the archive's; both benchmarks divide by this sum, so
      // their byte rates can be compared.
      bytes += entries.back().plain.size();
      ++i;
    }
    qm::test::write_bytes(folder / AudioManager::kArchivePath,
                          qm::test::make_sound_archive(entries, SoundArchive::scramble_key()).bytes);
  }
  ~Banks() { std::filesystem::remove_all(folder); }
};

Banks& banks() {
  static Banks b;
  return b;
}

void BM_LoadSoundBankFromArchive(benchmark::State& state) {
  Banks& b = banks();
  const std::filesystem::path saved = std::filesystem::current_path();
  // The archive was written at kArchivePath below this folder, so the working directory moves
  // there before the manager loads it. The directory belongs to the whole process.
  std::filesystem::current_path(b.folder);
  // Chosen before initialize(), so that the manager starts on the null output.
  platform::audio::use_null_output();
  AudioManager& audio = AudioManager::instance();
  if (!audio.initialize()) {
    state.SkipWithError("no sound output");
    return;
  }
  for (auto _ : state) {
    // Closing inside the timed part makes every pass open and index the archive again.
    SoundArchive::instance().close();
    audio.load_sound_bank();
    benchmark::DoNotOptimize(audio.find_bank_sound(2, 57));
    state.PauseTiming();
    // Emptied off the clock, so the next pass loads into empty banks.
    audio.unload_all();
    state.ResumeTiming();
  }
  if (audio.find_bank_sound(1, 159) != nullptr) std::abort();  // unloaded after the last pass
  audio.shutdown();
  std::filesystem::current_path(saved);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes));
  state.SetItemsProcessed(state.iterations() * 240);
}

void BM_DecodePlainFilesWithTheLibrary(benchmark::State& state) {
  Banks& b = banks();
  // Kept across files and passes: once it has grown to the longest sound, resize needs no new
  // memory.
  std::vector<float> samples;
  for (auto _ : state) {
    for (const std::filesystem::path& path : b.plain_files) {
      // libsndfile wants the format field zero when it opens a file for reading, hence the braces.
      SF_INFO info{};
      SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
      if (file == nullptr) std::abort();
      // A frame holds one sample per channel, and sf_readf_float counts in frames, so the buffer
      // needs frames times channels floats.
      samples.resize(static_cast<std::size_t>(info.frames * info.channels));
      benchmark::DoNotOptimize(sf_readf_float(file, samples.data(), info.frames));
      sf_close(file);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes));
  state.SetItemsProcessed(state.iterations() * 240);
}

BENCHMARK(BM_LoadSoundBankFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePlainFilesWithTheLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, qm::bench::video_recorder_summary);
}
