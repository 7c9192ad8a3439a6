// The model inventory of one run mode: installed models found on disk,
// models offered by repositories, lookups for translation, archive import,
// removal, and a table view over it all.
#pragma once

#include <QAbstractTableModel>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

#include "model.h"
#include "settings.h"

class Network;
class QFile;
class QNetworkReply;

class ModelManager : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Source, Target, Type, Repo, LocalVer, RemoteVer, Installed };
  Q_ENUM(Column)
  enum class ModelKind { Local, Remote };

  ModelManager(QObject* parent, Settings* settings);

  // Inventory.
  bool insertLocalModel(Model model);
  bool isManagedModel(const Model& model) const;
  bool removeModel(const Model& model);
  QList<Model> getInstalledModels() const { return localModels; }
  QList<Model> getRemoteModels() const { return remoteModels; }
  QList<Model> getNewModels() const { return newModels; }
  QList<Model> getUpdatedModels() const { return updatedModels; }
  QString modelsPath() const { return modelsDir.absolutePath(); }
  bool isFetchingRemoteModels() const { return isFetchingRemote; }

  // Lookups.
  std::optional<Model> findModel(const QString& id) const;
  std::optional<Model> findModelForLanguagePair(const QString& src, const QString& trg) const;
  std::optional<std::pair<Model, Model>> findPivotModels(const QString& src, const QString& trg,
                                                         const QString& pivot) const;
  std::optional<Glossmill::Repository> getRepository(const Model& model) const;

  // Files.
  QJsonObject readJsonFile(const QString& folder, QString* error = nullptr) const;
  std::optional<Model> parseModelInfo(const QJsonObject& object, ModelKind kind, QString* error = nullptr) const;
  bool parseModelDirectory(const QString& folder);
  bool readModelMeta(Model& model, const QString& folder) const;
  bool writeModelMeta(const ModelMeta& origin, const QString& folder) const;

  // Archive import.
  std::optional<Model> installModelArchive(QFile* file, const ModelMeta& origin, QString name);
  bool extractArchive(QFile* file, const QDir& target, QStringList& extracted);
  bool extractArchiveEntries(QFile* file, QStringList& names);

  // Repositories.
  void parseRepositoryJson(const QJsonDocument& document, const QString& url);
  void updateAvailableModels();

  // Table.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 public slots:
  void fetchRemoteModels(QVariant extradata = QVariant());

 signals:
  void fetchingRemoteModels();
  void fetchedRemoteModels(QVariant extradata = QVariant());
  void localModelsChanged();
  void error(QString message);

 private:
  void loadLocalModels();
  void loadSystemModels();
  void loadModelsFromDirectory(const QString& folder);
  void loadModelFolder(const QString& path);
  void onRemoteRepositoryReply(QNetworkReply* reply, const QString& url, std::shared_ptr<int> countdown,
                               const QVariant& extradata);
  const Model* modelAtRow(int row) const;

  QDir modelsDir;
  QList<Model> localModels;
  QList<Model> remoteModels;
  QList<Model> newModels;
  QList<Model> updatedModels;
  Network* network;
  Settings* settings;
  bool isFetchingRemote = false;
};

// Longest common leading text of `paths`, cut before its last "/".
QString commonPathPrefix(const QStringList& paths);

// The archive name made safe to use as one folder name inside the models
// folder: letters, digits, '-', '_' and '.' only, other characters as '_';
// empty when it cannot be (a ".." inside, or too long).
QString safeModelFolderName(const QString& archiveName);
