// Stands in for libFuzzer's driver where the project's own compiler builds a
// target: every file named, and every file in every folder named, goes once
// through the target's entry point. A crash or a sanitizer report fails the
// run; so does a folder with no seeds, which would pass without testing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool read_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Files in name order, so two runs replay the same sequence: targets keep
// state across inputs as the game keeps it across messages.
std::vector<fs::path> seeds_in(const fs::path& path) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    files.push_back(path);
    return files;
  }
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  // Listed before the first input runs: some targets change into a scratch
  // folder, which would break relative names.
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // libFuzzer's own switches may be passed through unchanged.
    if (!arg.empty() && arg[0] == '-') continue;
    for (const fs::path& file : seeds_in(arg)) files.push_back(fs::absolute(file));
  }
  std::size_t replayed = 0;
  for (const fs::path& file : files) {
    std::vector<std::uint8_t> bytes;
    if (!read_file(file, bytes)) {
      std::fprintf(stderr, "cannot read seed %s\n", file.c_str());
      return 1;
    }
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
    // Never a null pointer, even for an empty seed: libFuzzer never passes one.
    static std::uint8_t empty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
    ++replayed;
  }
  if (replayed == 0) {
    std::fprintf(stderr, "no seeds found\n");
    return 1;
  }
  std::fprintf(stderr, "replayed %zu seeds\n", replayed);
  return 0;
}
