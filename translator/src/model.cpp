// Model identity, ordering, version and JSON-key rules.
#include "model.h"

#include <QDebug>

// Gives a model its identity, tells whether it is outdated and fills its fields from JSON-style
// keys. The hash is computed by hand, modulo 2^32, so equal text gives the same number in every
// run, unlike a seeded hash; "ab" gives 97 * 31 + 98 = 3105. id builds on that number, and the set
// overloads are chosen by the type of the value.
quint32 stableStringHash(const QString& text) {
  quint32 hash = 0;
  for (const QChar unit : text) hash = hash * 31u + unit.unicode();
  return hash;
}

// With shortName "x" and repositoryUrl "ab" the result is "x3105", so the same short name from two
// repositories normally gets two ids. Changing the hash changes every id.
QString Model::id() const { return QStringLiteral("%1%2").arg(shortName).arg(stableStringHash(repositoryUrl)); }

// An empty path or url on the left side matches anything, while on the right side it does not, so
// operand order can matter.
bool Model::operator==(const Model& other) const {
  return isSameModel(other) && (path.isEmpty() || path == other.path) && (url.isEmpty() || url == other.url);
}

// A local value of -1 means there is nothing to compare, so the answer is false. Otherwise one
// lagging number is enough: version 2 against 2 with API 1 against 2 is outdated.
bool Model::outdated() const {
  if (localversion == -1 || localAPI == -1) return false;
  return localversion < remoteversion || localAPI < remoteAPI;
}

// Key and value type must both fit: "localversion" with a string is logged as unknown and changes
// nothing. The checksum arrives as hex text and is stored as raw bytes.
void Model::set(const QString& key, const QString& value) {
  if (key == QLatin1String("shortName")) shortName = value;
  else if (key == QLatin1String("modelName")) modelName = value;
  else if (key == QLatin1String("url")) url = value;
  else if (key == QLatin1String("repository")) repository = value;
  else if (key == QLatin1String("src")) src = value;
  else if (key == QLatin1String("trg")) trg = value;
  else if (key == QLatin1String("trgTag")) trgTag = value;
  else if (key == QLatin1String("type")) type = value;
  else if (key == QLatin1String("checksum")) checksum = QByteArray::fromHex(value.toLatin1());
  else qDebug() << "Model::set() was called with an unknown key type for key" << key;
}

void Model::set(const QString& key, int value) {
  if (key == QLatin1String("localversion")) localversion = value;
  else if (key == QLatin1String("localAPI")) localAPI = value;
  else if (key == QLatin1String("remoteversion")) remoteversion = value;
  else if (key == QLatin1String("remoteAPI")) remoteAPI = value;
  else qDebug() << "Model::set() was called with an unknown key type for key" << key;
}

void Model::set(const QString& key, const QJsonObject& value) {
  if (key == QLatin1String("srcTags")) srcTags = value.toVariantMap();
  else qDebug() << "Model::set() was called with an unknown key type for key" << key;
}

QDebug operator<<(QDebug debug, const Model& model) {
  // Restores the caller's stream formatting when the function returns.
  QDebugStateSaver saver(debug);
  debug << "modelName:" << model.modelName << "\nshortName:" << model.shortName << "\nurl:" << model.url
        << "\nReported repo:" << model.repository << "\npath:" << model.path << "\nsrc:" << model.src
        << "\ntrg:" << model.trg << "\ntype:" << model.type << "\nlocalversion" << model.localversion
        << "\nlocalAPI" << model.localAPI << "\nremoteversion:" << model.remoteversion << "\nremoteAPI"
        << model.remoteAPI << "\nID" << model.id() << "\nRepository URL" << model.repositoryUrl
        << "\nDownload URL" << model.modelUrl << "\nInstalled ON" << model.installedOn << "\n";
  return debug;
}
