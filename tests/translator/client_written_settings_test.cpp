// The game client adds "cpu_cores" to this program's settings file with its
// own small INI writer: it must land in the file the settings store reads,
// read back as the store's value, and leave the store's other values intact.
#include <QSettings>
#include <gtest/gtest.h>

#include "helpers/translator_fixtures.h"
#include "platform/user_settings.h"
#include "settings.h"

namespace {

QSettings rawStore() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Glossmill"), QStringLiteral("Glossmill"));
}

class ClientWrittenSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { gm_test::resetTranslatorState(); }
};

TEST_F(ClientWrittenSettingsTest, ClientsCpuCoresIsTheStoresValueAndKeepsTheRest) {
  const std::filesystem::path file = platform::user_settings_file("Glossmill", "Glossmill");
  ASSERT_EQ(QString::fromStdString(file.string()), rawStore().fileName());
  {
    Settings settings;
    settings.workspace.setValue(512);
    settings.translation_model.setValue(QStringLiteral("/models/en-es"));
    settings.split.setValue(Qt::Horizontal);
  }
  rawStore().sync();
  platform::IniFile ini;
  ASSERT_TRUE(ini.load(file));
  EXPECT_FALSE(ini.value("General", "cpu_cores").has_value());
  ini.set_value("General", "cpu_cores", "1");
  ASSERT_TRUE(ini.save(file));

  Settings settings;
  EXPECT_EQ(settings.cpu_cores.value(), 1u);
  EXPECT_EQ(settings.workspace.value(), 512u);
  EXPECT_EQ(settings.translation_model.value(), QStringLiteral("/models/en-es"));
  EXPECT_EQ(settings.split.value(), Qt::Horizontal);
}

TEST_F(ClientWrittenSettingsTest, AValueTheStoreWroteIsFoundByTheClient) {
  Settings settings;
  settings.cpu_cores.setValue(6);
  rawStore().sync();
  platform::IniFile ini;
  ASSERT_TRUE(ini.load(platform::user_settings_file("Glossmill", "Glossmill")));
  EXPECT_EQ(ini.value("General", "cpu_cores"), "6");
}

}  // namespace
