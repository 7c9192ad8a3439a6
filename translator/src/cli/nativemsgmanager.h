// Browser host registration: the Firefox and Chromium manifests that name
// this program and list the extensions allowed to start it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QRegularExpression;

// Firefox ids: a braced GUID, or text around one "@"; Chrome ids are neither.
const QRegularExpression& firefoxExtensionIdPattern();

// The set in sorted order: a set's own order changes from run to run, and
// rewritten manifests must stay byte-identical.
QStringList orderedClients(const QSet<QString>& clients);

class NativeMsgManager : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Writes both manifests and their registrations; false only when the
  // manifests' folder cannot be created.
  bool writeManifests(const QSet<QString>& clients);

  static QString hostName() { return QStringLiteral("glossmill"); }
  // Where the manifests are kept, and where the Linux browsers look for them.
  static QString firefoxManifestPath();
  static QString chromiumManifestPath();
  static QStringList firefoxBrowserFolders();
  static QStringList chromiumBrowserFolders();
  // The registry key stand-in: an INI file per key path under the config folder.
  static QString registryDefault(const QString& keyPath);

  static QByteArray firefoxManifest(const QSet<QString>& clients);
  static QByteArray chromiumManifest(const QSet<QString>& clients);
};
