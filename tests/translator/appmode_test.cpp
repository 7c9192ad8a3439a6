// Run-mode choice from argument lists, including the forms a browser uses to
// start a host, and the exit codes of the program itself.
#include <QCommandLineParser>
#include <QProcess>
#include <gtest/gtest.h>

#include "appmode.h"
#include "helpers/translator_fixtures.h"
#include "settings.h"

namespace {

// One argument list and the decision expected for it. unregistered goes with NativeMessaging, not
// in place of it: a browser launch from an unknown id still selects that mode and is flagged for
// the caller to refuse.
struct ModeCase {
  QStringList args;  // without the program path
  AppMode mode;
  bool unregistered;
};

TEST(AppModeTest, ChoosesModeFromArguments) {
  gm_test::resetTranslatorState();
  Settings settings;
  settings.native_messaging_clients.setValue({QStringLiteral("known@ext"), QStringLiteral("abc")});
  // The near misses fix the rules. A manifest launch has exactly two arguments, and its ".json" is
  // case-sensitive. An extension address needs its closing slash but may be followed by further
  // arguments. "-p" wins over "-l", while "--debug" or "--html" alone still opens the window.
  const ModeCase cases[] = {
      {{}, AppMode::Gui, false},
      {{"--debug"}, AppMode::Gui, false},
      {{"--html"}, AppMode::Gui, false},
      {{"-p"}, AppMode::NativeMessaging, false},
      {{"--plugin", "-l"}, AppMode::NativeMessaging, false},
      {{"-l"}, AppMode::CommandLine, false},
      {{"-a"}, AppMode::CommandLine, false},
      {{"-d", "x"}, AppMode::CommandLine, false},
      {{"-r", "x"}, AppMode::CommandLine, false},
      {{"-m", "x"}, AppMode::CommandLine, false},
      {{"-i", "in.txt"}, AppMode::CommandLine, false},
      {{"-o", "out.txt"}, AppMode::CommandLine, false},
      {{"--allow-client", "a", "b"}, AppMode::CommandLine, false},
      {{"--remove-client", "a"}, AppMode::CommandLine, false},
      {{"--update-manifests"}, AppMode::CommandLine, false},
      {{"--list-clients"}, AppMode::CommandLine, false},
      {{"/home/u/manifest.json", "known@ext"}, AppMode::NativeMessaging, false},
      {{"/home/u/manifest.json", "stranger@ext"}, AppMode::NativeMessaging, true},
      {{"/home/u/manifest.json", "known@ext", "more"}, AppMode::Gui, false},
      {{"/home/u/manifest.JSON", "known@ext"}, AppMode::Gui, false},
      {{"chrome-extension://abc/", "extra"}, AppMode::NativeMessaging, false},
      {{"chrome-extension://zzz/", "extra", "more"}, AppMode::NativeMessaging, true},
      {{"chrome-extension://abc", "extra"}, AppMode::Gui, false},
  };
  for (const ModeCase& c : cases) {
    // Qt's parser takes the first entry as the program name and skips it, so without this one the
    // first real argument would be lost.
    QStringList arguments{QStringLiteral("Glossmill")};
    arguments << c.args;
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    // parse() reports a bad list through its return value, whereas process() would end the test
    // program.
    ASSERT_TRUE(parser.parse(arguments)) << arguments.join(' ').toStdString();
    const ModeDecision decision = decideAppMode(parser, arguments);
    EXPECT_EQ(decision.mode, c.mode) << arguments.join(' ').toStdString();
    EXPECT_EQ(decision.unregisteredClient, c.unregistered) << arguments.join(' ').toStdString();
  }
}

// The result is the caller's id: the second argument after a manifest, or the part between scheme
// and closing slash of an extension address. A null string means that the list is not a browser
// launch.
TEST(AppModeTest, BrowserLaunchForms) {
  EXPECT_EQ(isBrowserLaunch({"G", "m.json", "id1"}), QStringLiteral("id1"));
  EXPECT_EQ(isBrowserLaunch({"G", "chrome-extension://abc/", "x"}), QStringLiteral("abc"));
  EXPECT_EQ(isBrowserLaunch({"G", "chrome-extension://abc/"}), QStringLiteral("abc"));  // Chromium on Linux
  EXPECT_TRUE(isBrowserLaunch({"G", "chrome-extension://abc"}).isNull());
  EXPECT_TRUE(isBrowserLaunch({"G", "m.json", "id1", "x"}).isNull());
}

// An empty stdoutHas or stderrHas checks nothing, because every string contains the empty string.
struct ExitCase {
  QStringList args;
  int exitCode;
  QString stdoutHas;
  QString stderrHas;
};

TEST(AppModeTest, ProgramExitCodes) {
  const ExitCase cases[] = {
      {{"--help"}, 0, "--download-model <output>", ""},
      {{"--version"}, 0, "Glossmill 0.1.0", ""},
      {{"--no-such-option"}, 1, "", "no-such-option"},
      {{"-m"}, 1, "", "Missing value"},
      {{"/tmp/host.json", "not-registered@ext"}, 128, "", "Did you register it using `Glossmill --allow-client"},
  };
  for (const ExitCase& c : cases) {
    QProcess process;
    process.start(QStringLiteral(GLOSSMILL_BINARY), c.args);
    // Also false when the binary cannot be started, so the checks below do not read the exit code
    // of a process that never ran.
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), c.exitCode) << c.args.join(' ').toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(c.stdoutHas)) << out.toStdString();
    EXPECT_TRUE(err.contains(c.stderrHas)) << err.toStdString();
  }
}

}  // namespace
