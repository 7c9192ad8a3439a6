// Model identity, equality, ordering, version rule and JSON-key assignment.
#include <QJsonObject>
#include <gtest/gtest.h>

#include "model.h"

namespace {

// Pins down the rules of Model as a plain value, without folders, a manager or a window. The id
// joins the short name and a hash of the repository URL, while equality and the outdated rule
// decide how records from different sources are matched and compared. The make helper leaves path
// and url empty by default, which the equality test uses as wildcards.
Model make(const QString& shortName, const QString& repositoryUrl, const QString& path = {}, const QString& url = {}) {
  Model model;
  model.shortName = shortName;
  model.repositoryUrl = repositoryUrl;
  model.path = path;
  model.url = url;
  return model;
}

TEST(ModelTest, IdIsShortNameAndStableHash) {
  struct Case {
    QString shortName;
    QString repositoryUrl;
    QString id;
  };
  // The hash multiplies by 31 and adds the next character: "ab" gives 97 * 31 + 98 = 3105. It
  // works on UTF-16 units, so "é" counts once as 233, and its result is printed unsigned, as
  // values above 2147483647 show.
  const Case cases[] = {
      {"en-de-tiny", "", "en-de-tiny0"},
      {"x", "a", "x97"},
      {"x", "ab", "x3105"},
      {"en-es-tiny", "https://example.com/models.json", "en-es-tiny2281818667"},
      {"en-es-tiny", "http://127.0.0.1/models.json", "en-es-tiny2207981960"},
      {"m", QString::fromUtf8("é"), "m233"},
  };
  for (const Case& c : cases) EXPECT_EQ(make(c.shortName, c.repositoryUrl).id(), c.id) << c.id.toStdString();
  EXPECT_EQ(stableStringHash(QStringLiteral("ab")), 3105u);
}

TEST(ModelTest, EqualityTreatsEmptyLeftFieldsAsWildcards) {
  const Model wild = make("en-de", "r");
  const Model installed = make("en-de", "r", "/m/en-de", "http://x/a.tar.gz");
  EXPECT_TRUE(wild == installed);
  // Only empty fields on the left are skipped, so equality is not symmetric: here the left side
  // has a path that the right side lacks. Callers have to put the less complete record first.
  EXPECT_FALSE(installed == wild);
  EXPECT_FALSE(make("en-de", "other") == installed);
  EXPECT_FALSE(make("en-de", "r", "/elsewhere") == installed);
  EXPECT_TRUE(make("en-de", "r").isSameModel(installed));
  EXPECT_TRUE(make("a", "") < make("b", ""));
}

TEST(ModelTest, Outdated) {
  struct Case {
    int localVersion, localApi, remoteVersion, remoteApi;
    bool outdated;
  };
  // The API is compared before the version, so version 2 with API 1 is outdated by version 1 with
  // API 2. A value of -1 means unknown and never counts as outdated, while 0 is an ordinary number
  // that 1 can replace.
  const Case cases[] = {
      {2, 1, 1, 2, true}, {1, 1, 2, 1, true}, {1, 1, 1, 1, false}, {-1, 1, 5, 5, false},
      {1, -1, 5, 5, false}, {2, 2, -1, -1, false}, {0, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    Model model;
    model.localversion = c.localVersion;
    model.localAPI = c.localApi;
    model.remoteversion = c.remoteVersion;
    model.remoteAPI = c.remoteApi;
    EXPECT_EQ(model.outdated(), c.outdated) << c.localVersion << c.localApi << c.remoteVersion << c.remoteApi;
  }
}

TEST(ModelTest, SetAssignsKnownKeysOnly) {
  Model model;
  model.set(QStringLiteral("checksum"), QStringLiteral("00ff10"));
  // The hex text is stored as raw bytes. The length is given because the data starts with a zero
  // byte, which would end a plain C string.
  EXPECT_EQ(model.checksum, QByteArray("\x00\xff\x10", 3));
  model.set(QStringLiteral("remoteAPI"), 4);
  EXPECT_EQ(model.remoteAPI, 4);
  model.set(QStringLiteral("srcTags"), QJsonObject{{"en", "English"}});
  EXPECT_EQ(model.srcTags.value(QStringLiteral("en")).toString(), QStringLiteral("English"));

  // Each of the next three calls has to be ignored: text where an object is needed, a key that is
  // not assignable, and a known key in the wrong case.
  const Model before = model;
  model.set(QStringLiteral("srcTags"), QStringLiteral("en"));
  model.set(QStringLiteral("version"), 3);
  model.set(QStringLiteral("ShortName"), QStringLiteral("x"));
  EXPECT_EQ(model.srcTags, before.srcTags);
  EXPECT_EQ(model.localversion, -1);
  EXPECT_TRUE(model.shortName.isEmpty());
}

TEST(ModelTest, VariantGivesRecordBack) {
  const Model model = make("en-de", "r", "/p");
  EXPECT_EQ(qvariant_cast<Model>(QVariant::fromValue(model)).path, QStringLiteral("/p"));
  // A variant holding another type yields a default Model, so an empty short name is how a reader
  // notices the mismatch.
  EXPECT_TRUE(qvariant_cast<Model>(QVariant(5)).shortName.isEmpty());
}

}  // namespace
