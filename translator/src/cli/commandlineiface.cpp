// Command-line actions, their output formats and exit statuses.
#include "cli/commandlineiface.h"

#include <QCommandLineParser>
#include <QDebug>
#include <QProcessEnvironment>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/nativemsgmanager.h"
#include "marianinterface.h"
#include "modelmanager.h"
#include "network.h"
#include "settings.h"

namespace {

// Runs one command-line action and returns its exit status. run() picks the action; those that
// need the network or the translator start asynchronous work and wait in the shared eventLoop
// until a slot calls quit(). Errors signalled by either go to outputError(), which ends the
// process instead of returning. Listings go through printOut() to stdout, while translations go
// through outputStream, which translate() may redirect to a file. Client changes are saved to the
// settings before the manifests are written from them.
constexpr int kBarWidth = 60;
// The most input lines handed to the translator in one request.
constexpr int kLinesPerBlock = 320;

// Writes in the locale's encoding and does not flush; callers do that once their listing is
// complete.
void printOut(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

}  // namespace

// Draws one state of the bar: 50 of 200 bytes gives a ratio of 0.25, so "25%", 15 hashes and 45
// blanks. Values outside the range are clamped, which keeps both field widths below from going
// negative.
std::string progressLine(qint64 ist, qint64 max) {
  // An unknown (-1) or zero size gives no ratio to draw.
  if (max <= 0) return {};
  double ratio = static_cast<double>(ist) / static_cast<double>(max);
  if (ratio < 0) ratio = 0;
  if (ratio > 1) ratio = 1;
  const int percent = static_cast<int>(ratio * 100);
  const int filled = static_cast<int>(ratio * kBarWidth);
  char line[128];
  // The carriage return makes each call draw over the last one. The precision cuts the hash string
  // to the filled part and the padded empty string supplies the blanks, so the hash string must be
  // at least kBarWidth long.
  std::snprintf(line, sizeof line, "\r%3d%% [%.*s%*s]", percent, filled,
                "############################################################", kBarWidth - filled, "");
  return line;
}

// Sets up the helpers as children of this object and attaches both streams to the console. The
// settings must exist before the model manager, which receives them.
CommandLineIface::CommandLineIface(QObject* parent) : QObject(parent) {
  network = new Network(this);
  settings = new Settings(this);
  modelManager = new ModelManager(this, settings);
  translator = new MarianInterface(this);
  stdinFile.open(stdin, QIODevice::ReadOnly);
  stdoutFile.open(stdout, QIODevice::WriteOnly);
  inputStream.setDevice(&stdinFile);
  outputStream.setDevice(&stdoutFile);
  for (QTextStream* stream : {&inputStream, &outputStream}) {
    stream->setCodec("UTF-8");
    stream->setAutoDetectUnicode(true);
  }
  // A byte order mark would put stray bytes at the front of piped output.
  outputStream.setGenerateByteOrderMark(false);
  connect(translator, &MarianInterface::error, this, &CommandLineIface::outputError);
  connect(translator, &MarianInterface::translationReady, this, &CommandLineIface::outputTranslation);
  connect(network, &Network::error, this, [this](QString message, QVariant) { outputError(message); });
}

// The body runs before the members are destroyed, so buffered text still has a device to go to.
CommandLineIface::~CommandLineIface() { outputStream.flush(); }

// The first matching option wins, so -l together with -m only lists the models. Options that
// merely modify an action, such as -i without -m, reach the last branch and return 2.
int CommandLineIface::run(const QCommandLineParser& parser) {
  if (parser.isSet(QStringLiteral("list-models"))) {
    printLocalModels();
    return 0;
  }
  if (parser.isSet(QStringLiteral("available-models"))) {
    // Connected before the request so that the answer finds its slot; printRemoteModels() then
    // ends the wait.
    connect(modelManager, &ModelManager::fetchedRemoteModels, this, &CommandLineIface::printRemoteModels);
    modelManager->fetchRemoteModels();
    eventLoop.exec();
    return 0;
  }
  if (parser.isSet(QStringLiteral("download-model")))
    return downloadModel(parser.value(QStringLiteral("download-model")));
  if (parser.isSet(QStringLiteral("remove-model"))) return removeModel(parser.value(QStringLiteral("remove-model")));
  if (parser.isSet(QStringLiteral("model"))) return translate(parser);
  if (parser.isSet(QStringLiteral("allow-client"))) return allowClients(parser.positionalArguments());
  if (parser.isSet(QStringLiteral("remove-client"))) return removeClients(parser.positionalArguments());
  if (parser.isSet(QStringLiteral("list-clients"))) return listClients();
  if (parser.isSet(QStringLiteral("update-manifests"))) return updateManifests();
  qCritical().noquote() << "We are in command line mode, but there's nothing for us to do. Some control flow mistake "
                           "maybe?";
  return 2;
}

// Does not return, and callers such as downloadModel() rely on that. _Exit() skips the C library's
// own flushing, hence the explicit calls.
void CommandLineIface::outputError(QString error) {
  qCritical().noquote() << error;
  // Translations already written to the stream must not be lost on the way out.
  outputStream.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // Worker threads are still running: skip static destructors.
  std::_Exit(22);
}

// Ends the wait in translateInput(), one call for each block; the flush lets a reader on a pipe
// see the block before the next is translated.
void CommandLineIface::outputTranslation(Translation output) {
  outputStream << output.translation();
  outputStream.flush();
  eventLoop.quit();
}

void CommandLineIface::printLocalModels() {
  for (const Model& model : modelManager->getInstalledModels())
    printOut(QStringLiteral("%1-%2 type: %3 version: %4; To invoke do -m %5\n")
                 .arg(model.src, model.trg, model.type)
                 .arg(model.localversion)
                 .arg(model.shortName));
  std::fflush(stdout);
}

void CommandLineIface::printRemoteModels() {
  for (const Model& model : modelManager->getNewModels())
    printOut(QStringLiteral("%1-%2 type: %3 version: %4; To download do -d %5\n")
                 .arg(model.src, model.trg, model.type)
                 .arg(model.remoteversion)
                 .arg(model.shortName));
  for (const Model& model : modelManager->getUpdatedModels()) {
    // The remote entry is matched by id to the installed one, whose version is the local one to
    // show; its own localversion serves when there is no match.
    const auto installed = modelManager->findModel(model.id());
    const int local = installed ? installed->localversion : model.localversion;
    printOut(QStringLiteral("%1-%2 type: %3 version: %4 localVersion: %5; To download do -d %6\n")
                 .arg(model.src, model.trg, model.type)
                 .arg(model.remoteversion)
                 .arg(local)
                 .arg(model.shortName));
  }
  std::fflush(stdout);
  eventLoop.quit();
}

// Waits twice: first for the remote list, then for the download and its installation. Failures
// leave through outputError() with status 22, so the only value returned is 0.
int CommandLineIface::downloadModel(const QString& name) {
  connect(modelManager, &ModelManager::fetchedRemoteModels, &eventLoop, [this](QVariant) { eventLoop.quit(); });
  modelManager->fetchRemoteModels();
  eventLoop.exec();

  // Kept in a local because chosen points into it.
  const QList<Model> remote = modelManager->getRemoteModels();
  const Model* chosen = nullptr;
  for (const Model& model : remote) {
    if (model.shortName == name) {
      chosen = &model;
      break;
    }
  }
  if (!chosen) {
    QString text = QStringLiteral("Unable to find '") + name + QStringLiteral("' in the list of available models. Available models:\n");
    for (const Model& model : remote)
      text += model.src + QLatin1Char('-') + model.trg + QStringLiteral(" type: ") + model.type +
              QStringLiteral("; To download do -d ") + model.shortName + QLatin1Char('\n');
    outputError(text);
  }
  // chosen cannot be null here, since the branch above ends the process.
  const Model model = *chosen;
  printOut(QStringLiteral("Downloading %1-%2 type %3...\n").arg(model.src, model.trg, model.type));
  std::fflush(stdout);

  connect(network, &Network::progressBar, this, &CommandLineIface::printProgressBar);
  // Success is announced only once the model is installed; an install that
  // fails ends with its reason and status 22.
  QString installError;
  // Both lambdas capture locals by reference, so they have to run while the exec() below keeps
  // this method active. The reason stored here is read right after installModelArchive() reports
  // failure.
  connect(modelManager, &ModelManager::error, this, [&installError](QString message) { installError = message; });
  connect(network, &Network::downloadComplete, this, [&](QFile* file, QString filename, QVariant) {
    const auto installed = modelManager->installModelArchive(file, ModelMeta{}, filename);
    if (!installed)
      outputError(installError.isEmpty() ? QStringLiteral("Could not install the downloaded model.") : installError);
    // The leading newline moves off the progress bar's line, which has none of its own.
    std::cout << "\nModel downloaded successfully! You can now invoke it with -m " << model.shortName.toStdString()
              << std::endl;
    eventLoop.quit();
  });
  // A download that could not start must end here, or the loop below would wait for a completion
  // that never comes.
  if (!network->downloadFile(QUrl(model.url, QUrl::TolerantMode), model.checksum, QVariant()))
    outputError(QStringLiteral("Could not connect to the internet and download: ") + model.url);
  eventLoop.exec();
  return 0;
}

void CommandLineIface::printProgressBar(qint64 ist, qint64 max) {
  const std::string line = progressLine(ist, max);
  if (line.empty()) return;
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// Removes every installed model with this short name and builds the not-found listing in the same
// pass. Returns 6 for no match and 7 if at least one removal failed: with two matches where only
// the second is removed, the result is still 7.
int CommandLineIface::removeModel(const QString& name) {
  QString notFound =
      QStringLiteral("Unable to find '") + name + QStringLiteral("' in the list of available models. Available models:\n");
  QString success;
  bool matched = false;
  bool allRemoved = true;
  for (const Model& model : modelManager->getInstalledModels()) {
    notFound += model.src + QLatin1Char('-') + model.trg + QStringLiteral(" type ") + model.type +
                QStringLiteral("; To remove do -r ") + model.shortName + QLatin1Char('\n');
    if (model.shortName != name) continue;
    matched = true;
    success = QStringLiteral("Model ") + model.src + QLatin1Char('-') + model.trg + QStringLiteral(" type ") +
              model.type + QStringLiteral(" successfully removed.\n");
    // Every failure counts, not only the last one's.
    if (!modelManager->removeModel(model)) allRemoved = false;
  }
  if (!matched) {
    qCritical().noquote() << notFound;
    return 6;
  }
  if (!allRemoved) {
    qCritical().noquote() << "Unable to remove model " << name
                          << " from the local machine. Perhaps it is not managed by Glossmill?";
    return 7;
  }
  printOut(success);
  std::fflush(stdout);
  return 0;
}

// Prints nothing outside the sandbox. Otherwise it rewrites the call with shell redirections,
// because the shell then opens the files itself: -m x -i a.txt -o b.txt becomes Glossmill -m x <
// "a.txt" > "b.txt".
void CommandLineIface::sandboxHint(const QCommandLineParser& parser) {
  if (!QProcessEnvironment::systemEnvironment().contains(QStringLiteral("APP_SANDBOX_CONTAINER_ID"))) return;
  QString command = QStringLiteral("Glossmill");
  if (parser.isSet(QStringLiteral("model")))
    command += QStringLiteral(" -m %1").arg(parser.value(QStringLiteral("model")));
  if (parser.isSet(QStringLiteral("input")))
    command += QStringLiteral(" < \"%1\"").arg(parser.value(QStringLiteral("input")));
  if (parser.isSet(QStringLiteral("output")))
    command += QStringLiteral(" > \"%1\"").arg(parser.value(QStringLiteral("output")));
  qCritical().noquote().nospace() << "Hint: "
                                  << "Files might not be accessible by Glossmill because it is running inside Apple's "
                                     "sandbox. "
                                  << "Try piping the file into Glossmill:\n"
                                  << "\n  " << command << "\n";
}

// Checks the input file, the output file and the model in that order, returning 3, 4 or 1 for the
// first that fails. The streams keep their console devices unless a file was named.
int CommandLineIface::translate(const QCommandLineParser& parser) {
  if (parser.isSet(QStringLiteral("input"))) {
    inputFile.setFileName(parser.value(QStringLiteral("input")));
    if (!inputFile.open(QIODevice::ReadOnly)) {
      sandboxHint(parser);
      qCritical() << QStringLiteral("Couldn't open input file:") + inputFile.fileName();
      return 3;
    }
    inputStream.setDevice(&inputFile);
  }
  if (parser.isSet(QStringLiteral("output"))) {
    outputFile.setFileName(parser.value(QStringLiteral("output")));
    if (!outputFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      sandboxHint(parser);
      qCritical() << QStringLiteral("Couldn't open output file:") + outputFile.fileName();
      return 4;
    }
    outputStream.setDevice(&outputFile);
    outputStream.setGenerateByteOrderMark(false);
  }
  const QString name = parser.value(QStringLiteral("model"));
  std::optional<Model> found;
  // There is no early exit, so among models sharing a short name the last one is used.
  for (const Model& model : modelManager->getInstalledModels())
    if (model.shortName == name) found = model;
  if (!found) {
    qCritical() << "We could not find a model identified as:" << name
                << ". Use Glossmill -l to list available models or use the GUI to download some from the internet.";
    return 1;
  }
  translator->setModel(found->path, settings->engineSettings());
  return translateInput(parser.isSet(QStringLiteral("html")));
}

// Sends one block at a time and waits for its result, which keeps the output in input order. An
// input of 700 lines goes out as 320, 320 and 60 lines; the next read finds nothing and returns 0.
int CommandLineIface::translateInput(bool html) {
  for (;;) {
    QString text;
    for (int i = 0; i < kLinesPerBlock; ++i) {
      QString line;
      if (!inputStream.readLineInto(&line)) break;
      // The added newline keeps a blank line from looking like the end of input, since text stays
      // empty only when no line was read.
      text += line + QLatin1Char('\n');
    }
    if (text.isEmpty()) return 0;
    translator->translate(text, html);
    eventLoop.exec();
  }
}

// Ids go into a set, so allowing one twice changes nothing. The set must be stored before
// updateManifests(), which reads it back from the settings.
int CommandLineIface::allowClients(const QStringList& ids) {
  if (ids.isEmpty()) {
    qCritical().noquote() << "No client ids specified";
    return 1;
  }
  QSet<QString> clients = settings->native_messaging_clients.value();
  for (const QString& id : ids) clients.insert(id);
  settings->native_messaging_clients.setValue(clients);
  return updateManifests();
}

// Ids that were not registered are ignored, and the manifests are rewritten even if nothing
// changed.
int CommandLineIface::removeClients(const QStringList& ids) {
  if (ids.isEmpty()) {
    qCritical().noquote() << "No client ids specified";
    return 1;
  }
  QSet<QString> clients = settings->native_messaging_clients.value();
  for (const QString& id : ids) clients.remove(id);
  settings->native_messaging_clients.setValue(clients);
  return updateManifests();
}

int CommandLineIface::listClients() {
  // A QSet has no defined iteration order, so the ids are put in order before printing.
  for (const QString& id : orderedClients(settings->native_messaging_clients.value())) printOut(id + QLatin1Char('\n'));
  std::fflush(stdout);
  return 0;
}

// Turns the manager's success or failure into status 0 or 1, which allowClients() and
// removeClients() pass on as their own.
int CommandLineIface::updateManifests() {
  NativeMsgManager manager;
  return manager.writeManifests(settings->native_messaging_clients.value()) ? 0 : 1;
}
