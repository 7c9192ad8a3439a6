// Records of the model inventory: where an installed model came from, and
// one translation model, installed or offered by a repository.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

class QDebug;

struct ModelMeta {
  QString path;
  QString modelUrl;
  QString repositoryUrl;
  QDateTime installedOn;
};

struct Model : ModelMeta {
  QString repository;
  QString shortName;
  QString modelName;
  QString url;
  QString src;
  QString trg;
  QVariantMap srcTags;
  QString trgTag;
  QString type;
  QByteArray checksum;
  int localversion = -1;
  int localAPI = -1;
  int remoteversion = -1;
  int remoteAPI = -1;

  // shortName followed by a hash of repositoryUrl that is the same on every
  // run and machine, since peers keep ids across restarts.
  QString id() const;
  bool isSameModel(const Model& other) const { return id() == other.id(); }
  // Empty path and url on the left act as wildcards.
  bool operator==(const Model& other) const;
  bool operator<(const Model& other) const { return shortName < other.shortName; }
  bool outdated() const;

  void set(const QString& key, const QString& value);
  void set(const QString& key, int value);
  void set(const QString& key, const QJsonObject& value);
};

// The 32-bit string hash (h = h * 31 + unit) over UTF-16 code units.
quint32 stableStringHash(const QString& text);

QDebug operator<<(QDebug debug, const Model& model);

// The mode name when `path` is a system Apertium pair's mode file (a pair
// such as eng-spa, not a variant such as spa-eng_US); empty otherwise.
QString systemPairMode(const QString& path);
// The installed model that stands for a system pair's mode file.
std::optional<Model> systemPairModel(const QString& modePath);


Q_DECLARE_METATYPE(Model)
Q_DECLARE_METATYPE(ModelMeta)
