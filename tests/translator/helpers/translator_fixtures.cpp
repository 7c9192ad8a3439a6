// Fixture writers for the translator suite.
#include "helpers/translator_fixtures.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <archive.h>
#include <archive_entry.h>
#include <stdexcept>

namespace gm_test {

// Prepares the files and settings that tests start from. resetTranslatorState empties the stored
// state, writeModelFolder builds a model folder through writeFile, and writeTarGz packs entries
// into an archive with libarchive. The models folder comes from QStandardPaths, so it follows the
// environment and application name in force at the time of the call.
QString modelsDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

void resetTranslatorState() {
  // The temporary settings object is destroyed at the end of this statement, which writes the
  // cleared state out before the folder is reset.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Glossmill"), QStringLiteral("Glossmill"))
      .clear();
  QDir(modelsDir()).removeRecursively();
  // Recreated at once, so tests start with a models folder that exists but is empty.
  QDir().mkpath(modelsDir());
}

// Creates missing parent folders and replaces existing content. A file that cannot be opened
// throws, so the test stops there instead of running on without its fixture.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write fixture");
  file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty result.
QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// model_info.json is written even when its text is empty, while an empty config or modelMeta
// leaves that file out.
void writeModelFolder(const QString& folder, const QString& modelInfo, const QString& config, const QString& modelMeta) {
  QDir().mkpath(folder);
  writeFile(folder + "/model_info.json", modelInfo.toUtf8());
  if (!config.isEmpty()) writeFile(folder + "/config.intgemm8bitalpha.yml", config.toUtf8());
  if (!modelMeta.isEmpty()) writeFile(folder + "/modelMeta.json", modelMeta.toUtf8());
}

// A prefix of "1" adds a second line, test-prefix: "1"; an empty prefix leaves only the engine
// line.
QString testEngineConfig(const QString& prefix) {
  QString text = QStringLiteral("test-engine: upper\n");
  if (!prefix.isEmpty()) text += QStringLiteral("test-prefix: \"%1\"\n").arg(prefix);
  return text;
}

void writeTarGz(const QString& path, const std::vector<ArchiveEntry>& entries) {
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  if (archive_write_open_filename(writer, path.toUtf8().constData()) != ARCHIVE_OK)
    throw std::runtime_error("cannot open archive fixture");
  for (const ArchiveEntry& item : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.name.c_str());
    // A fixed time keeps the entries independent of the clock.
    archive_entry_set_mtime(entry, 1700000000, 0);
    switch (item.kind) {
      case ArchiveEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size goes into the header ahead of the data, so it must equal the number of bytes
        // written below.
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
        break;
      case ArchiveEntry::Directory:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case ArchiveEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_perm(entry, 0777);
        archive_entry_set_symlink(entry, item.linkTarget.c_str());
        break;
      // A hard link is stored as a regular file with a link target; it gets no size and no data of
      // its own.
      case ArchiveEntry::Hardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_hardlink(entry, item.linkTarget.c_str());
        break;
    }
    archive_write_header(writer, entry);
    if (item.kind == ArchiveEntry::File && !item.content.empty())
      archive_write_data(writer, item.content.data(), item.content.size());
    archive_entry_free(entry);
  }
  // Closing writes the remaining data and the end of the archive; freeing then releases the
  // writer.
  archive_write_close(writer);
  archive_write_free(writer);
}

}  // namespace gm_test
