// Private folders and the application object for the translator fuzz targets.
#include "fuzz_translator_setup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace gm_fuzz {

const std::string& set_up_translator() {
  // The initializer runs on the first call only; later calls return the same folder and leave the
  // environment alone.
  static const std::string root = [] {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/gm-fuzz-XXXXXX" : "/tmp/gm-fuzz-XXXXXX";
    // mkdtemp replaces the X characters inside the string itself, so from here on pattern holds
    // the real path that the later lines extend.
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    for (const char* sub : {"/config", "/data", "/shared", "/cwd"}) std::filesystem::create_directories(pattern + sub);
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (pattern + "/shared").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (pattern + "/shared").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    // Files opened by relative path land inside the private folder too.
    std::filesystem::current_path(pattern + "/cwd");
    // The readers log every refusal; the fuzzer's own output is what matters.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the object itself.
    static int argc = 1;
    static char name[] = "Glossmill";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
    QCoreApplication::setOrganizationName(QStringLiteral("Glossmill"));
    return pattern;
  }();
  return root;
}

}  // namespace gm_fuzz
