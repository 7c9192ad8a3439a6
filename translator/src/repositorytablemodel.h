// The repositories tab's table: an in-memory copy of the repository map that
// the settings dialog edits and stores back on OK.
#pragma once

#include <QAbstractTableModel>
#include <QModelIndexList>

#include "settings.h"

class RepositoryTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Name, URL };
  Q_ENUM(Column)

  explicit RepositoryTableModel(QObject* parent = nullptr);

  void load(const QSettingsMap& repositories);
  void insert(const QString& name, const QString& url);
  void remove(const QModelIndexList& rows);
  bool canRemove(const QModelIndex& index) const;
  QSettingsMap repositories() const { return repositories_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  void warning(QString warn);

 private:
  QString urlAt(int row) const;
  QSettingsMap repositories_;
};
