// Glossmill's entry: registrations, options, then one of the three run modes.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <memory>

#include "appmode.h"

int main(int argc, char* argv[]) {
  // Our engine seam reports every failure as an exception; there is no abort
  // switch to turn off.
  registerMetaTypes();
  auto app = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlossmillVersion));

  QCommandLineParser parser;
  buildCommandLineParser(*app, parser);
  if (!parser.isSet(QStringLiteral("debug"))) QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

  switch (detectAppMode(parser)) {
    case AppMode::CommandLine:
      std::fprintf(stderr, "Glossmill: command-line mode is not built yet.\n");
      return 1;
    case AppMode::Gui:
      std::fprintf(stderr, "Glossmill: the translation window is not built yet.\n");
      return 1;
    case AppMode::NativeMessaging:
      std::fprintf(stderr, "Glossmill: the native-messaging host is not built yet.\n");
      return 1;
  }
  return 1;
}
