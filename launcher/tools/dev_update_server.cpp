// A loopback update server for trying the Launcher from a build: it signs a
// manifest of the page (and, with --content, of a content folder) with a
// throw-away key, points the game folder's launcher.ini and
// launcher_keys.ini at itself, and serves until stdin closes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/files/install_layout.h"
#include "launcher/files/launcher_config.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/update/launcher_state.h"
#include "tests/support/launcher_update_server.h"

namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A generated file is a few megabytes at most; anything far larger is not
// content of ours and is left out rather than held in memory.
constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;

// The files in the content folder's subfolders, under their paths below it.
// Files at its top level (the accounts, the record) belong to the world
// server and are never published; neither are hidden names.
bool add_content(const std::filesystem::path& folder,
                 std::vector<qm::test::LauncherManifestEntry>& entries) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "launcher_dev_server: content folder %s not found\n", folder.c_str());
    return false;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code kind_ec;
    const std::string name = it->path().filename().string();
    if (name.starts_with(".")) {
      if (it->is_directory(kind_ec)) it.disable_recursion_pending();
      continue;
    }
    if (it.depth() == 0 || !it->is_regular_file(kind_ec)) continue;
    files.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "launcher_dev_server: cannot read %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  // Directory order is the file system's; the manifest keeps one order.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxContentFileBytes) {
      std::fprintf(stderr, "launcher_dev_server: left out %s (unreadable or over %ju bytes)\n", file.c_str(),
                   kMaxContentFileBytes);
      continue;
    }
    const std::string path = fs::relative(file, folder).generic_string();
    // The manifest writer does not escape, so such a name would break it.
    if (std::any_of(path.begin(), path.end(),
                    [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; })) {
      std::fprintf(stderr, "launcher_dev_server: left out %s (a name the manifest cannot carry)\n", file.c_str());
      continue;
    }
    entries.emplace_back(path, read_all(file));
  }
  return true;
}

std::string hex(const std::array<uint8_t, 32>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace qm::launcher;
  std::vector<std::string> positional;
  fs::path content;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      content = fs::absolute(argv[++i]);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2 || positional.size() > 4) {
    std::fprintf(stderr, "usage: %s [--content DIR] GAME_DIR WEB_SOURCE_DIR [CLIENT_NAME [GAME_ARGS]]\n",
                 argv[0]);
    return 2;
  }
  const fs::path game = fs::absolute(positional[0]);
  const fs::path web = fs::absolute(positional[1]);
  const std::string client = positional.size() > 2 ? positional[2] : "Dunmarch";
  const std::string game_args = positional.size() > 3 ? positional[3] : "";
  fs::create_directories(game);
  if (chdir(game.c_str()) != 0) return 1;
  set_launcher_dir(game.string());

  qm::test::LauncherUpdateServer server;
  std::vector<qm::test::LauncherManifestEntry> entries;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(web, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = "web/" + fs::relative(entry.path(), web).generic_string();
    entries.emplace_back(relative, read_all(entry.path()));
  }
  if (!content.empty() && !add_content(content, entries)) return 1;
  server.publish(1, 0, 0, entries);

  LauncherConfig config;
  launcher_config_defaults(config);
  config.host = "127.0.0.1";
  config.port = server.port();
  config.game_exe = client;
  config.game_args = game_args;
  const std::string ini = resolve_layout_path("launcher.ini");
  if (fs::path(ini).has_parent_path()) fs::create_directories(fs::path(ini).parent_path(), ec);
  save_launcher_config(ini, config);

  const std::string keys = resolve_layout_path(kLauncherKeysFile);
  std::ofstream(keys, std::ios::trunc) << "manifest_public_key=" << hex(server.key().public_key()) << "\n";

  std::printf("serving %zu files on 127.0.0.1:%d\n", entries.size(), server.port());
  std::fflush(stdout);
  // Serves until whoever started it closes our stdin.
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}
