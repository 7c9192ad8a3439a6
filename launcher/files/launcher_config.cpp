// Reading and writing launcher.ini.
#include "launcher/files/launcher_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "launcher/text/text_utils.h"

namespace qm::launcher {

// Sets every field. Call it before load_launcher_config, which changes only the keys it finds and
// would otherwise leave most strings empty.
void launcher_config_defaults(LauncherConfig& config) {
  config.host = kDefaultUpdateHost;
  config.port = 80;
  config.manifest = "/update.manifest.json";
  config.banners = "/banners.json";
  config.game_exe = "Dunmarch";
  config.game_args.clear();
  config.title = "Quellmark Oathmere";
  config.version = "1.0.0";
}

void load_launcher_config(const std::string& path, LauncherConfig& config) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string line = trim(raw);
    // Section headings are skipped like comments, so a key counts whichever section it stands in.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    // Splitting at the first "=" lets a value contain more of them: "game_args=-w=800" gives the
    // value "-w=800".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim(std::string_view(line).substr(0, eq));
    const std::string value = trim(std::string_view(line).substr(eq + 1));
    // Key names are case-sensitive and unknown ones are ignored. A repeated key takes its last
    // value, and a key with nothing after "=" replaces the default with an empty string.
    if (key == "host") {
      config.host = value;
    } else if (key == "port") {
      // atol stops at the first character that is not a digit, so "8080x" gives 8080, and text
      // without a leading number gives 0.
      config.port = static_cast<int32_t>(std::atol(value.c_str()));
    } else if (key == "manifest") {
      config.manifest = value;
    } else if (key == "banners") {
      config.banners = value;
    } else if (key == "game_exe") {
      config.game_exe = value;
    } else if (key == "game_args") {
      config.game_args = value;
    } else if (key == "title") {
      config.title = value;
    } else if (key == "version") {
      config.version = value;
    }
  }
}

// Rewrites the file as a whole: comments and unknown keys that were in it are not carried over.
void save_launcher_config(const std::string& path, const LauncherConfig& config) {
  // The file has always been written with CR LF line ends.
  std::ostringstream text;
  text << "# Quellmark Oathmere Launcher config\r\n"
       << "host=" << config.host << "\r\n"
       << "port=" << config.port << "\r\n"
       << "manifest=" << config.manifest << "\r\n"
       << "banners=" << config.banners << "\r\n"
       << "game_exe=" << config.game_exe << "\r\n"
       << "game_args=" << config.game_args << "\r\n"
       << "title=" << config.title << "\r\n"
       << "version=" << config.version << "\r\n";
  // Binary mode keeps a platform that translates line ends from adding a second CR.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  out << text.str();
}

}  // namespace qm::launcher
