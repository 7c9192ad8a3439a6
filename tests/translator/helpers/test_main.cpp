// Runs the translator suite with its own per-user folders (settings, models)
// in a fresh temporary folder and an offscreen widget application.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "appmode.h"

// Redirects the home, settings and data folders to a new temporary folder, then runs the tests
// inside one application object. The environment is set before QApplication exists, because Qt
// picks its platform plugin while constructing it.
int main(int argc, char** argv) {
  char pattern[] = "/tmp/glossmill-tests-XXXXXX";
  const char* root = ::mkdtemp(pattern);
  if (!root) return 2;
  const std::string base(root);
  std::filesystem::create_directories(base + "/config");
  std::filesystem::create_directories(base + "/data");
  ::setenv("HOME", base.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (base + "/shared").c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", (base + "/shared-config").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  registerMetaTypes();
  QApplication app(argc, argv);
  // AppDataLocation includes this name, so it must be set before a test asks for the models
  // folder.
  QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlossmillVersion));
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // With an error code, a failed cleanup does not throw and the test result is still returned.
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
  return result;
}
