// Installed models: finding them on disk, their description and origin
// files, the sorted list, removal, and the lookups translation needs.
#include "modelmanager.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QDebug>
#include <cstdio>

#include "common/translator_models_folder.h"
#include "jsonguard.h"
#include "network.h"

namespace {

// Symbolic links and "." / ".." resolved where the path exists.
QString resolvedPath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // canonicalFilePath() is empty for a path that does not exist; such a path falls back to its
  // absolute form with "." and ".." removed and its links unresolved.
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

// Network is owned as a child object, but settings is borrowed and dereferenced here, so it must
// be non-null and outlive the manager. The order of the body matters: the models folder is chosen
// and created, entries from the configuration folder are moved into it, and the disk is scanned
// last, so that moved models are found in their new place.
ModelManager::ModelManager(QObject* parent, Settings* settings_)
    : QAbstractTableModel(parent), network(new Network(this)), settings(settings_) {
  // The client installs models into this same folder, so both take it from one rule.
  const std::filesystem::path shared = qm::common::translator_models_folder();
  modelsDir = shared.empty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             : QDir(QString::fromStdString(shared.string()));
  if (!modelsDir.exists()) {
    const QFileInfo asFile(modelsDir.absolutePath());
    if (asFile.exists()) {
      std::fprintf(stderr, "We want to store data at a directory at: %s but a file with the same name exists.\n",
                   qPrintable(modelsDir.absolutePath()));
    } else {
      QDir().mkpath(modelsDir.absolutePath());
    }
  }

  const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Skipped when both names lead to one folder, since the entries would then be renamed onto
  // themselves.
  if (resolvedPath(configDir) != resolvedPath(modelsDir.absolutePath())) {
    const QFileInfoList entries =
        QDir(configDir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
      // Other files stay in the configuration folder. An entry whose rename fails stays there too,
      // and loadLocalModels() still scans that folder.
      if (entry.isDir() || entry.fileName().endsWith(QLatin1String(".tar.gz")))
        QDir().rename(entry.absoluteFilePath(), modelsDir.absoluteFilePath(entry.fileName()));
    }
  }

  // Offers from the previous set of repositories no longer apply once the setting changes, so the
  // new and updated lists stay empty until the next fetch.
  connect(&settings->newrepos, &Setting::valueChanged, this, [this]() {
    remoteModels.clear();
    updateAvailableModels();
  });
  loadLocalModels();
}

// The scan order decides which copy wins: insertLocalModel() overwrites an entry with the same id,
// so a later folder replaces an earlier one. A model present both in the models folder and in the
// current directory ends up with the path of the latter.
void ModelManager::loadLocalModels() {
  loadSystemModels();
  const QStringList shared =
      QStandardPaths::locateAll(QStandardPaths::AppDataLocation, QStringLiteral("models"), QStandardPaths::LocateDirectory);
  for (const QString& folder : shared) loadModelsFromDirectory(folder);
  loadModelsFromDirectory(modelsDir.absolutePath());
  loadModelsFromDirectory(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  loadModelsFromDirectory(QDir::currentPath());
}

void ModelManager::loadModelsFromDirectory(const QString& folder) {
  // The folder itself is checked under its own clean path, never as "<folder>/."
  // or "<folder>/..": such paths would pass as managed and let removal delete
  // the models folder or its parent.
  if (QFileInfo(folder).isDir()) loadModelFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo entry = it.fileInfo();
    if (!entry.isDir()) continue;
    // installModelArchive() unpacks into folders named this way inside the models folder; a
    // half-filled one must not be listed as installed.
    if (entry.baseName().startsWith(QLatin1String("extracting-"))) continue;
    loadModelFolder(it.filePath());
  }
  updateAvailableModels();
}

// A folder without a readable, non-empty model_info.json is passed over silently, because the
// scanned places may hold unrelated folders. An error is emitted when a description was read but
// lacks a required key.
void ModelManager::loadModelFolder(const QString& path) {
  QString why;
  const QJsonObject object = readJsonFile(path, &why);
  if (object.isEmpty()) return;
  auto model = parseModelInfo(object, ModelKind::Local, &why);
  if (!model) {
    emit error(tr("Invalid json file: %1/model_info.json: %2").arg(path, why));
    return;
  }
  model->path = path;
  readModelMeta(*model, path);
  insertLocalModel(*model);
}

// An empty result stands for failure, and error_ then says why. When the document parses but its
// object is empty, error_ is left untouched, so callers test the object and not the text.
QJsonObject ModelManager::readJsonFile(const QString& folder, QString* error_) const {
  const QString path = folder + QStringLiteral("/model_info.json");
  QFile file(path);
  if (!file.exists()) {
    if (error_) *error_ = tr("File %1 does not exist").arg(path);
    return {};
  }
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (error_) *error_ = tr("File %1 cannot be opened for reading").arg(path);
    return {};
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QString why;
  const QJsonDocument document = parseJsonDocument(bytes, &why);
  if (document.isNull()) {
    if (error_) *error_ = tr("%1 in file %2").arg(why, path);
    return {};
  }
  return document.object();
}

std::optional<Model> ModelManager::parseModelInfo(const QJsonObject& object, ModelKind kind, QString* error_) const {
  Model model;
  for (const char* key : {"shortName", "modelName", "src", "trg", "trgTag", "type", "url", "repository", "checksum"}) {
    const QString name = QString::fromLatin1(key);
    if (object.contains(name)) model.set(name, object.value(name).toString());
  }
  // The same "version" and "API" keys describe the installed copy in a local file and the offered
  // one in a repository list. With "version": 3 a local model sets "localversion" to 3, and
  // updateAvailableModels() may fill in remoteversion later.
  const QString prefix = kind == ModelKind::Local ? QStringLiteral("local") : QStringLiteral("remote");
  if (object.contains(QLatin1String("version"))) model.set(prefix + QStringLiteral("version"), object.value(QLatin1String("version")).toInt());
  if (object.contains(QLatin1String("API"))) model.set(prefix + QStringLiteral("API"), object.value(QLatin1String("API")).toInt());
  if (object.contains(QLatin1String("srcTags"))) model.set(QStringLiteral("srcTags"), object.value(QLatin1String("srcTags")).toObject());

  const QStringList pieces = model.shortName.split(QLatin1Char('-'));
  // Explicit tags take precedence; the short name just fills gaps. "en-de-tiny" splits into three
  // pieces, so srcTags gets the key "en" with src as its value, and trgTag becomes "de". "en-de"
  // has two pieces and fills in nothing.
  if (pieces.size() > 2) {
    if (model.srcTags.isEmpty()) model.srcTags.insert(pieces.at(0), model.src);
    if (model.trgTag.isEmpty()) model.trgTag = pieces.at(1);
  }

  QStringList missing;
  if (object.value(QLatin1String("shortName")).toString().isEmpty()) missing << QStringLiteral("shortName");
  if (kind == ModelKind::Remote && object.value(QLatin1String("url")).toString().isEmpty()) missing << QStringLiteral("url");
  if (missing.isEmpty()) return model;
  if (error_) *error_ = tr("Model info is missing keys: %1").arg(missing.join(QLatin1Char(' ')));
  return std::nullopt;
}

// Checks a folder without listing it, for installModelArchive() to call before it moves unpacked
// files. Unlike loadModelFolder(), it reports a missing description, because here one is expected.
bool ModelManager::parseModelDirectory(const QString& folder) {
  QString why;
  const QJsonObject object = readJsonFile(folder, &why);
  if (object.isEmpty()) {
    if (why.isEmpty()) why = tr("File %1/model_info.json holds no model description").arg(folder);
    emit error(why);
    return false;
  }
  if (parseModelInfo(object, ModelKind::Local, &why)) return true;
  emit error(tr("The model_info.json in %1 contains errors: %2").arg(folder, why));
  return false;
}

bool ModelManager::readModelMeta(Model& model, const QString& folder) const {
  QFile file(folder + QStringLiteral("/modelMeta.json"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qDebug() << "Could not parse model meta file" << file.fileName() << ": file cannot be opened for reading.\n"
             << "The model is either in the current working directory or downloaded before metadata was added to "
                "Glossmill.";
    return false;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QString why;
  const QJsonDocument document = parseJsonDocument(bytes, &why);
  if (document.isNull()) {
    qDebug() << "Could not parse model meta file" << file.fileName() << ":" << why;
    return false;
  }
  const QJsonObject object = document.object();
  model.modelUrl = object.value(QLatin1String("modelUrl")).toString();
  model.repositoryUrl = object.value(QLatin1String("repositoryUrl")).toString();
  // A text with an offset is converted: 10:00:00+02:00 becomes 08:00:00 UTC. Without one Qt
  // assumes local time, and setTimeSpec() relabels the same clock reading, so 10:00:00 stays
  // 10:00:00 in UTC.
  QDateTime installed = QDateTime::fromString(object.value(QLatin1String("installedOn")).toString(), Qt::ISODate);
  // Install times are UTC; a stamp written without an offset is taken as UTC too.
  if (installed.isValid() && installed.timeSpec() == Qt::LocalTime) installed.setTimeSpec(Qt::UTC);
  model.installedOn = installed.isValid() ? installed.toUTC() : QDateTime();
  return true;
}

bool ModelManager::writeModelMeta(const ModelMeta& origin, const QString& folder) const {
  QJsonObject object;
  object.insert(QStringLiteral("modelUrl"), origin.modelUrl);
  object.insert(QStringLiteral("repositoryUrl"), origin.repositoryUrl);
  object.insert(QStringLiteral("installedOn"),
                origin.installedOn.isValid() ? origin.installedOn.toUTC().toString(Qt::ISODate) : QString());
  QFile file(folder + QStringLiteral("/modelMeta.json"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    qDebug() << "Could not write model meta file" << file.fileName() << ": file cannot be opened for writing";
    return false;
  }
  file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
  file.close();
  return true;
}

// Keeps localModels sorted by shortName with one entry per id. position ends just past the last
// smaller name, so with "a", "c", "c" another "c" under a new id gets row 1. Returns false when an
// existing entry was replaced in its row.
bool ModelManager::insertLocalModel(Model model) {
  int position = 0;
  for (int i = 0; i < localModels.size(); ++i) {
    if (localModels.at(i).isSameModel(model)) {
      localModels[i] = model;
      emit dataChanged(index(i, 0), index(i, columnCount() - 1));
      return false;
    }
    if (localModels.at(i).shortName < model.shortName) position = i + 1;
  }
  beginInsertRows(QModelIndex(), position, position);
  localModels.insert(position, model);
  endInsertRows();
  return true;
}

bool ModelManager::isManagedModel(const Model& model) const {
  if (model.path.isEmpty()) return false;
  // Whole path components: the models folder itself, its parent and a sibling
  // whose name merely starts with the same text are never managed.
  const QString base = resolvedPath(modelsDir.absolutePath());
  const QString path = resolvedPath(model.path);
  // With base "/m", "/m/x" passes, "/m" is too short and "/m2/x" lacks the separator. Links are
  // resolved first, so a link in the models folder that leads elsewhere does not count as managed.
  return path.size() > base.size() + 1 && path.startsWith(base + QLatin1Char('/'));
}

// The description is deleted first: loadModelFolder() ignores a folder without one, so a removal
// that stops halfway does not bring back a broken model at the next start. If that first step
// fails, the other files are left untouched.
bool ModelManager::removeModel(const Model& model) {
  if (!isManagedModel(model)) return false;
  if (!QFile::remove(model.path + QStringLiteral("/model_info.json"))) {
    emit error(tr("Could not delete %1/model_info.json").arg(model.path));
    return false;
  }
  if (!QDir(model.path).removeRecursively())
    emit error(tr("Could not completely remove the model directory %1").arg(model.path));
  const int row = localModels.indexOf(model);
  if (row < 0) return false;
  beginRemoveRows(QModelIndex(), row, row);
  localModels.removeAt(row);
  endRemoveRows();
  updateAvailableModels();
  return true;
}

// Installed models are searched first, so an id present in both lists returns the installed
// record.
std::optional<Model> ModelManager::findModel(const QString& id) const {
  for (const Model& model : localModels)
    if (model.id() == id) return model;
  for (const Model& model : remoteModels)
    if (model.id() == id) return model;
  return std::nullopt;
}

namespace {
std::optional<Model> findPair(const QList<Model>& models, const QString& src, const QString& trg) {
  std::optional<Model> found;
  for (const Model& model : models) {
    if (!model.srcTags.contains(src) || model.trgTag != trg) continue;
    // The first match stands unless it is not "tiny" and a later one is. From base, tiny A, tiny B
    // the result is tiny A.
    if (!found || (model.type == QLatin1String("tiny") && found->type != QLatin1String("tiny"))) found = model;
  }
  return found;
}
}  // namespace

// An installed model wins whatever its type, so an installed model that is not "tiny" is preferred
// to an offered "tiny" one.
std::optional<Model> ModelManager::findModelForLanguagePair(const QString& src, const QString& trg) const {
  if (auto local = findPair(localModels, src, trg)) return local;
  return findPair(remoteModels, src, trg);
}

// For de to fr through en this needs both de-en and en-fr. Either one may come from remoteModels
// and so may not be installed yet.
std::optional<std::pair<Model, Model>> ModelManager::findPivotModels(const QString& src, const QString& trg,
                                                                     const QString& pivot) const {
  auto first = findModelForLanguagePair(src, pivot);
  if (!first) return std::nullopt;
  auto second = findModelForLanguagePair(pivot, trg);
  if (!second) return std::nullopt;
  return std::make_pair(*first, *second);
}
