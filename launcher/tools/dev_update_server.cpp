// A loopback update server for trying the Launcher from a build: it signs a
// manifest of the page (and, with --content, of a content folder), with the
// client found in the game folder, using a throw-away key; points the game
// folder's launcher.ini and launcher_keys.ini (and, with --client-settings,
// the client's own update check) at itself, and serves until stdin closes.
// With --models it also serves chat translation's small model list (and,
// with --use-model-list, points the client's setting at it). With
// --editor-links the client's settings turn on the map editor's live file and
// tile command file; without it a run leaves both at their default (off).
// Each --set SECTION.KEY=VALUE writes one more client setting.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/files/install_layout.h"
#include "launcher/files/launcher_config.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/update/launcher_state.h"
#include "tests/support/launcher_update_server.h"
#include "tools/dev_world/published_version.h"

namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A generated file is a few megabytes at most; anything far larger is not
// content of ours and is left out rather than held in memory.
constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;

// Top-level files of the content folder that are the client's: the game
// folder keeps them at its own top level.
constexpr std::string_view kClientTopLevelFiles[] = {"spells.json"};

bool is_client_top_level_file(const std::string& name) {
  return std::find(std::begin(kClientTopLevelFiles), std::end(kClientTopLevelFiles), name) !=
         std::end(kClientTopLevelFiles);
}

// The files in the content folder's subfolders, under their paths below it.
// Other files at its top level (the accounts, the record) belong to the world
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
    if ((it.depth() == 0 && !is_client_top_level_file(name)) || !it->is_regular_file(kind_ec)) continue;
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

// The installed client, so the client's own update check finds the build it
// runs listed and shows its version. Served like any file, should the
// Launcher find its copy different.
void add_client(const std::filesystem::path& game, const std::string& client,
                std::vector<qm::test::LauncherManifestEntry>& entries) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path program = game / client;
  if (client.empty() || !fs::is_regular_file(program, ec)) return;
  std::string body = read_all(program);
  if (body.empty()) return;
  entries.emplace_back(client, std::move(body));
}

// Sets the client's update host and port in its settings file, keeping
// everything else in it. A file that does not read as JSON is the player's
// to mend: it is left alone and the client's check finds no manifest.
// "section.key=value" of `make run SET=...`: the value as a number when it
// reads as a whole integer, as true or false, else as text.
bool apply_setting(nlohmann::json& doc, const std::string& assignment) {
  using nlohmann::json;
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  const std::string path = assignment.substr(0, eq);
  const std::string text = assignment.substr(eq + 1);
  json value = text;
  if (text == "true" || text == "false") {
    value = text == "true";
  } else if (!text.empty()) {
    std::size_t used = 0;
    try {
      const long long n = std::stoll(text, &used, 10);
      if (used == text.size()) value = n;
    } catch (const std::exception&) {
    }
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (parts.back().empty()) return false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  json* node = &doc;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    json& child = (*node)[parts[i]];
    if (!child.is_object()) child = json::object();
    node = &child;
  }
  (*node)[parts.back()] = value;
  return true;
}

bool point_client_at(const std::filesystem::path& settings, int port, const std::string& model_list_url,
                     bool editor_links, const std::vector<std::string>& assignments) {
  namespace fs = std::filesystem;
  using nlohmann::json;
  json doc = json::object();
  std::error_code ec;
  if (fs::exists(settings, ec)) {
    doc = json::parse(read_all(settings), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      std::fprintf(stderr, "launcher_dev_server: %s is not a JSON object; the client's update check is not pointed here\n",
                   settings.c_str());
      return false;
    }
  }
  json& login = doc["login"];
  if (!login.is_object()) login = json::object();
  login["updateHost"] = "127.0.0.1";
  login["updatePort"] = port;
  // Chat translation's model list: pointed here only when asked for; a
  // loopback list of an earlier run is gone with that run's port.
  json& translation = doc["translation"];
  if (!translation.is_object()) translation = json::object();
  const auto old = translation.find("modelListUrl");
  const bool stale = old != translation.end() && old->is_string() &&
                     old->get<std::string>().rfind("http://127.0.0.1:", 0) == 0;
  if (!model_list_url.empty()) {
    translation["modelListUrl"] = model_list_url;
  } else if (stale) {
    translation.erase("modelListUrl");
  }
  if (translation.empty()) doc.erase("translation");
  // The map editor's two local files, on only for a run that asks: either
  // lets another program change what the game master sees or sends.
  const std::pair<const char*, const char*> editor_keys[] = {{"map3d", "editorLink"}, {"gm", "tileCommandFile"}};
  for (const auto& [section_name, key] : editor_keys) {
    json& section = doc[section_name];
    if (!section.is_object()) section = json::object();
    if (editor_links) {
      section[key] = true;
    } else {
      section.erase(key);
    }
    if (section.empty()) doc.erase(section_name);
  }
  for (const std::string& assignment : assignments) {
    if (apply_setting(doc, assignment)) {
      std::printf("client setting %s\n", assignment.c_str());
    } else {
      std::fprintf(stderr, "launcher_dev_server: '%s' is not section.key=value; left out\n", assignment.c_str());
    }
  }
  if (settings.has_parent_path()) fs::create_directories(settings.parent_path(), ec);
  std::ofstream out(settings, std::ios::binary | std::ios::trunc);
  out << doc.dump(4);
  out.close();
  if (!out) {
    std::fprintf(stderr, "launcher_dev_server: cannot write %s\n", settings.c_str());
    return false;
  }
  return true;
}

// Serves the folder's files under "translation_models/", its list with the
// "baseUrl" of where they are served; returns the list's URL, or empty when
// the folder has no list.
std::string serve_model_list(qm::test::LauncherUpdateServer& server, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  const std::string base = "translation_models";
  std::error_code ec;
  std::string list_url;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string relative = fs::relative(it->path(), folder).generic_string();
    std::string body = read_all(it->path());
    if (relative == "models.json") {
      nlohmann::json list = nlohmann::json::parse(body, nullptr, false);
      if (!list.is_object()) {
        std::fprintf(stderr, "launcher_dev_server: %s is not a JSON object; no model list is served\n",
                     it->path().c_str());
        continue;
      }
      list["baseUrl"] = origin + "/launcher_files/" + base;
      body = list.dump(2);
      list_url = origin + "/launcher_files/" + base + "/" + relative;
    }
    server.set_file(base + "/" + relative, body);
  }
  return list_url;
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
  fs::path client_settings;
  fs::path models;
  bool use_model_list = false;
  bool editor_links = false;
  std::vector<std::string> assignments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      content = fs::absolute(argv[++i]);
    } else if (arg == "--client-settings" && i + 1 < argc) {
      client_settings = fs::absolute(argv[++i]);
    } else if (arg == "--models" && i + 1 < argc) {
      models = fs::absolute(argv[++i]);
    } else if (arg == "--use-model-list") {
      use_model_list = true;
    } else if (arg == "--editor-links") {
      editor_links = true;
    } else if (arg == "--set" && i + 1 < argc) {
      assignments.emplace_back(argv[++i]);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2 || positional.size() > 4) {
    std::fprintf(stderr,
                 "usage: %s [--content DIR] [--client-settings FILE [--editor-links] [--set SECTION.KEY=VALUE]...] [--models DIR [--use-model-list]] GAME_DIR "
                 "WEB_SOURCE_DIR [CLIENT_NAME [GAME_ARGS]]\n",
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
  add_client(game, client, entries);
  server.publish(qm::dev_world::kPublishedMajor, qm::dev_world::kPublishedMinor, qm::dev_world::kPublishedPatch,
                 entries);
  const std::size_t served = entries.size();
  // The bodies are the server's now; the client alone may be large.
  entries.clear();

  LauncherConfig config;
  launcher_config_defaults(config);
  config.version = qm::dev_world::kPublishedVersion;
  config.host = "127.0.0.1";
  config.port = server.port();
  config.game_exe = client;
  config.game_args = game_args;
  const std::string ini = resolve_layout_path("launcher.ini");
  if (fs::path(ini).has_parent_path()) fs::create_directories(fs::path(ini).parent_path(), ec);
  save_launcher_config(ini, config);

  const std::string keys = resolve_layout_path(kLauncherKeysFile);
  std::ofstream(keys, std::ios::trunc) << "manifest_public_key=" << hex(server.key().public_key()) << "\n";

  const std::string model_list_url = models.empty() ? std::string() : serve_model_list(server, models);
  if (!client_settings.empty()) {
    point_client_at(client_settings, server.port(), use_model_list ? model_list_url : std::string(), editor_links,
                    assignments);
  }
  if (!model_list_url.empty()) std::printf("model list for chat translation: %s\n", model_list_url.c_str());

  std::printf("serving %zu files on 127.0.0.1:%d\n", served, server.port());
  std::fflush(stdout);
  // Serves until whoever started it closes our stdin.
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}
