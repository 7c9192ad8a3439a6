// Adding and removing repositories, refusing duplicates and the built-in one.
#include "repositorytablemodel.h"

#include <QSet>
#include <algorithm>

// Keeps a table of repositories in step with a map keyed by URL. A row number is simply a position
// in the map's key order, so rows are always sorted by URL and no separate list has to be
// maintained. load replaces the whole content, while insert and remove change single rows and emit
// a warning for what they refuse. Every change to the map is wrapped in the matching begin and end
// calls, which attached views need to stay consistent.
RepositoryTableModel::RepositoryTableModel(QObject* parent) : QAbstractTableModel(parent) { load({}); }

void RepositoryTableModel::load(const QSettingsMap& repositories) {
  if (!repositories_.isEmpty()) {
    // The last row is inclusive, hence size - 1. With an empty map that would be -1, an invalid
    // range, so both halves are skipped when there is nothing to remove or add.
    beginRemoveRows(QModelIndex(), 0, repositories_.size() - 1);
    repositories_.clear();
    endRemoveRows();
  }
  if (!repositories.isEmpty()) {
    beginInsertRows(QModelIndex(), 0, repositories.size() - 1);
    repositories_ = repositories;
    endInsertRows();
  }
}

void RepositoryTableModel::insert(const QString& name, const QString& url) {
  if (repositories_.contains(url)) {
    emit warning(QStringLiteral("This repository is already in the list."));
    return;
  }
  const auto keys = repositories_.keys();
  // Finds the row the map will give the new key, because the view must be told before the
  // insertion. With keys "a" and "c", inserting "b" gives row 1.
  const int row = static_cast<int>(std::lower_bound(keys.begin(), keys.end(), url) - keys.begin());
  beginInsertRows(QModelIndex(), row, row);
  repositories_.insert(url, Glossmill::Repository{name, url, false});
  endInsertRows();
}

void RepositoryTableModel::remove(const QModelIndexList& rows) {
  // URLs are collected first, since row numbers shift during removal; the set also merges the
  // several cells that a selection may hold for one row.
  QSet<QString> doomed;
  for (const QModelIndex& index : rows) {
    if (canRemove(index)) {
      doomed.insert(urlAt(index.row()));
    } else {
      emit warning(QStringLiteral("Unable to remove the builtin repository."));
    }
  }
  // From the bottom up, so the rows still to remove keep their numbers.
  for (int row = repositories_.size() - 1; row >= 0; --row) {
    const QString url = urlAt(row);
    if (!doomed.contains(url)) continue;
    beginRemoveRows(QModelIndex(), row, row);
    repositories_.remove(url);
    endRemoveRows();
  }
}

// Only an entry found in the map and marked builtin is protected; a URL that is not found counts
// as removable.
bool RepositoryTableModel::canRemove(const QModelIndex& index) const {
  const auto found = repositories_.constFind(urlAt(index.row()));
  return found == repositories_.constEnd() || !found->builtin;
}

QString RepositoryTableModel::urlAt(int row) const {
  if (row < 0 || row >= repositories_.size()) return QString();
  // Steps through the map from its start, so the cost grows with the row number.
  return std::next(repositories_.constBegin(), row).key();
}

int RepositoryTableModel::rowCount(const QModelIndex&) const { return repositories_.size(); }

int RepositoryTableModel::columnCount(const QModelIndex&) const { return 2; }

QVariant RepositoryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || index.row() >= repositories_.size()) return {};
  const Glossmill::Repository& repository = std::next(repositories_.constBegin(), index.row()).value();
  switch (index.column()) {
    case Name: return repository.name;
    case URL: return repository.url;
    default: return {};
  }
}

QVariant RepositoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Name: return tr("Name", "name of the repository");
    case URL: return tr("Repository", "url to the repository's model.json");
    default: return {};
  }
}
