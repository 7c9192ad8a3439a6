// Importing a model archive (.tar.gz): extraction into a temporary folder in
// the models folder with libarchive's safe-extraction checks, then a move to
// the model's final folder and replacement of an older managed copy.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <system_error>

#include "modelmanager.h"

namespace {

constexpr size_t kBlockSize = 10240;
// Leaves room for "-" and the time stamp within the usual 255-byte name limit.
constexpr int kMaxModelFolderName = 200;

// Ties the handle to the scope, so the early returns in extractArchiveEntries() free it as well.
struct ArchiveReader {
  archive* handle = archive_read_new();
  ~ArchiveReader() { archive_read_free(handle); }
};
struct ArchiveWriter {
  archive* handle = archive_write_disk_new();
  ~ArchiveWriter() { archive_write_free(handle); }
};

QString archiveText(archive* handle) {
  const char* text = archive_error_string(handle);
  return text ? QString::fromUtf8(text) : QString();
}

bool isUtf8(const char* bytes) {
  if (!bytes) return false;
  QTextCodec::ConverterState state;
  QTextCodec::codecForMib(106)->toUnicode(bytes, static_cast<int>(qstrlen(bytes)), &state);
  // A sequence cut off at the end is counted in remainingChars and not in invalidChars, so both
  // must be zero.
  return state.invalidChars == 0 && state.remainingChars == 0;
}

// The folder `name` directly inside `root`, or empty when the joined path
// would resolve anywhere else.
QString folderInside(const QDir& root, const QString& name) {
  const QString path = QDir::cleanPath(QDir::cleanPath(root.absolutePath()) + QLatin1Char('/') + name);
  const QFileInfo info(path);
  QString base = QFileInfo(root.absolutePath()).canonicalFilePath();
  // The folder itself need not exist yet, so its parent is resolved and the last component added
  // back. With root "/a/m", "en-1" gives "/a/m/en-1" and is accepted, while "../x" gives "/a/x"
  // and fails the prefix test.
  const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (base.isEmpty() || parent.isEmpty()) return QString();
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  const QString resolved = parent + QLatin1Char('/') + info.fileName();
  if (!resolved.startsWith(base) || resolved.mid(base.size()) != name) return QString();
  return path;
}

// Removes a folder by its bytes on disk, so entries whose names Qt cannot
// represent go too.
void removeTree(const QString& path) {
  // Cleanup is best effort. The overload with an error code reports a file system failure without
  // throwing, which matters because installModelArchive() calls this from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

}  // namespace

QString commonPathPrefix(const QStringList& paths) {
  if (paths.isEmpty()) return QString();
  QString prefix = paths.first();
  for (int i = 1; i < paths.size(); ++i) {
    const QString& path = paths.at(i);
    int shared = 0;
    while (shared < prefix.size() && shared < path.size() && prefix.at(shared) == path.at(shared)) ++shared;
    prefix.truncate(shared);
  }
  // The cut goes back to a whole folder name: "/t/en/model.bin" and "/t/en/model.yml" share
  // "/t/en/model.", which becomes "/t/en". A single path gives its parent folder, and files
  // unpacked without a common top folder give the extraction folder itself.
  return prefix.section(QLatin1Char('/'), 0, -2);
}

QString safeModelFolderName(const QString& archiveName) {
  QString name = archiveName;
  const int suffix = name.indexOf(QLatin1String(".tar.gz"));
  // Whatever follows the first ".tar.gz" goes too, such as the query part of an address.
  // "dl/en-de.tiny.tar.gz" ends up as "en-de.tiny".
  if (suffix >= 0) name.truncate(suffix);
  // The name comes from a download URL: keep its last component only, so the
  // folder can never land outside the models folder.
  name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  name.remove(QChar(0));
  if (name.isEmpty()) return QStringLiteral("model");
  // Anything else, ':' above all, can make Qt read the path as something other
  // than a plain file name (a leading ':' is a resource path).
  QString safe;
  for (const uint point : name.toUcs4()) {
    const bool kept = (point >= 'a' && point <= 'z') || (point >= 'A' && point <= 'Z') ||
                      (point >= '0' && point <= '9') || point == '-' || point == '_' || point == '.';
    safe.append(kept ? QChar(static_cast<ushort>(point)) : QLatin1Char('_'));
  }
  // The name is plain ASCII by now, so size() equals its length in bytes: 200 characters, "-" and
  // a ten-digit time stamp make 211. A name such as "a..b" is refused and not repaired.
  if (safe.size() > kMaxModelFolderName || safe.contains(QLatin1String(".."))) return QString();
  return safe;
}

// Entries with relative names are written below the current directory of the process, which
// extractArchive() sets beforehand. An entry is added to names once its header is written, so
// names can be partly filled when the result is false.
bool ModelManager::extractArchiveEntries(QFile* file, QStringList& names) {
  auto report = [this](const char* call, const QString& text) {
    emit error(tr("Trouble while extracting language model after call to %1: %2").arg(QLatin1String(call), text));
  };
  ArchiveReader reader;
  ArchiveWriter writer;
  archive_read_support_format_tar(reader.handle);
  archive_read_support_filter_gzip(reader.handle);
  archive_write_disk_set_options(writer.handle, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                    ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS |
                                                    ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  if (!file->isOpen() && !file->open(QIODevice::ReadOnly)) {
    report("QIODevice::open()", file->errorString());
    return false;
  }
  // libarchive reads from the current position of the descriptor, so a file that was just written
  // or read has to be rewound first.
  file->seek(0);
  if (archive_read_open_fd(reader.handle, file->handle(), kBlockSize) != ARCHIVE_OK) {
    report("archive_read_open_filename()", archiveText(reader.handle));
    return false;
  }
  for (;;) {
    archive_entry* entry = nullptr;
    int result = archive_read_next_header(reader.handle, &entry);
    if (result == ARCHIVE_EOF) {
      archive_read_close(reader.handle);
      archive_write_close(writer.handle);
      return true;
    }
    if (result < ARCHIVE_OK) report("archive_read_next_header()", archiveText(reader.handle));
    // The codes fall as severity grows: after a warning the entry is still used, while a failed or
    // fatal header ends the extraction.
    if (result < ARCHIVE_WARN) return false;

    // Qt names files in UTF-16: a name that is not UTF-8 could be written but
    // never found or removed again through Qt.
    if (!isUtf8(archive_entry_pathname(entry))) {
      report("archive_read_next_header()", tr("Refused entry whose name is not UTF-8: %1")
                                               .arg(QString::fromUtf8(archive_entry_pathname(entry))));
      return false;
    }
    const QString name = QString::fromUtf8(archive_entry_pathname(entry));
    // A link could point anywhere; a model needs plain files and folders only.
    if (archive_entry_filetype(entry) == AE_IFLNK || archive_entry_hardlink(entry) != nullptr) {
      report("archive_write_header()", tr("Refused link entry %1").arg(name));
      // The next header call skips the data of this entry, so the remaining entries can still be
      // unpacked.
      continue;
    }
    result = archive_write_header(writer.handle, entry);
    if (result < ARCHIVE_OK) {
      report("archive_write_header()", archiveText(writer.handle));
    } else {
      names.append(name);
      if (archive_entry_size(entry) > 0) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
          result = archive_read_data_block(reader.handle, &block, &size, &offset);
          // This marks the end of the data of one entry, not of the archive. The code is positive,
          // so it passes the check after the loop.
          if (result == ARCHIVE_EOF) break;
          if (result != ARCHIVE_OK) {
            report("archive_read_data_block()", archiveText(reader.handle));
            break;
          }
          const la_ssize_t written = archive_write_data_block(writer.handle, block, size, offset);
          if (written != ARCHIVE_OK) {
            result = static_cast<int>(written);
            report("archive_write_data_block()", archiveText(writer.handle));
            break;
          }
        }
        if (result < ARCHIVE_WARN) return false;
      }
    }
    result = archive_write_finish_entry(writer.handle);
    if (result < ARCHIVE_OK) report("archive_write_finish_entry()", archiveText(writer.handle));
    if (result < ARCHIVE_WARN) return false;
  }
}

// The current directory belongs to the whole process, so it is restored whether or not the
// extraction succeeded. A return added between the two setCurrent() calls would leave later
// relative paths pointing into the temporary folder.
bool ModelManager::extractArchive(QFile* file, const QDir& target, QStringList& extracted) {
  const QString previous = QDir::currentPath();
  if (!QDir::setCurrent(target.absolutePath())) {
    emit error(tr("Failed to change path to the configuration directory %1. %2 won't be extracted.")
                   .arg(target.absolutePath(), QFileInfo(file->fileName()).fileName()));
    return false;
  }
  QStringList names;
  const bool ok = extractArchiveEntries(file, names);
  // The names become absolute because the caller uses them after the old directory is restored.
  for (const QString& name : names)
    extracted.append(QFileInfo(name).isAbsolute() ? name : target.absolutePath() + QLatin1Char('/') + name);
  QDir::setCurrent(previous);
  return ok;
}

// The archive is unpacked and its description checked in a temporary folder inside the models
// folder, and the result is renamed to its final place after that. An archive with a bad
// description therefore does not reach a folder that the next scan would list. On success the
// returned model is already in localModels, with its path and origin set.
std::optional<Model> ModelManager::installModelArchive(QFile* file, const ModelMeta& origin, QString name) {
  if (name.isEmpty()) name = QFileInfo(file->fileName()).fileName();
  // Checked before anything is extracted, so a refused name leaves nothing.
  const QString folderName = safeModelFolderName(name);
  if (folderName.isEmpty()) {
    emit error(tr("Refused model name %1: it cannot be made into a folder name inside the models folder.")
                   .arg(name));
    return std::nullopt;
  }
  QTemporaryDir temporary(modelsDir.absolutePath() + QStringLiteral("/extracting-XXXXXXX"));
  if (!temporary.isValid()) {
    emit error(tr("Could not create temporary directory in %1 to extract the model archive to.")
                   .arg(modelsDir.absolutePath()));
    return std::nullopt;
  }
  // Removal is left to TemporaryRemover below, since removeTree() also handles names that Qt
  // cannot represent. It runs on the early returns too.
  temporary.setAutoRemove(false);
  struct TemporaryRemover {
    QString path;
    bool keep = false;
    ~TemporaryRemover() {
      if (!keep) removeTree(path);
    }
  } remover{temporary.path()};

  QStringList extracted;
  if (!extractArchive(file, QDir(temporary.path()), extracted)) return std::nullopt;
  if (extracted.isEmpty()) {
    emit error(tr("Did not extract any files from the model archive."));
    return std::nullopt;
  }
  const QString prefix = commonPathPrefix(extracted);
  if (prefix.isEmpty()) {
    emit error(tr("Could not determine prefix path of extracted model."));
    return std::nullopt;
  }
  if (!parseModelDirectory(prefix)) return std::nullopt;

  // The name "en-de" gives "en-de-" followed by the seconds since the epoch, which keeps a new
  // copy apart from an older one. Chaining arg() works here because folderName cannot contain "%".
  const QString finalName = QStringLiteral("%1-%2").arg(folderName).arg(QDateTime::currentSecsSinceEpoch());
  const QString finalPath = folderInside(modelsDir, finalName);
  if (finalPath.isEmpty()) {
    emit error(tr("Refused model name %1: %2 is not a folder inside %3.")
                   .arg(name, finalName, modelsDir.absolutePath()));
    return std::nullopt;
  }
  if (!QDir().rename(prefix, finalPath)) {
    emit error(tr("Could not move extracted model from %1 to %2.").arg(temporary.path(), finalPath));
    return std::nullopt;
  }
  // When the archive had no top folder, the temporary folder itself moved.
  remover.keep = QDir::cleanPath(prefix) == QDir::cleanPath(temporary.path());

  const QJsonObject object = readJsonFile(finalPath);
  if (object.isEmpty()) return std::nullopt;
  auto model = parseModelInfo(object, ModelKind::Local);
  if (!model) return std::nullopt;
  model->path = finalPath;
  // Writing the origin and reading it back gives the model the values that a later start will
  // load, for example an install time in UTC cut to whole seconds.
  writeModelMeta(origin, finalPath);
  readModelMeta(*model, finalPath);

  // removeModel() changes localModels, so the loop runs over a copy. Older copies must go before
  // the insertion: insertLocalModel() would overwrite their entry and leave their folder on disk.
  // A copy outside the models folder keeps its files, and just its entry is replaced.
  const QList<Model> installed = localModels;
  for (const Model& older : installed)
    if (older.isSameModel(*model) && isManagedModel(older)) removeModel(older);
  insertLocalModel(*model);
  updateAvailableModels();
  return model;
}
