// A loopback update server for trying the Launcher from a build: it signs a
// manifest of the page with a throw-away key, points the game folder's
// launcher.ini and launcher_keys.ini at itself, and serves until stdin closes.
#include <unistd.h>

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
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME_DIR WEB_SOURCE_DIR [CLIENT_NAME [GAME_ARGS]]\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace qm::launcher;
  const fs::path game = fs::absolute(argv[1]);
  const fs::path web = fs::absolute(argv[2]);
  const std::string client = argc > 3 ? argv[3] : "Dunmarch";
  const std::string game_args = argc > 4 ? argv[4] : "";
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
