// The native-messaging host: length-framed JSON requests on standard input,
// replies on standard output, and the three commands (Translate, ListModels,
// DownloadModel) served on the host's own engine service.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "cli/nativemsgrequest.h"
#include "model.h"

class QFile;
class QJsonDocument;
class QJsonValue;
class Settings;
class Network;
class ModelManager;

namespace engine {
class AsyncService;
class TranslationModel;
struct Response;
}  // namespace engine

// The JSON form of a model that ListModels and downloads report.
QJsonObject modelToJson(const Model& model);

class NativeMsgIface : public QObject {
  Q_OBJECT
 public:
  // Reads requests from `inputFd` and writes replies to `outputFd`.
  explicit NativeMsgIface(QObject* parent, int inputFd = 0, int outputFd = 1);
  ~NativeMsgIface() override;

 signals:
  void finished();
  void emitJson(QByteArray input);

 public slots:
  void run();
  void processJson(QByteArray input);

 private:
  struct LoadedModel {
    QString id;
    std::shared_ptr<engine::TranslationModel> model;
  };
  struct LoadedModelPair {
    QString id;
    QString pivotId;
    std::shared_ptr<engine::TranslationModel> model;
    std::shared_ptr<engine::TranslationModel> pivotModel;
  };

  void readLoop();
  bool readExactly(char* buffer, std::size_t size);
  void finishRequest();
  void replySuccess(const Request& request, const QJsonValue& data);
  void replyError(qint32 id, const QString& message);
  void replyProgress(const Request& request, const QJsonObject& data);
  void writeMessage(const QByteArray& body);

  void handleTranslate(TranslateRequest request);
  void handleListModels(ListRequest request, bool afterFetch = false);
  void handleDownloadModel(DownloadRequest request, bool afterFetch = false);
  bool findTranslationModels(TranslateRequest& request);
  bool loadTranslationModels(const TranslateRequest& request, QString* why);
  std::shared_ptr<engine::TranslationModel> makeTranslationModel(const Model& model);
  void replyTranslation(const TranslateRequest& request, engine::Response&& response);
  void onDownloadComplete(QFile* file, QString filename, QVariant extradata);
  void onNetworkError(QString message, QVariant extradata);
  void logModelManagerError(QString message);

  int inputFd_;
  int outputFd_;
  std::thread readerThread;
  std::mutex writeMutex;
  std::atomic<qint32> pendingRequests{0};
  std::mutex pendingMutex;
  std::condition_variable pendingCondition;

  Settings* settings;
  Network* network;
  ModelManager* modelManager;
  QString lastManagerError_;
  std::optional<std::variant<LoadedModel, LoadedModelPair>> loadedModels;
  // Last member: released first, so a reply still being written by an engine
  // thread completes while the write lock exists.
  std::shared_ptr<engine::AsyncService> service;
};
