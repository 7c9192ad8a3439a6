// Option table and run-mode choice.
#include "appmode.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>
#include <QRegularExpression>
#include <cstdlib>

#include "cli/nativemsgiface.h"
#include "model.h"
#include "settings.h"
#include "translation.h"

// Registers types for queued signals and stored settings, declares the option table and picks the
// run mode from the arguments. A browser launch is recognised by the shape of its arguments rather
// than by an option, so decideAppMode() asks isBrowserLaunch() before it looks at the parser.
// detectAppMode() turns the decision into a mode or an exit, and expects a parser that has already
// processed the arguments.
const char* const kGlossmillVersion = "0.1.0";

// Queued connections look argument types up by name, so these names must match the spelling used
// in the signals. The types with stream operators can also be saved inside a QVariant, as
// QSettings does.
void registerMetaTypes() {
  qRegisterMetaType<Translation>("Translation");
  qRegisterMetaType<QVector<WordAlignment>>("QVector<WordAlignment>");
  qRegisterMetaType<Translation::Direction>("Translation::Direction");
  qRegisterMetaType<Glossmill::Repository>("Glossmill::Repository");
  qRegisterMetaTypeStreamOperators<Glossmill::Repository>("Glossmill::Repository");
  qRegisterMetaType<QSettingsMap>("QSettingsMap");
  qRegisterMetaTypeStreamOperators<QSettingsMap>("QSettingsMap");
  // Makes the written-out map name resolve to the same type id as QSettingsMap.
  QMetaType::registerTypedef("QMap<QString,Glossmill::Repository>", qMetaTypeId<QSettingsMap>());
  qRegisterMetaType<Model>("Model");
  qRegisterMetaType<ModelMeta>("ModelMeta");
  qRegisterMetaType<DownloadRequest>("DownloadRequest");
}

// An entry with a value name at its end, such as "output", requires a value; the others are flags.
// allow-client and remove-client are flags too: their ids are read from the positional arguments.
void addCommandLineOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QObject::tr(
      "A secure translation service that performs translations for you locally, on your own machine."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {{"l", "list-models"}, QObject::tr("List locally installed models.")},
      {{"a", "available-models"},
       QObject::tr("Connect to the Internet and list available models. Only shows models that are NOT installed "
                   "locally or have a new version available online.")},
      {{"d", "download-model"}, QObject::tr("Connect to the Internet and download a model."), "output"},
      {{"r", "remove-model"},
       QObject::tr("Remove a model from the local machine. Only works for models managed with Glossmill."), "output"},
      {{"m", "model"}, QObject::tr("Select model for translation."), "model"},
      {{"i", "input"}, QObject::tr("Source translation file (or just used stdin)."), "input"},
      {{"o", "output"}, QObject::tr("Target translation file (or just used stdout)."), "output"},
      {{"p", "plugin"}, QObject::tr("Start native message server to use for a browser plugin.")},
      {"allow-client",
       QObject::tr("Add a native messaging client id that is allowed to use Native Messaging in the browser.")},
      {"remove-client", QObject::tr("Remove a native messaging client id.")},
      {"list-clients", QObject::tr("List allowed native messaging clients")},
      {"update-manifests", QObject::tr("Register native messaging clients with user profile.")},
      {"debug", QObject::tr("Print debug messages")},
      {"html", QObject::tr("Input is HTML")},
  });
}

void buildCommandLineParser(QCoreApplication& app, QCommandLineParser& parser) {
  addCommandLineOptions(parser);
  // process() itself ends the program for --help, --version and unknown options.
  parser.process(app);
}

// Recognises two shapes: a path ending in .json followed by the id, so that "host.json" and
// "my-ext" give "my-ext", or an extension origin, whose part between the scheme and the final
// slash is the id. Anything else gives an empty string, which callers take as no browser launch.
QString isBrowserLaunch(const QStringList& arguments) {
  if (arguments.size() == 3 && arguments.at(1).endsWith(QLatin1String(".json"))) return arguments.at(2);
  // Chromium on Linux passes the origin alone; on Windows more arguments follow.
  if (arguments.size() >= 2) {
    static const QRegularExpression origin(QStringLiteral("^chrome-extension://(.+?)/$"));
    const QRegularExpressionMatch match = origin.match(arguments.at(1));
    if (match.hasMatch()) return match.captured(1);
  }
  return QString();
}

ModeDecision decideAppMode(const QCommandLineParser& parser, const QStringList& arguments) {
  ModeDecision decision;
  const QString id = isBrowserLaunch(arguments);
  if (!id.isEmpty()) {
    Settings settings;
    decision.clientId = id;
    decision.mode = AppMode::NativeMessaging;
    // An unknown id is only reported here: the mode stays NativeMessaging, and detectAppMode() is
    // what ends the process.
    decision.unregisteredClient = !settings.native_messaging_clients.value().contains(id);
    return decision;
  }
  if (parser.isSet(QStringLiteral("plugin"))) {
    decision.mode = AppMode::NativeMessaging;
    return decision;
  }
  // debug and html are not in this list, so either of them alone still opens the window.
  for (const char* name : {"l", "a", "d", "r", "m", "i", "o", "allow-client", "remove-client", "update-manifests",
                           "list-clients"}) {
    if (parser.isSet(QString::fromLatin1(name))) {
      decision.mode = AppMode::CommandLine;
      return decision;
    }
  }
  decision.mode = AppMode::Gui;
  return decision;
}

AppMode detectAppMode(const QCommandLineParser& parser) {
  const ModeDecision decision = decideAppMode(parser, QCoreApplication::arguments());
  if (decision.unregisteredClient) {
    qCritical() << "The command line args matched that of a browser trying to start a native messaging host, but "
                   "the extension id provided is not known to Glossmill. Did you register it using `Glossmill "
                   "--allow-client"
                << decision.clientId << "`?";
    std::exit(128);
  }
  return decision.mode;
}
