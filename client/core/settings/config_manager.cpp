// The settings store: where settings.json lives, loading it with recovery of
// damaged files, the atomic save with its last-good ".bak" copy, and the
// remembered accounts.
#include "client/core/settings/config_manager.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/core/settings/settings_keys.h"
#include "platform/data_protection.h"
#include "platform/environment.h"
#include "platform/executable_path.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr char kProductFolder[] = "Quellmark Oathmere";
constexpr char kBetaFolder[] = "Quellmark Oathmere BETA";
constexpr char kSettingsFile[] = "settings.json";
constexpr char kBetaSettingsFile[] = "settings_beta.json";
constexpr char kWriteProbe[] = ".qmvrn_write_test";
constexpr std::size_t kMaxAccounts = 5;

std::string& settings_path_cache() {
  static std::string path;
  return path;
}

void config_log(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, text);
}

const char* bool_text(bool on) { return on ? "true" : "false"; }

// Text mode: a carriage return before a line feed is dropped.
bool read_text_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  out.clear();
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out.push_back(raw[i]);
  }
  return true;
}

bool read_bytes(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// An older ".corrupt" copy is replaced whole or kept, never cut short.
void keep_damaged_copy(const std::string& path) {
  std::string damaged;
  if (read_bytes(path, damaged)) qm::shared::write_file_atomic(path + ".corrupt", damaged);
}

std::string to_hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The parser's message without the text it last read: that text may be part
// of a key or password held in the file, and log lines never carry those.
std::string parser_message(const json::exception& e) {
  std::string message = e.what();
  const std::size_t read_text = message.find("; last read:");
  if (read_text != std::string::npos) message.erase(read_text);
  return message;
}

// The outcome of reading one document into the members.
enum class ReadResult { Ok, TypeError };

ReadResult read_into(ConfigManager& config, const json& doc, std::string& message) {
  try {
    qm::client::settings::read_document(config, doc);
    return ReadResult::Ok;
  } catch (const json::exception& e) {
    message = parser_message(e);
    return ReadResult::TypeError;
  }
}

}  // namespace

ConfigManager& ConfigManager::get() {
  static ConfigManager instance;
  return instance;
}

const ConfigManager& pristine_settings() {
  static const ConfigManager defaults;
  return defaults;
}

void ConfigManager::ensure_defaults() {
  if (defaults_applied) return;
  reset_to_defaults();
  dirty = false;
  defaults_applied = true;
}

void ConfigManager::reset_to_defaults() {
  qm::client::settings::reset_members(*this, pristine_settings());
  dirty = false;
}

bool ConfigManager::load(const char* path) {
  const std::string file = path != nullptr ? std::string(path) : get_settings_path();
  std::error_code status_error;
  const fs::file_status status = fs::status(file, status_error);
  std::string text;
  const bool is_folder = !status_error && fs::is_directory(status);
  if (is_folder || !read_text_file(file, text)) {
    if (status_error || !fs::exists(status)) {
      config_log("[config] no existe '" + file + "', creando con valores por defecto");
      save(path);
      return true;
    }
    load_failed = true;
    config_log("[config] NO se pudo abrir '" + file +
               "' (existe pero esta inaccesible). Se usan defaults en memoria y NO se va a "
               "sobrescribir el archivo.");
    return false;
  }

  // What the members held before this file, so a fallback to the last good
  // copy does not inherit values from the damaged one.
  ConfigManager before = *this;
  std::string failure;
  bool loaded = false;
  bool damaged_kept = false;

  json doc;
  try {
    doc = json::parse(text);
    if (read_into(*this, doc, failure) == ReadResult::Ok) loaded = true;
  } catch (const json::exception& parse_error) {
    failure = parser_message(parse_error);
    const std::size_t end = find_json_value_end(text);
    if (end != 0 && end < text.size()) {
      try {
        doc = json::parse(text.substr(0, end));
        keep_damaged_copy(file);
        damaged_kept = true;
        config_log("[config] '" + file + "' tenia " + std::to_string(text.size() - end) +
                   " byte(s) de basura al final (" + failure +
                   "). Se rescato el JSON valido y se reescribe limpio; el original quedo en '" +
                   file + ".corrupt'.");
        dirty = true;
        if (read_into(*this, doc, failure) == ReadResult::Ok) loaded = true;
      } catch (const json::exception& rescue_error) {
        failure = parser_message(rescue_error);
      }
    }
  }

  if (!loaded) {
    // The last good copy stands in for a file that does not parse or holds a
    // wrong type, as long as that copy itself reads cleanly.
    std::string backup;
    json backup_doc;
    bool usable = read_bytes(file + ".bak", backup) && !backup.empty() && json::accept(backup);
    if (usable) {
      backup_doc = json::parse(backup);
      qm::client::settings::copy_sections(*this, before);
      std::string backup_failure;
      usable = read_into(*this, backup_doc, backup_failure) == ReadResult::Ok;
      if (!usable) qm::client::settings::copy_sections(*this, before);
    }
    if (usable) {
      if (!damaged_kept) keep_damaged_copy(file);
      config_log("[config] '" + file + "' no parsea (" + failure +
                 "). Se uso la ultima copia buena ('" + file + ".bak'); el danado quedo en '" +
                 file + ".corrupt'.");
      dirty = true;
      loaded = true;
    }
  }

  if (!loaded) {
    // The file stays as it is; saving resumes once a later load of it works.
    if (!damaged_kept) keep_damaged_copy(file);
    load_failed = true;
    config_log("[config] '" + file + "' no parsea (" + failure +
               "). Se usan defaults en memoria y NO se va a sobrescribir el archivo.");
    return false;
  }

  int width = window.width;
  int height = window.height;
  qm::client::settings::snap_window_size(width, height);
  if (width != window.width || height != window.height) {
    window.width = width;
    window.height = height;
    dirty = true;
  }
  if (!display.fullscreen && (window.width > 1280 || window.height > 960)) {
    window.width = 1280;
    window.height = 960;
    dirty = true;
  }
  config_log(std::string("[config] load OK: enet.enabled=") + bool_text(enet.enabled) +
             " host='" + enet.host + "'");
  load_failed = false;
  dirty = true;
  // The file just read is rewritten in today's format; an explicit path never
  // redirects that write to the player's own settings file.
  save(path);
  return true;
}

bool ConfigManager::save(const char* path) {
  const json doc = qm::client::settings::build_document(*this);
  config_log(std::string("[config] save: enet.enabled=") + bool_text(enet.enabled) + " host='" +
             enet.host + "'");
  if (load_failed) {
    config_log("[config] save() omitido: el load fallo antes, no se pisa el archivo");
    return false;
  }
  // Text that is not valid UTF-8 (a device name, say) is written replaced
  // rather than ending the process.
  const std::string text = doc.dump(4, ' ', false, json::error_handler_t::replace);
  const std::string file = path != nullptr ? std::string(path) : get_settings_path();
  // The copy of last resort is the file being replaced, taken only while it
  // still parses: a fault in this write can then never take both.
  std::string previous;
  if (read_bytes(file, previous) && !previous.empty() && json::accept(previous)) {
    qm::shared::write_file_atomic(file + ".bak", previous);
  }
  if (!qm::shared::write_file_atomic(file, text)) return false;
  dirty = false;
  return true;
}

void ConfigManager::flush() {
  if (dirty) save();
  defaults_applied = false;
}

void ConfigManager::remember_account(const std::string& account, const std::string& password) {
  if (account.empty() || !login.remember) return;
  AccountEntry entry{account, login.remember_pw ? password : std::string()};
  for (auto it = login.accounts.begin(); it != login.accounts.end(); ++it) {
    if (it->acc != account) continue;
    if (entry.pw.empty()) entry.pw = it->pw;
    login.accounts.erase(it);
    break;
  }
  login.accounts.insert(login.accounts.begin(), std::move(entry));
  if (login.accounts.size() > kMaxAccounts) login.accounts.resize(kMaxAccounts);
  save();
}

void ConfigManager::forget_account(const std::string& account) {
  const std::size_t before = login.accounts.size();
  std::erase_if(login.accounts, [&](const AccountEntry& e) { return e.acc == account; });
  if (login.accounts.size() < before) save();
}

std::string get_env_string(const char* name) {
  auto value = platform::get_env(name);
  return value ? *value : std::string();
}

std::string get_module_path() { return platform::executable_path().string(); }

bool is_beta_build() {
  std::string name = fs::path(get_module_path()).filename().string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("beta") != std::string::npos;
}

std::string get_settings_path() {
  std::string& cached = settings_path_cache();
  if (!cached.empty()) return cached;
  std::error_code ec;
  if (is_beta_build()) {
    const std::string module = get_module_path();
    if (!module.empty()) {
      const fs::path folder = fs::path(module).parent_path();
      const fs::path probe = folder / kWriteProbe;
      std::ofstream out(probe, std::ios::binary | std::ios::trunc);
      if (out) {
        out.close();
        fs::remove(probe, ec);
        cached = (folder / qm::shared::data::map_path_if_packaged(kSettingsFile)).string();
        return cached;
      }
    }
    const std::string local = get_env_string("LOCALAPPDATA");
    if (!local.empty()) {
      const fs::path folder = fs::path(local) / kBetaFolder;
      fs::create_directories(folder, ec);
      cached = (folder / kSettingsFile).string();
      return cached;
    }
    cached = kBetaSettingsFile;
    return cached;
  }
  std::string base = get_env_string("LOCALAPPDATA");
  if (base.empty()) base = get_env_string("APPDATA");
  if (base.empty()) {
    const std::string home = get_env_string("HOME");
    if (!home.empty()) base = (fs::path(home) / ".config").string();
  }
  if (base.empty()) {
    cached = qm::shared::data::map_path_if_packaged(kSettingsFile);
    return cached;
  }
  const fs::path folder = fs::path(base) / kProductFolder;
  fs::create_directories(folder, ec);
  cached = (folder / kSettingsFile).string();
  // An older install kept the file in the game folder: carry it over once.
  std::error_code status_error;
  if (!fs::exists(cached, status_error)) {
    const std::string old = qm::shared::data::resolve_data_path(kSettingsFile);
    if (!old.empty() && fs::exists(old, status_error)) {
      fs::copy_file(old, cached, fs::copy_options::overwrite_existing, ec);
    }
  }
  return cached;
}

void reset_settings_path_cache() { settings_path_cache().clear(); }

std::size_t find_json_value_end(const std::string& text) {
  bool in_string = false;
  bool escaped = false;
  bool seen_container = false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++depth;
      seen_container = true;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return 0;
      if (seen_container && depth == 1) return i + 1;
      --depth;
    }
  }
  return 0;
}

std::string encode_saved_password(const std::string& password) {
  if (password.empty()) return {};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(password.data());
  const std::vector<std::uint8_t> sealed = platform::protect({bytes, password.size()});
  if (sealed.empty()) {
    // Never fall back to keeping it readable: the password is just not kept.
    if (qm::logger::is_enabled(qm::logger::warn)) {
      qm::logger::write(0, qm::logger::warn,
                        "[config] no se pudo cifrar la contrasena recordada; no se guarda");
    }
    return {};
  }
  return to_hex(sealed);
}

std::string decode_saved_password(const std::string& stored) {
  if (stored.empty() || stored.size() % 2 != 0) return {};
  std::vector<std::uint8_t> sealed(stored.size() / 2);
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    const int high = hex_digit(stored[2 * i]);
    const int low = hex_digit(stored[2 * i + 1]);
    if (high < 0 || low < 0) return {};
    sealed[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  const auto plain = platform::unprotect(sealed);
  if (!plain) {
    if (qm::logger::is_enabled(qm::logger::warn)) {
      qm::logger::write(0, qm::logger::warn,
                        "[config] una contrasena recordada no se pudo descifrar para este "
                        "usuario; se descarta");
    }
    return {};
  }
  return std::string(plain->begin(), plain->end());
}
