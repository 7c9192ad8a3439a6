// Command-line mode: list, fetch, download and remove models, translate a
// file or standard input, and manage the browser extensions allowed to use
// the host. One action per run; the result is the process exit status.
#pragma once

#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextStream>
#include <string>

#include "translation.h"

class QCommandLineParser;
class Network;
class Settings;
class ModelManager;
class MarianInterface;

// The redrawn progress line; empty when the expected size is unknown.
std::string progressLine(qint64 ist, qint64 max);

class CommandLineIface : public QObject {
  Q_OBJECT
 public:
  explicit CommandLineIface(QObject* parent = nullptr);
  ~CommandLineIface() override;

  int run(const QCommandLineParser& parser);

 public slots:
  void outputError(QString error);
  void outputTranslation(Translation output);
  void printRemoteModels();

 private:
  void printLocalModels();
  int downloadModel(const QString& name);
  void printProgressBar(qint64 ist, qint64 max);
  int removeModel(const QString& name);
  int translate(const QCommandLineParser& parser);
  int translateInput(bool html);
  int allowClients(const QStringList& ids);
  int removeClients(const QStringList& ids);
  int listClients();
  int updateManifests();
  void sandboxHint(const QCommandLineParser& parser);

  QEventLoop eventLoop;
  Network* network;
  Settings* settings;
  ModelManager* modelManager;
  QPointer<MarianInterface> translator;
  QFile inputFile;
  QFile outputFile;
  QFile stdinFile;
  QFile stdoutFile;
  QTextStream inputStream;
  QTextStream outputStream;
};
