// Glossmill's entry: registrations, options, then one of the three run modes.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <memory>

#include "appmode.h"
#include "cli/commandlineiface.h"
#include "cli/nativemsgiface.h"
#include "mainwindow.h"

int main(int argc, char* argv[]) {
  // Our engine seam reports every failure as an exception; there is no abort
  // switch to turn off.
  registerMetaTypes();
  auto app = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlossmillVersion));

  auto parser = std::make_unique<QCommandLineParser>();
  buildCommandLineParser(*app, *parser);
  if (!parser->isSet(QStringLiteral("debug"))) QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

  switch (detectAppMode(*parser)) {
    case AppMode::CommandLine: {
      int status = 0;
      {
        CommandLineIface cli;
        status = cli.run(*parser);
      }
      return status;
    }
    case AppMode::Gui: {
      // The widget application replaces the plain one; only one may exist.
      parser.reset();
      app.reset();
      QApplication gui(argc, argv);
      QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
      QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlossmillVersion));
      MainWindow window;
      window.show();
      return gui.exec();
    }
    case AppMode::NativeMessaging: {
      auto* host = new NativeMsgIface(app.get());
      QObject::connect(host, &NativeMsgIface::finished, app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
      QTimer::singleShot(0, host, &NativeMsgIface::run);
      const int status = app->exec();
      delete host;
      return status;
    }
  }
  return 1;
}
