// Manifest writing and the registrations browsers use to find them.
#include "cli/nativemsgmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Builds one manifest per browser family from the allowed client ids, stores it in the
// application's config folder and makes it known in two ways: a registry-like INI entry pointing
// to that file and a copy in each browser's own folder. writeManifests drives this, Firefox first
// and then Chromium, and both manifests start from the same common fields. registryDefault reads
// the entries back through the same key mapping that wrote them.
QJsonObject commonManifest() {
  QJsonObject object;
  object.insert(QStringLiteral("name"), NativeMsgManager::hostName());
  object.insert(QStringLiteral("description"),
                QStringLiteral("Fast and secure translation on your local machine, powered by marian and Bergamot."));
  object.insert(QStringLiteral("path"), QDir::fromNativeSeparators(QCoreApplication::applicationFilePath()));
  object.insert(QStringLiteral("type"), QStringLiteral("stdio"));
  return object;
}

QString configHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// "Software\Vendor\Product\Rest..." maps to the INI file Vendor/Product and
// the group path Rest.../Default.
QSettings* registryKey(const QString& keyPath, QString* group) {
  // For example, "Software\Google\Chrome\NativeMessagingHosts\x" loses "Software", gives vendor
  // Google and product Chrome, and leaves the group NativeMessagingHosts/x. A short key such as
  // "Software\A" is padded to A, Default, Default, so the two takeFirst calls and the group always
  // have a part to use.
  QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (!parts.isEmpty() && parts.first() == QLatin1String("Software")) parts.removeFirst();
  while (parts.size() < 3) parts.append(QStringLiteral("Default"));
  const QString vendor = parts.takeFirst();
  const QString product = parts.takeFirst();
  *group = parts.join(QLatin1Char('/'));
  // The caller owns the returned object; both callers hold it in a unique_ptr.
  return new QSettings(QSettings::IniFormat, QSettings::UserScope, vendor, product);
}

void setRegistryDefault(const QString& keyPath, const QString& value) {
  QString group;
  std::unique_ptr<QSettings> key(registryKey(keyPath, &group));
  key->setValue(group + QStringLiteral("/Default"), value);
  key->sync();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  const QString folder = QFileInfo(path).absolutePath();
  // mkpath also succeeds when the folder already exists, so writing again over earlier manifests
  // works.
  if (!QDir().mkpath(folder)) {
    qWarning() << "Cannot create directory:" << folder;
    return false;
  }
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return true;
}

}  // namespace

QStringList orderedClients(const QSet<QString>& clients) {
  // A QSet has no fixed order; sorting makes the same clients give the same manifest text on each
  // run.
  QStringList ids(clients.begin(), clients.end());
  ids.sort();
  return ids;
}

// Accepts a GUID in braces or an id with an @ sign. The part before the @ may be empty, so
// "@addon" matches, while "addon" does not. The static pattern is compiled once, and the returned
// reference stays valid between calls.
const QRegularExpression& firefoxExtensionIdPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$|^[a-z0-9-._]*@[a-z0-9-._]+$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

QString NativeMsgManager::firefoxManifestPath() {
  return QStringLiteral("%1/%2-firefox.json")
      .arg(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), hostName());
}

QString NativeMsgManager::chromiumManifestPath() {
  return QStringLiteral("%1/%2-chromium.json")
      .arg(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), hostName());
}

QStringList NativeMsgManager::firefoxBrowserFolders() {
  return {QDir::homePath() + QStringLiteral("/.mozilla/native-messaging-hosts")};
}

QStringList NativeMsgManager::chromiumBrowserFolders() {
  return {configHome() + QStringLiteral("/google-chrome/NativeMessagingHosts"),
          configHome() + QStringLiteral("/chromium/NativeMessagingHosts")};
}

QString NativeMsgManager::registryDefault(const QString& keyPath) {
  QString group;
  std::unique_ptr<QSettings> key(registryKey(keyPath, &group));
  // A key that was never written gives an empty string.
  return key->value(group + QStringLiteral("/Default")).toString();
}

QByteArray NativeMsgManager::firefoxManifest(const QSet<QString>& clients) {
  QJsonObject object = commonManifest();
  QJsonArray extensions;
  // Ids of another form, such as the plain-letter ids of Chromium extensions, are left out, so one
  // client set can serve both browser families.
  for (const QString& id : orderedClients(clients))
    if (firefoxExtensionIdPattern().match(id).hasMatch()) extensions.append(id);
  object.insert(QStringLiteral("allowed_extensions"), extensions);
  return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray NativeMsgManager::chromiumManifest(const QSet<QString>& clients) {
  QJsonObject object = commonManifest();
  QJsonArray origins;
  for (const QString& id : orderedClients(clients)) origins.append(QStringLiteral("chrome-extension://%1/").arg(id));
  object.insert(QStringLiteral("allowed_origins"), origins);
  return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The result depends on the two manifests in the config folder; a browser folder that cannot be
// created is logged by writeFile and does not stop the rest. A false from the Chromium step leaves
// the Firefox files and entry already in place.
bool NativeMsgManager::writeManifests(const QSet<QString>& clients) {
  const QString firefoxPath = firefoxManifestPath();
  const QByteArray firefox = firefoxManifest(clients);
  if (!writeFile(firefoxPath, firefox)) return false;
  // Registered only after writeFile has returned true, so a failure to create the folder leaves
  // the previous entry unchanged.
  setRegistryDefault(QStringLiteral("Software\\Mozilla\\NativeMessagingHosts\\%1").arg(hostName()), firefoxPath);
  // Linux browsers find a host only by "<name>.json" in their own folders.
  for (const QString& folder : firefoxBrowserFolders())
    writeFile(folder + QLatin1Char('/') + hostName() + QStringLiteral(".json"), firefox);

  const QString chromiumPath = chromiumManifestPath();
  const QByteArray chromium = chromiumManifest(clients);
  if (!writeFile(chromiumPath, chromium)) return false;
  // Chrome and Chromium get separate entries that point to the same manifest file.
  setRegistryDefault(QStringLiteral("Software\\Google\\Chrome\\NativeMessagingHosts\\%1").arg(hostName()),
                     chromiumPath);
  setRegistryDefault(QStringLiteral("Software\\Chromium\\NativeMessagingHosts\\%1").arg(hostName()), chromiumPath);
  for (const QString& folder : chromiumBrowserFolders())
    writeFile(folder + QLatin1Char('/') + hostName() + QStringLiteral(".json"), chromium);
  return true;
}
