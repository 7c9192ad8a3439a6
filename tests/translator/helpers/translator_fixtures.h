// Fixtures for the translator suite: model folders, .tar.gz archives, a
// clean settings store and models folder, and waiting on the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace gm_test {

// Empties the settings store and the per-user models folder.
void resetTranslatorState();
QString modelsDir();

// Writes a model folder: model_info.json, an options file and, when given,
// modelMeta.json.
void writeModelFolder(const QString& folder, const QString& modelInfo, const QString& config = QString(),
                      const QString& modelMeta = QString());
QString testEngineConfig(const QString& prefix = QString());
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

struct ArchiveEntry {
  enum Kind { File, Directory, Symlink, Hardlink };
  ArchiveEntry(std::string name_, std::string content_ = {}, Kind kind_ = File, std::string linkTarget_ = {})
      : name(std::move(name_)), content(std::move(content_)), kind(kind_), linkTarget(std::move(linkTarget_)) {}
  std::string name;
  std::string content;
  Kind kind = File;
  std::string linkTarget;
};
// A gzip-compressed tar archive holding `entries`, names written as given.
void writeTarGz(const QString& path, const std::vector<ArchiveEntry>& entries);

template <typename Predicate>
bool waitFor(Predicate predicate, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!predicate()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace gm_test
