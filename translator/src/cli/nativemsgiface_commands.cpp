// Host commands: Translate on the host's engine service (one model, or two
// through "en"), ListModels with optional remote models, and DownloadModel
// with progress updates and installation.
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QNetworkReply>
#include <QUrl>
#include <exception>
#include <stdexcept>

#include "cli/nativemsgiface.h"
#include "engine/engine.h"
#include "marianinterface.h"
#include "modelmanager.h"
#include "network.h"
#include "settings.h"

namespace {

// Serves requests that processJson has parsed: a handler looks up models, starts the work and
// returns, and the reply comes directly, from an engine callback or from a network signal. A
// request must end in one replySuccess or replyError, because both lower the count that readLoop
// raised and waits on; replyProgress leaves it alone. Handlers that need the remote list wait for
// fetchedRemoteModels and then call themselves again with afterFetch set. loadedModels keeps the
// last model or pair, so repeated translations with the same ids skip loading.
engine::AsyncService::Config serviceConfig(const Settings& settings) {
  const EngineSettings engineSettings = settings.engineSettings();
  engine::AsyncService::Config config;
  // A stored 0 would leave the service without workers and hang every request.
  config.numWorkers = engineSettings.cpuThreads > 0 ? engineSettings.cpuThreads : 1;
  config.cacheSize = engineSettings.cacheTranslations ? 65536 : 0;
  return config;
}

}  // namespace

QJsonObject modelToJson(const Model& model) {
  QJsonObject object;
  object.insert(QStringLiteral("id"), model.id());
  object.insert(QStringLiteral("shortname"), model.shortName);
  object.insert(QStringLiteral("modelName"), model.modelName);
  // A model counts as local when it has a path on disk; the same test decides below whether it can
  // be loaded or must be downloaded.
  object.insert(QStringLiteral("local"), !model.path.isEmpty());
  object.insert(QStringLiteral("src"), model.src);
  object.insert(QStringLiteral("trg"), model.trg);
  object.insert(QStringLiteral("srcTags"), QJsonObject::fromVariantMap(model.srcTags));
  object.insert(QStringLiteral("trgTag"), model.trgTag);
  object.insert(QStringLiteral("type"), model.type);
  object.insert(QStringLiteral("repositoryUrl"), model.repositoryUrl);
  return object;
}

NativeMsgIface::NativeMsgIface(QObject* parent, int inputFd, int outputFd)
    : QObject(parent), inputFd_(inputFd), outputFd_(outputFd) {
  // These three are children of this object, so they are deleted in the QObject destructor, after
  // the members. The service is therefore gone before the settings and the model manager.
  settings = new Settings(this);
  network = new Network(this);
  modelManager = new ModelManager(this, settings);
  // The worker count and cache size are read once here; a later change of settings does not reach
  // a running service.
  service = std::make_shared<engine::AsyncService>(serviceConfig(*settings));

  connect(network, &Network::error, this, &NativeMsgIface::onNetworkError);
  connect(network, &Network::downloadComplete, this, &NativeMsgIface::onDownloadComplete);
  connect(modelManager, &ModelManager::error, this, &NativeMsgIface::logModelManagerError);
  // emitJson is emitted on the reader thread, so this automatic connection queues the call and
  // processJson runs on the thread of this object. The handlers rely on that when they use
  // loadedModels without a lock.
  connect(this, &NativeMsgIface::emitJson, this, &NativeMsgIface::processJson);
}

NativeMsgIface::~NativeMsgIface() {
  // A std::thread destroyed while joinable ends the process. The join returns once input has
  // stopped and the request count is zero; it is not joinable if run() was never called or could
  // not start it.
  if (readerThread.joinable()) readerThread.join();
}

void NativeMsgIface::handleTranslate(TranslateRequest request) {
  if (!findTranslationModels(request)) {
    replyError(request.id, QStringLiteral("Could not find the necessary translation models."));
    return;
  }
  QString why;
  if (!loadTranslationModels(request, &why)) {
    replyError(request.id, why);
    return;
  }
  engine::ResponseOptions options;
  options.HTML = request.html;
  options.qualityScores = false;
  options.alignment = false;
  options.sentenceMappings = false;

  // The request is captured by value because this method can return before the engine calls back.
  auto callback = [this, request](engine::Response&& response) { replyTranslation(request, std::move(response)); };
  try {
    // Dereferencing is valid here: loadTranslationModels returns true only with loadedModels
    // filled, by a match or by a new load.
    if (const auto* single = std::get_if<LoadedModel>(&*loadedModels)) {
      service->translate(single->model, request.text.toStdString(), callback, options);
    } else {
      const auto& pair = std::get<LoadedModelPair>(*loadedModels);
      service->pivot(pair.model, pair.pivotModel, request.text.toStdString(), callback, options);
    }
  } catch (const std::runtime_error& e) {
    replyError(request.id, QString::fromUtf8(e.what()));
  }
}

bool NativeMsgIface::findTranslationModels(TranslateRequest& request) {
  // A model named by the peer is taken as it is, along with any pivot; whether it exists and is
  // installed is checked in loadTranslationModels.
  if (!request.model.isEmpty()) return true;
  const auto direct = modelManager->findModelForLanguagePair(request.src, request.trg);
  const auto route = modelManager->findPivotModels(request.src, request.trg, QStringLiteral("en"));
  // An installed route wins over a direct model that a repository only offers,
  // which could not be loaded.
  const bool directInstalled = direct && !direct->path.isEmpty();
  const bool routeInstalled = route && !route->first.path.isEmpty() && !route->second.path.isEmpty();
  // With a direct de-fr model only on offer and both de-en and en-fr installed, directInstalled is
  // false and routeInstalled true, so the route is taken. If one half of the route is missing too,
  // the direct id is chosen and loading then fails on its empty path.
  if (direct && (directInstalled || !routeInstalled)) {
    request.model = direct->id();
    return true;
  }
  if (route) {
    request.model = route->first.id();
    request.pivot = route->second.id();
    return true;
  }
  return false;
}

bool NativeMsgIface::loadTranslationModels(const TranslateRequest& request, QString* why) {
  *why = QStringLiteral("Failed to load the necessary translation models.");
  if (loadedModels) {
    if (const auto* single = std::get_if<LoadedModel>(&*loadedModels)) {
      // The pivot must be empty as well: a request for this model plus a pivot shares the first id
      // but needs a pair.
      if (single->id == request.model && request.pivot.isEmpty()) return true;
    } else {
      const auto& pair = std::get<LoadedModelPair>(*loadedModels);
      if (pair.id == request.model && pair.pivotId == request.pivot) return true;
    }
  }
  if (request.model.isEmpty()) return false;
  // A model whose files cannot be built is answered with the engine's reason;
  // what was loaded before stays loaded.
  try {
    if (!request.pivot.isEmpty()) {
      const auto first = modelManager->findModel(request.model);
      const auto second = modelManager->findModel(request.pivot);
      if (!first || !second || first->path.isEmpty() || second->path.isEmpty()) return false;
      // The pair is filled locally and moved into loadedModels only when both models are built, so
      // an exception from the second cannot leave a half-replaced pair.
      LoadedModelPair pair;
      pair.model = makeTranslationModel(*first);
      pair.pivotModel = makeTranslationModel(*second);
      pair.id = first->id();
      pair.pivotId = second->id();
      loadedModels = std::move(pair);
      return true;
    }
    const auto model = modelManager->findModel(request.model);
    if (!model || model->path.isEmpty()) return false;
    LoadedModel single;
    single.model = makeTranslationModel(*model);
    single.id = model->id();
    loadedModels = std::move(single);
    return true;
  } catch (const std::exception& e) {
    *why = QString::fromUtf8(e.what());
    return false;
  }
}

std::shared_ptr<engine::TranslationModel> NativeMsgIface::makeTranslationModel(const Model& model) {
  EngineSettings engineSettings = settings->engineSettings();
  // Applies the same replacement of 0 by 1 as serviceConfig, on a local copy, so both the engine
  // config and the model constructor get the usable value.
  if (engineSettings.cpuThreads == 0) engineSettings.cpuThreads = 1;
  auto options = makeEngineConfig(model.path, engineSettings);
  return std::make_shared<engine::TranslationModel>(options, engineSettings.cpuThreads);
}

void NativeMsgIface::replyTranslation(const TranslateRequest& request, engine::Response&& response) {
  // Our engine reports a failed translation in the response rather than by
  // aborting; the peer still gets its final reply.
  if (!response.error.empty()) {
    replyError(request.id, QString::fromStdString(response.error));
    return;
  }
  QJsonObject target;
  target.insert(QStringLiteral("text"), QString::fromStdString(response.target.text));
  QJsonObject data;
  data.insert(QStringLiteral("target"), target);
  replySuccess(request, data);
}

void NativeMsgIface::handleListModels(ListRequest request, bool afterFetch) {
  if (request.includeRemote && modelManager->getRemoteModels().isEmpty() && !afterFetch) {
    // Both lambdas share this copy, so includeRemote cleared by the error handler is seen when the
    // fetch handler answers: a failed fetch then yields the installed models alone.
    auto pending = std::make_shared<ListRequest>(request);
    // The connection handles live on the heap because each lambda must disconnect itself, and its
    // handle is only known after connect returns.
    auto errorConnection = std::make_shared<QMetaObject::Connection>();
    auto doneConnection = std::make_shared<QMetaObject::Connection>();
    *errorConnection = connect(modelManager, &ModelManager::error, this, [pending, errorConnection](QString) {
      QObject::disconnect(*errorConnection);
      pending->includeRemote = false;
    });
    *doneConnection = connect(modelManager, &ModelManager::fetchedRemoteModels, this,
                              [this, pending, errorConnection, doneConnection](QVariant) {
                                // Without disconnecting, a later fetch started for another request
                                // would answer this one again and lower the request count twice.
                                QObject::disconnect(*doneConnection);
                                QObject::disconnect(*errorConnection);
                                // Runs once more at most: an empty list after a fetch
                                // is answered, never fetched again.
                                handleListModels(*pending, true);
                              });
    // Started after both connections exist, so a signal emitted during the call itself is not
    // missed.
    modelManager->fetchRemoteModels();
    return;
  }
  QJsonArray models;
  for (const Model& model : modelManager->getInstalledModels()) models.append(modelToJson(model));
  if (request.includeRemote)
    for (const Model& model : modelManager->getNewModels()) models.append(modelToJson(model));
  replySuccess(request, models);
}

void NativeMsgIface::handleDownloadModel(DownloadRequest request, bool afterFetch) {
  // The first pass only fetches the list and leaves the request open; the second pass, with
  // afterFetch true, goes on even if the list is still empty and then ends in "Model not found"
  // unless the id is known locally.
  if (modelManager->getRemoteModels().isEmpty() && !afterFetch) {
    auto doneConnection = std::make_shared<QMetaObject::Connection>();
    *doneConnection = connect(modelManager, &ModelManager::fetchedRemoteModels, this,
                              [this, request, doneConnection](QVariant) {
                                QObject::disconnect(*doneConnection);
                                handleDownloadModel(request, true);
                              });
    modelManager->fetchRemoteModels();
    return;
  }
  const auto model = modelManager->findModel(request.modelID);
  if (!model) {
    replyError(request.id, QStringLiteral("Model not found"));
    return;
  }
  // An installed model is answered at once with just its id, without a download; a fresh
  // installation is answered with the full modelToJson object.
  if (!model->path.isEmpty()) {
    QJsonObject data;
    data.insert(QStringLiteral("modelID"), model->id());
    replySuccess(request, data);
    return;
  }
  // The request travels with the download as its extra data, and onDownloadComplete or
  // onNetworkError takes it out again to know which id to answer.
  QNetworkReply* reply =
      network->downloadFile(QUrl(model->url, QUrl::TolerantMode), model->checksum, QVariant::fromValue(request));
  if (!reply) return;  // Network::error has answered the request
  const QString id = model->id();
  const QString url = model->url;
  // The id and url are copied since the local model is gone when progress arrives. Qt reports a
  // size of -1 while the total is unknown, and that is passed on unchanged. These updates do not
  // close the request.
  connect(reply, &QNetworkReply::downloadProgress, this, [this, request, id, url](qint64 read, qint64 size) {
    QJsonObject data;
    data.insert(QStringLiteral("id"), id);
    data.insert(QStringLiteral("url"), url);
    data.insert(QStringLiteral("read"), read);
    data.insert(QStringLiteral("size"), size);
    replyProgress(request, data);
  });
}

void NativeMsgIface::onDownloadComplete(QFile* file, QString filename, QVariant extradata) {
  if (extradata.userType() != qMetaTypeId<DownloadRequest>()) {
    // Every download the host starts carries its request; one without is a
    // bug, logged rather than allowed to end the host.
    qWarning() << "Model download completed without DownloadRequest data";
    return;
  }
  const DownloadRequest request = extradata.value<DownloadRequest>();
  // Cleared before installing so that an old error is not reported for this model;
  // logModelManagerError fills it again if the manager emits an error during the installation.
  lastManagerError_.clear();
  const auto installed = modelManager->installModelArchive(file, ModelMeta{}, filename);
  if (installed) {
    replySuccess(request, modelToJson(*installed));
  } else {
    replyError(request.id, lastManagerError_.isEmpty() ? QStringLiteral("Failed to install the downloaded model.")
                                                       : lastManagerError_);
  }
}

void NativeMsgIface::onNetworkError(QString message, QVariant extradata) {
  // Only a download carries a request to answer; other network errors, such as one without this
  // extra data, are just logged.
  if (extradata.userType() == qMetaTypeId<DownloadRequest>()) {
    replyError(extradata.value<DownloadRequest>().id, message);
  } else {
    qDebug() << "Network error without request data:" << message;
  }
}

void NativeMsgIface::logModelManagerError(QString message) {
  lastManagerError_ = message;
  qDebug() << "Error from model manager:" << message;
}
