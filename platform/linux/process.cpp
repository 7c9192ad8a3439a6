// posix_spawn behind the process facility.
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

bool starts_with_ci(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<int> spawn_detached(const SpawnRequest& request) {
  if (request.program.empty()) return std::nullopt;

  std::vector<std::string> env_text;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    const size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq);
    bool replaced = false;
    for (const auto& [key, value] : request.extra_environment) replaced |= key == name;
    if (!replaced) env_text.push_back(entry);
  }
  for (const auto& [key, value] : request.extra_environment) env_text.push_back(key + "=" + value);

  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_text;
  arg_text.push_back(request.program);
  arg_text.insert(arg_text.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (auto& a : arg_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (!request.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, request.working_dir.c_str());
  }
  // A group of its own: a signal to the starter's group (a terminal's Ctrl+C)
  // does not reach the child.
  // Signals the starter ignores (SIGCHLD, SIGPIPE) would stay ignored across
  // exec; the child starts with every signal at its default and none blocked.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigmask(&attr, &empty);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::nullopt;
  return static_cast<int>(pid);
}

std::vector<std::string> split_command_line(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool in_quotes = false;
  bool have = false;
  for (char c : text) {
    if (c == '"') {
      in_quotes = !in_quotes;
      have = true;
    } else if (!in_quotes && (c == ' ' || c == '\t')) {
      if (have) out.push_back(current);
      current.clear();
      have = false;
    } else {
      current.push_back(c);
      have = true;
    }
  }
  if (have) out.push_back(current);
  return out;
}

bool open_url(const std::string& url) {
  if (!starts_with_ci(url, "http://") && !starts_with_ci(url, "https://")) return false;
  SpawnRequest request;
  request.program = "/usr/bin/xdg-open";
  request.arguments = {url};
  return spawn_detached(request).has_value();
}

}  // namespace platform
