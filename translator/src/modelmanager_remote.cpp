// Repository lists: fetching every configured repository, merging offered
// models, and deriving the new and updated lists; plus the table view.
#include <QDebug>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPalette>
#include <QTimer>
#include <algorithm>

#include "jsonguard.h"
#include "modelmanager.h"
#include "network.h"

// One fetch runs at a time. A call made during a running fetch returns at once, and the completion
// signal carries the extradata of the call that started it.
void ModelManager::fetchRemoteModels(QVariant extradata) {
  if (isFetchingRemote) return;
  const QSettingsMap repositories = settings->newrepos.value();
  if (repositories.isEmpty()) {
    // Nothing to ask; completing at once keeps callers that wait from hanging.
    QTimer::singleShot(0, this, [this, extradata]() { emit fetchedRemoteModels(extradata); });
    return;
  }
  // Set to the full number of repositories before the first request and shared by the reply
  // handlers, so the handler that brings it to zero knows it is the last.
  auto countdown = std::make_shared<int>(repositories.size());
  for (auto it = repositories.constBegin(); it != repositories.constEnd(); ++it) {
    // The settings key is passed on unchanged and becomes repositoryUrl of the parsed models;
    // getRepository() relies on that exact text to find the entry again.
    const QString url = it.key();
    isFetchingRemote = true;
    emit fetchingRemoteModels();
    QNetworkReply* reply = network->get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url, countdown, extradata]() { onRemoteRepositoryReply(reply, url, countdown, extradata); });
  }
}

void ModelManager::onRemoteRepositoryReply(QNetworkReply* reply, const QString& url, std::shared_ptr<int> countdown,
                                           const QVariant& extradata) {
  // A network failure keeps the models this repository offered earlier. A reply that cannot be
  // parsed goes on as a null document, whose empty list removes them and emits an error.
  if (reply->error() != QNetworkReply::NoError) {
    emit error(QStringLiteral("Error fetching remote repository: ") + url + QStringLiteral("\nError code: ") +
               reply->errorString() + QStringLiteral("\nPlease double check that the address is reachable."));
  } else {
    QString why;
    const QJsonDocument document = parseJsonDocument(reply->readAll(), &why);
    if (document.isNull()) qDebug() << "Could not parse the repository list at" << url << ":" << why;
    parseRepositoryJson(document, url);
  }
  // Failed replies count too; otherwise one unreachable repository would leave isFetchingRemote
  // set and block later fetches.
  if (--*countdown == 0) {
    isFetchingRemote = false;
    emit fetchedRemoteModels(extradata);
  }
  reply->deleteLater();
}

void ModelManager::parseRepositoryJson(const QJsonDocument& document, const QString& url) {
  const QJsonArray models = document.object().value(QLatin1String("models")).toArray();
  // A fresh list replaces what this repository offered before, so entries
  // whose url or version changed do not pile up across fetches.
  remoteModels.erase(std::remove_if(remoteModels.begin(), remoteModels.end(),
                                    [&](const Model& entry) { return entry.repositoryUrl == url; }),
                     remoteModels.end());
  int number = 0;
  for (const QJsonValue& value : models) {
    // Counted from 1 and before parsing, so the logged number matches the place in the list even
    // after skipped entries.
    ++number;
    QString why;
    auto model = parseModelInfo(value.toObject(), ModelKind::Remote, &why);
    if (!model) {
      qDebug() << QStringLiteral("Error while parsing model %1 of %2: %3").arg(number).arg(url, why);
      continue;
    }
    model->repositoryUrl = url;
    const bool listed = std::any_of(remoteModels.begin(), remoteModels.end(),
                                    [&](const Model& entry) { return entry == *model; });
    if (!listed) remoteModels.append(*model);
  }
  if (models.isEmpty())
    emit error(tr("No models found in the repository at %1. Please double check that the repository address is "
                  "correct.")
                   .arg(url));
  // Entries with an equal shortName keep their relative order, which matters because findPair()
  // prefers the earlier of two equally suitable models.
  std::stable_sort(remoteModels.begin(), remoteModels.end());
  updateAvailableModels();
}

// Table rows are the installed models followed by newModels. Both derived lists are rebuilt from
// scratch, so this has to run after localModels or remoteModels changes. With 3 installed and 2
// new models, rows 3 and 4 are removed first and the new set is then inserted from row 3.
void ModelManager::updateAvailableModels() {
  const int installed = localModels.size();
  if (!newModels.isEmpty()) {
    beginRemoveRows(QModelIndex(), installed, installed + newModels.size() - 1);
    newModels.clear();
    endRemoveRows();
  }
  updatedModels.clear();
  // Collected aside because beginInsertRows() needs the final count before newModels may change.
  QList<Model> fresh;
  for (const Model& remote : remoteModels) {
    auto local = std::find_if(localModels.begin(), localModels.end(),
                              [&](const Model& entry) { return entry.isSameModel(remote); });
    if (local == localModels.end()) {
      fresh.append(remote);
      continue;
    }
    local->remoteversion = remote.remoteversion;
    local->remoteAPI = remote.remoteAPI;
    const int row = static_cast<int>(local - localModels.begin());
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // The remote record is kept here, while the table shows the update on the installed row, so no
    // row is added for it.
    if (local->outdated()) updatedModels.append(remote);
  }
  if (!fresh.isEmpty()) {
    beginInsertRows(QModelIndex(), installed, installed + fresh.size() - 1);
    newModels = fresh;
    endInsertRows();
  }
  emit localModelsChanged();
}

std::optional<Glossmill::Repository> ModelManager::getRepository(const Model& model) const {
  const QSettingsMap repositories = settings->newrepos.value();
  auto found = repositories.constFind(model.repositoryUrl);
  if (found == repositories.constEnd()) return std::nullopt;
  return found.value();
}

// With 3 installed models, row 4 gives k = 1, the second new model. The pointer leads into the
// list itself, so it must not be kept across a change of that list.
const Model* ModelManager::modelAtRow(int row) const {
  if (row < 0) return nullptr;
  if (row < localModels.size()) return &localModels.at(row);
  const int k = row - localModels.size();
  return k < newModels.size() ? &newModels.at(k) : nullptr;
}

int ModelManager::rowCount(const QModelIndex&) const { return localModels.size() + newModels.size(); }

// Installed is the seventh value of Column and lies outside this count.
int ModelManager::columnCount(const QModelIndex&) const { return 6; }

namespace {
// Keeps the hue of the pure colour and averages saturation and value with the background, so the
// result follows light and dark palettes. On white, pure green keeps value 255 and gets saturation
// (0 + 255) / 2 = 127.
QColor tint(const QColor& pure) {
  const QColor base = qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white);
  const QColor a = base.toHsv();
  const QColor b = pure.toHsv();
  return QColor::fromHsv(b.hue(), (a.saturation() + b.saturation()) / 2, (a.value() + b.value()) / 2, base.alpha())
      .toRgb();
}
}  // namespace

QVariant ModelManager::data(const QModelIndex& index_, int role) const {
  if (!index_.isValid()) return {};
  const Model* model = modelAtRow(index_.row());
  if (!model) return {};
  const int column = index_.column();
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case Source: return model->src;
        case Target: return model->trg;
        case Type: return model->type;
        case Repo: {
          auto repository = getRepository(*model);
          // The name in the settings comes first; the one stored with the model serves when its
          // repository is not configured.
          return repository ? repository->name : model->repository;
        }
        // A non-empty path marks an installed model, so offered models show a blank cell here
        // instead of -1.
        case LocalVer: return model->path.isEmpty() ? QVariant() : QVariant(model->localversion);
        case RemoteVer: return model->url.isEmpty() ? QVariant() : QVariant(model->remoteversion);
        default: return {};
      }
    case Qt::TextAlignmentRole:
      if (column == LocalVer || column == RemoteVer) return int(Qt::AlignHCenter | Qt::AlignVCenter);
      return {};
    case Qt::BackgroundRole:
      if (!model->path.isEmpty()) return tint(QColor(0, 255, 0));
      return {};
    case Qt::ForegroundRole:
      if (model->outdated()) return tint(QColor(255, 0, 0));
      return {};
    case Qt::UserRole:
      // Hands out a copy of the whole record, so a view can get the model behind a row without
      // knowing how the lists are laid out.
      return QVariant::fromValue(*model);
    default:
      return {};
  }
}

QVariant ModelManager::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    // The second argument tells translators the context and is not displayed.
    case Source: return tr("Source", "Source language for the translation model.");
    case Target: return tr("Target", "Target language for the translation model.");
    case Type: return tr("Type", "The model type, affects speed.");
    case Repo: return tr("Repository", "repository from which the translation model originated.");
    case LocalVer: return tr("Version", "Version of the locally installed model.");
    case RemoteVer: return tr("Available", "Version of the model that is available for download.");
    default: return {};
  }
}
