// Settings store: value encodings chosen so that every key reads back as it
// was written in the INI store, and the bool text rule other writers rely on.
#include "settings.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <thread>

namespace Glossmill {

// Stores typed settings as values that survive a text-based store, and turns them back into their
// types on reading. SettingImpl ties a key and a default to the shared QSettings object; value
// decodes, and setValue encodes and then announces the change. The encode and decode templates
// pass most types straight through, with specializations where the stored form needs care.
// Repositories are streamed with their flag as the text "true" or "false", and the reading
// operator must take the fields in the same order. Settings builds all keys on one store and
// condenses three of them for the engine.
QDataStream& operator<<(QDataStream& out, const Repository& repository) {
  out << repository.name << repository.url << QVariant(repository.builtin).toString();
  return out;
}

QDataStream& operator>>(QDataStream& in, Repository& repository) {
  QString builtin;
  in >> repository.name >> repository.url >> builtin;
  repository.builtin = settingsTextToBool(builtin);
  return in;
}

}  // namespace Glossmill

bool settingsTextToBool(const QString& text) {
  return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

void Setting::emitValueChanged(const QString& name, const QVariant& value) {
  const QString key = name;
  const QVariant copy = value;
  emit valueChanged(key, copy);
}

namespace {

template <typename T>
QVariant encode(const T& value) {
  return QVariant::fromValue(value);
}
template <>
QVariant encode(const bool& value) {
  return QVariant(value ? QStringLiteral("true") : QStringLiteral("false"));
}
template <>
QVariant encode(const unsigned int& value) {
  return QVariant(value);
}
template <>
QVariant encode(const Qt::Orientation& value) {
  return QVariant(static_cast<int>(value));
}
template <>
QVariant encode(const QSet<QString>& value) {
  // A QSet has no fixed iteration order; sorting makes equal sets produce the same stored list.
  QStringList list(value.begin(), value.end());
  list.sort();
  return QVariant(list);
}

template <typename T>
T decode(const QVariant& stored) {
  return qvariant_cast<T>(stored);
}
template <>
bool decode(const QVariant& stored) {
  // A value may come back as a real bool or as text, depending on how it reached the store. Text
  // goes through the shared rule, so "False" reads as false and "yes" as true.
  if (stored.userType() == QMetaType::Bool) return stored.toBool();
  return settingsTextToBool(stored.toString());
}
template <>
unsigned int decode(const QVariant& stored) {
  bool ok = false;
  const unsigned int value = stored.toUInt(&ok);
  // Text that is no unsigned number, such as "abc" or "-1", reads as 0, and users of the value
  // have to cope with that.
  return ok ? value : 0u;
}
template <>
Qt::Orientation decode(const QVariant& stored) {
  return static_cast<Qt::Orientation>(stored.toInt());
}
template <>
QSet<QString> decode(const QVariant& stored) {
  const QStringList list = stored.toStringList();
  return QSet<QString>(list.begin(), list.end());
}

}  // namespace

template <typename T>
SettingImpl<T>::SettingImpl(QSettings* store, QString key, T defaultValue)
    : store_(store), key_(std::move(key)), default_(QVariant::fromValue(defaultValue)) {}

template <typename T>
T SettingImpl<T>::value() const {
  // The default is used only when the key is absent. A stored value, even an empty one, takes
  // precedence.
  if (!store_->contains(key_)) return qvariant_cast<T>(default_);
  return decode<T>(store_->value(key_));
}

template <typename T>
void SettingImpl<T>::setValue(const T& value, bool onlyIfChanged) {
  // The comparison includes the default: setting workspace to 128 while its key is absent writes
  // nothing and emits nothing. Pass false for onlyIfChanged to force both.
  if (onlyIfChanged && value == this->value()) return;
  store_->setValue(key_, encode<T>(value));
  // Listeners receive the stored form rather than T, so a bool arrives as the text "true" or
  // "false" and a set as a sorted list.
  emitValueChanged(key_, store_->value(key_));
}

// The member definitions live in this file, so each type in use needs an instantiation here and
// its extern counterpart in the header. A new type without one fails to link. These lines must
// also stay below the encode and decode specializations.
template class SettingImpl<bool>;
template class SettingImpl<QString>;
template class SettingImpl<unsigned int>;
template class SettingImpl<Qt::Orientation>;
template class SettingImpl<QColor>;
template class SettingImpl<QByteArray>;
template class SettingImpl<QSettingsMap>;
template class SettingImpl<QSet<QString>>;

const char* const Settings::kDefaultRepositoryUrl = "https://models.glossmill.invalid/models.json";

QSet<QString> Settings::defaultClients() {
  return {QStringLiteral("glossmill-extension@example.invalid"), QStringLiteral("aaaabbbbccccddddeeeeffffgggghhhh")};
}

unsigned int Settings::defaultCpuCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {
QSettingsMap defaultRepositories() {
  const QString url = QString::fromLatin1(Settings::kDefaultRepositoryUrl);
  QSettingsMap map;
  // The map key repeats the entry's own URL, the key RepositoryTableModel looks up. The builtin
  // flag is what makes that table refuse removal.
  map.insert(url, Glossmill::Repository{QStringLiteral("Bergamot"), url, true});
  return map;
}
}  // namespace

// store_ is declared before the settings in the class and is therefore initialised first; moving
// it below them would hand them an uninitialised pointer. As a child of this object, the store is
// deleted after the settings members are gone.
Settings::Settings(QObject* parent)
    : QObject(parent),
      store_(new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Glossmill"),
                           QStringLiteral("Glossmill"), this)),
      translate_immediately(store_, QStringLiteral("translate_immediately"), true),
      translation_model(store_, QStringLiteral("translation_model"), QString()),
      cpu_cores(store_, QStringLiteral("cpu_cores"), defaultCpuCores()),
      workspace(store_, QStringLiteral("workspace"), 128u),
      split(store_, QStringLiteral("split"), Qt::Vertical),
      show_alignment(store_, QStringLiteral("show_alignment"), false),
      alignment_color(store_, QStringLiteral("alignment_color"), QColor(0xED, 0xD4, 0x00)),
      sync_scrolling(store_, QStringLiteral("sync_scrolling"), true),
      window_geometry(store_, QStringLiteral("window_geometry"), QByteArray()),
      cache_translations(store_, QStringLiteral("cache_translations"), true),
      newrepos(store_, QStringLiteral("newrepos"), defaultRepositories()),
      native_messaging_clients(store_, QStringLiteral("native_messaging_clients"), defaultClients()) {}

Settings::~Settings() = default;

EngineSettings Settings::engineSettings() const {
  EngineSettings result;
  // A stored 0 (or a text that is no number) would give the engine no workers.
  result.cpuThreads = std::max(1u, cpu_cores.value());
  result.workspace = workspace.value();
  result.cacheTranslations = cache_translations.value();
  return result;
}
