// The translator's persistent settings: twelve typed keys in the per-user
// store (an INI file under the XDG config folder), read fresh on every use.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include "enginesettings.h"

class QSettings;

namespace Glossmill {

struct Repository {
  QString name;
  QString url;
  bool builtin = false;

  bool operator==(const Repository& other) const {
    return name == other.name && url == other.url && builtin == other.builtin;
  }
  bool operator!=(const Repository& other) const { return !(*this == other); }
};

QDataStream& operator<<(QDataStream& out, const Repository& repository);
QDataStream& operator>>(QDataStream& in, Repository& repository);

}  // namespace Glossmill

using QSettingsMap = QMap<QString, Glossmill::Repository>;

Q_DECLARE_METATYPE(Glossmill::Repository)
Q_DECLARE_METATYPE(QSettingsMap)

// "", "0" and "false" (any case) read as false; every other text as true.
bool settingsTextToBool(const QString& text);

class Setting : public QObject {
  Q_OBJECT
 public:
  Setting() = default;
  void emitValueChanged(const QString& name, const QVariant& value);

 signals:
  void valueChanged(QString name, QVariant value);
};

template <typename T>
class SettingImpl : public Setting {
 public:
  SettingImpl(QSettings* store, QString key, T defaultValue);

  T value() const;
  void setValue(const T& value, bool onlyIfChanged = true);
  const QString& key() const { return key_; }

 private:
  QSettings* store_;
  QString key_;
  QVariant default_;
};

extern template class SettingImpl<bool>;
extern template class SettingImpl<QString>;
extern template class SettingImpl<unsigned int>;
extern template class SettingImpl<Qt::Orientation>;
extern template class SettingImpl<QColor>;
extern template class SettingImpl<QByteArray>;
extern template class SettingImpl<QSettingsMap>;
extern template class SettingImpl<QSet<QString>>;

class Settings : public QObject {
  Q_OBJECT
 public:
  explicit Settings(QObject* parent = nullptr);
  ~Settings() override;

  EngineSettings engineSettings() const;

  // The default repository and browser extensions; placeholders until a
  // deployment configures its own.
  static const char* const kDefaultRepositoryUrl;
  static QSet<QString> defaultClients();
  // Logical processors, never 0 even when the system cannot tell.
  static unsigned int defaultCpuCores();

 private:
  QSettings* store_;

 public:
  SettingImpl<bool> translate_immediately;
  SettingImpl<QString> translation_model;
  SettingImpl<unsigned int> cpu_cores;
  SettingImpl<unsigned int> workspace;
  SettingImpl<Qt::Orientation> split;
  SettingImpl<bool> show_alignment;
  SettingImpl<QColor> alignment_color;
  SettingImpl<bool> sync_scrolling;
  SettingImpl<QByteArray> window_geometry;
  SettingImpl<bool> cache_translations;
  SettingImpl<QSettingsMap> newrepos;
  SettingImpl<QSet<QString>> native_messaging_clients;
};
