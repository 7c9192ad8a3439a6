// Settings store: defaults, the bool text rule, change signals, and values
// that must read back as written (including what another program writes).
#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <thread>

#include "helpers/translator_fixtures.h"
#include "settings.h"

namespace {

// Checks the settings object against the persistent store behind it, from both sides. rawStore()
// opens a separate handle on the same user-scoped store, so a test can plant a value as another
// program would, or look at what was written without going through Settings. The fixture resets
// translator state first, then a test builds one or more Settings objects and reads or writes
// through their members. The last test needs no store: it writes and reads a repository record
// through byte streams in memory.
QSettings rawStore() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Glossmill"), QStringLiteral("Glossmill"));
}

class SettingsTest : public ::testing::Test {
 protected:
  // The store outlives a test, so without this reset a value written by one test would be read by
  // the next, and the checks on defaults and on an absent key would depend on test order.
  void SetUp() override { gm_test::resetTranslatorState(); }
};

TEST_F(SettingsTest, FreshStoreReadsDefaults) {
  Settings settings;
  EXPECT_TRUE(settings.translate_immediately.value());
  EXPECT_TRUE(settings.translation_model.value().isEmpty());
  // hardware_concurrency() may return 0 when the count is unknown, and the max turns that into 1.
  EXPECT_EQ(settings.cpu_cores.value(), std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(settings.workspace.value(), 128u);
  EXPECT_EQ(settings.split.value(), Qt::Vertical);
  EXPECT_FALSE(settings.show_alignment.value());
  EXPECT_EQ(settings.alignment_color.value(), QColor(0xED, 0xD4, 0x00));
  EXPECT_TRUE(settings.sync_scrolling.value());
  EXPECT_TRUE(settings.window_geometry.value().isEmpty());
  EXPECT_TRUE(settings.cache_translations.value());
  const QSettingsMap repos = settings.newrepos.value();
  ASSERT_EQ(repos.size(), 1);
  EXPECT_EQ(repos.first().name, QStringLiteral("Bergamot"));
  EXPECT_TRUE(repos.first().builtin);
  // The map is keyed by repository URL, so key and url must agree.
  EXPECT_EQ(repos.firstKey(), repos.first().url);
  EXPECT_TRUE(repos.firstKey().endsWith(QLatin1String("/models.json")));
  EXPECT_EQ(settings.native_messaging_clients.value().size(), 2);
}

TEST_F(SettingsTest, BoolTextRule) {
  struct Case {
    QVariant stored;
    bool expected;
  };
  // False is the empty text, "0" and "false" in whatever case; other text counts as true. So "no"
  // is true, and " false" is true as well because the leading space is not trimmed.
  const Case cases[] = {{"", false},     {"0", false},    {"false", false}, {"FALSE", false}, {"False", false},
                        {"true", true},  {"1", true},     {"no", true},     {"yes", true},    {" false", true}};
  // One Settings object serves all the cases, so a value it cached on first read would fail as
  // soon as the expected result changes.
  Settings settings;
  for (const Case& c : cases) {
    rawStore().setValue(QStringLiteral("show_alignment"), c.stored);
    EXPECT_EQ(settings.show_alignment.value(), c.expected) << c.stored.toString().toStdString();
  }
  // A null QString follows the same rule as the empty text.
  EXPECT_FALSE(settingsTextToBool(QString()));
}

TEST_F(SettingsTest, SetValueWritesAndSignalsOnlyOnChange) {
  Settings settings;
  QSignalSpy spy(&settings.translate_immediately, &Setting::valueChanged);
  // True is already the value by default, so nothing is announced and no key appears: the store
  // still cannot tell this from a setting never touched.
  settings.translate_immediately.setValue(true);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(rawStore().contains(QStringLiteral("translate_immediately")));
  // Passing false as the second argument drops that comparison, and the same value is announced.
  settings.translate_immediately.setValue(true, false);
  ASSERT_EQ(spy.count(), 1);
  // The signal carries the key name first and the new value second.
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("translate_immediately"));
  EXPECT_TRUE(spy.at(0).at(1).toBool());
  settings.translate_immediately.setValue(false);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FALSE(spy.at(1).at(1).toBool());
  Settings other;  // reads the same store, no cache
  EXPECT_FALSE(other.translate_immediately.value());
}

TEST_F(SettingsTest, CpuCoresFromOtherWritersAndNeverZeroForTheEngine) {
  Settings settings;
  rawStore().setValue(QStringLiteral("cpu_cores"), 1);
  EXPECT_EQ(settings.cpu_cores.value(), 1u);
  EXPECT_EQ(settings.engineSettings().cpuThreads, 1u);
  // Another writer may store the number as text; "6" still reads as 6.
  rawStore().setValue(QStringLiteral("cpu_cores"), QStringLiteral("6"));
  EXPECT_EQ(settings.cpu_cores.value(), 6u);
  // Text that is no number reads as 0. The setting reports that 0 as it is, while engineSettings()
  // raises it to 1 thread.
  rawStore().setValue(QStringLiteral("cpu_cores"), QStringLiteral("lots"));
  EXPECT_EQ(settings.cpu_cores.value(), 0u);
  EXPECT_EQ(settings.engineSettings().cpuThreads, 1u);
  rawStore().setValue(QStringLiteral("cpu_cores"), 0);
  EXPECT_EQ(settings.engineSettings().cpuThreads, 1u);
  EXPECT_GE(Settings::defaultCpuCores(), 1u);
}

TEST_F(SettingsTest, EveryTypeReadsBackAsWritten) {
  {
    // This object lives in its own scope, so the values checked below must come from the store and
    // not from memory it held.
    Settings settings;
    settings.translation_model.setValue(QStringLiteral("/models/en-de"));
    settings.workspace.setValue(512);
    settings.split.setValue(Qt::Horizontal);
    settings.alignment_color.setValue(QColor(1, 2, 3));
    // The length is given because the third byte is zero: without it the array would end after two
    // bytes.
    settings.window_geometry.setValue(QByteArray("\x01\x02\x00\xff", 4));
    // Starting from the current map keeps the built-in repository, so one insert makes two
    // entries.
    QSettingsMap repos = settings.newrepos.value();
    repos.insert(QStringLiteral("http://r/models.json"), {QStringLiteral("Mine"), QStringLiteral("http://r/models.json"), false});
    settings.newrepos.setValue(repos);
    settings.native_messaging_clients.setValue({QStringLiteral("a@b"), QStringLiteral("{ABCD}")});
  }
  Settings settings;
  EXPECT_EQ(settings.translation_model.value(), QStringLiteral("/models/en-de"));
  EXPECT_EQ(settings.workspace.value(), 512u);
  EXPECT_EQ(settings.split.value(), Qt::Horizontal);
  EXPECT_EQ(settings.alignment_color.value(), QColor(1, 2, 3));
  EXPECT_EQ(settings.window_geometry.value(), QByteArray("\x01\x02\x00\xff", 4));
  const QSettingsMap repos = settings.newrepos.value();
  ASSERT_EQ(repos.size(), 2);
  EXPECT_EQ(repos.value(QStringLiteral("http://r/models.json")).name, QStringLiteral("Mine"));
  EXPECT_FALSE(repos.value(QStringLiteral("http://r/models.json")).builtin);
  EXPECT_TRUE(repos.value(QString::fromLatin1(Settings::kDefaultRepositoryUrl)).builtin);
  EXPECT_EQ(settings.native_messaging_clients.value(), (QSet<QString>{QStringLiteral("a@b"), QStringLiteral("{ABCD}")}));
}

// An empty set must come back empty, not as the two default ids, and a comma inside an id must not
// split it into two.
TEST_F(SettingsTest, ClientIdSetsReadBackUnchanged) {
  const QSet<QString> cases[] = {
      {},
      {QStringLiteral("only@one")},
      {QStringLiteral("{ABCDEF01-2345-6789-ABCD-EF0123456789}"), QStringLiteral("with,comma"), QStringLiteral("a b")},
  };
  for (const QSet<QString>& ids : cases) {
    {
      Settings settings;
      settings.native_messaging_clients.setValue(ids);
    }
    Settings settings;
    EXPECT_EQ(settings.native_messaging_clients.value(), ids) << QStringList(ids.begin(), ids.end()).join('|').toStdString();
  }
}

TEST(RepositoryStreamTest, BuiltinFlagAsText) {
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Glossmill::Repository{QStringLiteral("n"), QStringLiteral("u"), true};
  }
  QDataStream in(bytes);
  // Reading three strings pins the layout of the record: name, url, then the flag as text and not
  // as a one-byte bool.
  QString name, url, flag;
  in >> name >> url >> flag;
  EXPECT_EQ(flag, QStringLiteral("true"));

  for (const char* text : {"false", "FALSE", "False"}) {
    QByteArray written;
    {
      QDataStream out(&written, QIODevice::WriteOnly);
      out << QStringLiteral("n") << QStringLiteral("u") << QString::fromLatin1(text);
    }
    QDataStream reader(written);
    // The flag starts as true, so a reader that left it alone would fail the check.
    Glossmill::Repository repository{{}, {}, true};
    reader >> repository;
    EXPECT_FALSE(repository.builtin) << text;
    EXPECT_EQ(repository.url, QStringLiteral("u"));
  }
}

}  // namespace
