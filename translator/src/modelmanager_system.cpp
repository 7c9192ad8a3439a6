// Apertium language pairs installed on the system: each proper pair mode is
// an installed model that works without any download and cannot be removed
// from here; its path is the mode file.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "engine/apertium_backend.h"
#include "modelmanager.h"

namespace {

// Turns installed Apertium mode files into models the manager can list.
// ModelManager::loadSystemModels scans the data folders and passes each candidate file to
// systemPairModel, which relies on systemPairMode to accept or reject the file name. An accepted
// name such as "eng-spa" is split at the hyphen, and both halves go through the language table to
// get a display name and a short tag. The table is constant and the helpers keep no state of their
// own apart from one compiled pattern, so the result depends on the file name and on what is on
// disk.
struct Language {
  const char* code3;
  const char* code2;
  const char* name;
};

// Apertium names languages by ISO 639-3 codes; models and peers use the
// two-letter tags where one exists.
const Language kLanguages[] = {
    {"afr", "af", "Afrikaans"}, {"ara", "ar", "Arabic"},     {"arg", "an", "Aragonese"},  {"bel", "be", "Belarusian"},
    {"bre", "br", "Breton"},    {"bul", "bg", "Bulgarian"},  {"cat", "ca", "Catalan"},    {"ces", "cs", "Czech"},
    {"cym", "cy", "Welsh"},     {"dan", "da", "Danish"},     {"deu", "de", "German"},     {"ell", "el", "Greek"},
    {"eng", "en", "English"},   {"epo", "eo", "Esperanto"},  {"est", "et", "Estonian"},   {"eus", "eu", "Basque"},
    {"fin", "fi", "Finnish"},   {"fra", "fr", "French"},     {"gle", "ga", "Irish"},      {"glg", "gl", "Galician"},
    {"heb", "he", "Hebrew"},    {"hin", "hi", "Hindi"},      {"hbs", "sh", "Serbo-Croatian"},
    {"isl", "is", "Icelandic"}, {"ita", "it", "Italian"},    {"kaz", "kk", "Kazakh"},     {"kir", "ky", "Kyrgyz"},
    {"lat", "la", "Latin"},     {"lav", "lv", "Latvian"},    {"lit", "lt", "Lithuanian"}, {"mkd", "mk", "Macedonian"},
    {"mlt", "mt", "Maltese"},   {"nld", "nl", "Dutch"},      {"nno", "nn", "Norwegian Nynorsk"},
    {"nob", "nb", "Norwegian Bokmal"},                       {"oci", "oc", "Occitan"},    {"pol", "pl", "Polish"},
    {"por", "pt", "Portuguese"}, {"ron", "ro", "Romanian"},  {"rus", "ru", "Russian"},    {"slk", "sk", "Slovak"},
    {"slv", "sl", "Slovenian"}, {"sme", "se", "Northern Sami"},                           {"spa", "es", "Spanish"},
    {"sqi", "sq", "Albanian"},  {"srd", "sc", "Sardinian"},  {"swe", "sv", "Swedish"},    {"tat", "tt", "Tatar"},
    {"tur", "tr", "Turkish"},   {"ukr", "uk", "Ukrainian"},  {"urd", "ur", "Urdu"},       {"uzb", "uz", "Uzbek"},
};

// Scans the table linearly and accepts either code form, so "eng" and "en" give the same entry.
// The pointer refers to static data and needs no freeing; an unknown code gives nullptr, which
// callers must check.
const Language* findLanguage(const QString& code) {
  for (const Language& language : kLanguages)
    if (code == QLatin1String(language.code3) || code == QLatin1String(language.code2)) return &language;
  return nullptr;
}

// An unlisted code is passed through unchanged: "deu" becomes "de", but "ast" stays "ast". A pair
// with an unlisted language is therefore still usable.
QString languageTag(const QString& code) {
  const Language* language = findLanguage(code);
  return language ? QString::fromLatin1(language->code2) : code;
}

QString languageName(const QString& code) {
  const Language* language = findLanguage(code);
  return language ? QString::fromLatin1(language->name) : code;
}

}  // namespace

// Returns the mode name, or an empty string when the path is not an existing file named like a
// language pair. "eng-spa.mode" gives "eng-spa", while "eng-spa-tagger.mode" fails the pattern
// because of its second hyphen.
QString systemPairMode(const QString& path) {
  static const QRegularExpression pair(QStringLiteral("^[a-z]{2,3}-[a-z]{2,3}$"));
  const QFileInfo info(path);
  if (info.suffix() != QLatin1String("mode") || !info.isFile()) return QString();
  // completeBaseName cuts at the last dot only, so "eng-spa.old.mode" yields "eng-spa.old" and is
  // rejected rather than mistaken for "eng-spa".
  const QString mode = info.completeBaseName();
  return pair.match(mode).hasMatch() ? mode : QString();
}

std::optional<Model> systemPairModel(const QString& modePath) {
  const QString mode = systemPairMode(modePath);
  if (mode.isEmpty()) return std::nullopt;
  // The pattern guarantees exactly one hyphen, so sections 0 and 1 are both non-empty and cover
  // the whole name.
  const QString source = mode.section(QLatin1Char('-'), 0, 0);
  const QString target = mode.section(QLatin1Char('-'), 1, 1);
  Model model;
  model.shortName = QStringLiteral("apertium-") + mode;
  model.src = languageName(source);
  model.trg = languageName(target);
  model.modelName = QStringLiteral("%1-%2 (Apertium)").arg(model.src, model.trg);
  // Tag and name come from the same code: for "eng-spa" the source entry is "en" with "English",
  // and the target tag is "es".
  model.srcTags.insert(languageTag(source), model.src);
  model.trgTag = languageTag(target);
  model.type = QStringLiteral("apertium");
  model.repository = QStringLiteral("System (Apertium)");
  model.path = QFileInfo(modePath).absoluteFilePath();
  return model;
}

void ModelManager::loadSystemModels() {
  // Pairs are looked for where system data lives (the XDG data folders, by
  // default /usr/local/share and /usr/share), and listed only when the engine
  // will find the same mode when the model is loaded.
  const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                        QStringLiteral("apertium/modes"), QStandardPaths::LocateDirectory);
  const std::vector<std::string> engineFolders = engine::apertiumModeDirs();
  auto engineFinds = [&engineFolders](const QString& mode) {
    for (const std::string& folder : engineFolders)
      if (QFileInfo(QString::fromStdString(folder) + QLatin1Char('/') + mode + QStringLiteral(".mode")).isFile())
        return true;
    return false;
  };
  // Names already inserted. The same pair can be installed under several data folders, and the
  // first folder in the list wins.
  QStringList seen;
  for (const QString& folder : folders) {
    const QFileInfoList modes = QDir(folder).entryInfoList({QStringLiteral("*.mode")}, QDir::Files, QDir::Name);
    for (const QFileInfo& mode : modes) {
      const QString name = mode.completeBaseName();
      // A name is recorded only once its model is accepted, so a rejected file does not block a
      // file of the same name in a later folder.
      if (seen.contains(name) || !engineFinds(name)) continue;
      auto model = systemPairModel(mode.filePath());
      // Modes that are not plain pairs, such as intermediate stages with longer names, end here
      // without any message.
      if (!model) continue;
      seen << name;
      insertLocalModel(*model);
    }
  }
}
