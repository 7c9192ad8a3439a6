// Program entry helpers: type registrations, the option table and the choice
// between window, command-line and browser-host modes.
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QCoreApplication;

enum class AppMode { CommandLine = 0, Gui = 1, NativeMessaging = 2 };

extern const char* const kGlossmillVersion;

void registerMetaTypes();
void buildCommandLineParser(QCoreApplication& app, QCommandLineParser& parser);
// Declares the options without processing any arguments.
void addCommandLineOptions(QCommandLineParser& parser);

// The extension id when `arguments` look like a browser starting a host.
QString isBrowserLaunch(const QStringList& arguments);

struct ModeDecision {
  AppMode mode = AppMode::Gui;
  bool unregisteredClient = false;  // the process must end with exit code 128
  QString clientId;
};
// Reads the registered clients from the settings when the arguments look
// like a browser launch.
ModeDecision decideAppMode(const QCommandLineParser& parser, const QStringList& arguments);

// Ends the process with exit code 128 for an unregistered extension.
AppMode detectAppMode(const QCommandLineParser& parser);
