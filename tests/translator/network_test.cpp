// Downloads against a loopback server: verified delivery, hash mismatch,
// HTTP errors, decoded file names, redirects and the user agent.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "helpers/translator_fixtures.h"
#include "helpers/translator_http_server.h"
#include "network.h"

namespace {

// Runs Network against an HTTP server on loopback and judges it only by the two signals it sends.
// SetUp turns each downloadComplete and error signal into an Outcome, so a test sets up a path on
// server_, calls downloadFile, waits for an outcome and then reads delivered_ and errors_.
// Downloads end asynchronously, so those lists mean something only after the wait. The exception
// is a destination that cannot be opened, which has to be reported before downloadFile returns.
class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is read inside the slot, so an Outcome keeps the contents and not the QFile
    // pointer. readAll starts at the current position: a file handed over without being rewound
    // would show up as empty text.
    QObject::connect(&network_, &Network::downloadComplete, [this](QFile* file, QString name, QVariant extra) {
      delivered_.push_back({QString::fromUtf8(file->readAll()), name, extra});
    });
    QObject::connect(&network_, &Network::error, [this](QString message, QVariant extra) {
      errors_.push_back({message, {}, extra});
    });
  }
  // Either signal ends the wait, so a download that fails unexpectedly is noticed at once and does
  // not use up the whole waiting time. Tests then check which list was filled.
  bool finished() const { return !delivered_.empty() || !errors_.empty(); }

  // One shape serves both signals: text holds the file's contents for a delivery and the message
  // for an error, where name stays empty.
  struct Outcome {
    QString text;
    QString name;
    QVariant extra;
  };
  gm_test::HttpServer server_;
  Network network_;
  std::vector<Outcome> delivered_;
  std::vector<Outcome> errors_;
};

TEST_F(NetworkTest, MatchingHashDelivers) {
  const std::string body = "model archive bytes";
  server_.serve("/files/en es.tar.gz", 200, body);  // the server sees the decoded path
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Sha256);
  // The hash goes in as the raw 32-byte digest, not as hex text. The 7 is the caller's own tag,
  // which has to come back unchanged with the result.
  ASSERT_TRUE(network_.downloadFile(QUrl(QString::fromStdString(server_.url("/files/en%20es.tar.gz"))), hash, 7));
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  ASSERT_EQ(delivered_.size(), 1u) << (errors_.empty() ? "" : errors_[0].text.toStdString());
  EXPECT_EQ(delivered_[0].text, QString::fromStdString(body));
  // The name is the last part of the path after percent-decoding, so %20 arrives as a space.
  EXPECT_EQ(delivered_[0].name, QStringLiteral("en es.tar.gz"));
  EXPECT_EQ(delivered_[0].extra.toInt(), 7);
  EXPECT_EQ(server_.lastUserAgent(), "Glossmill/0.1.0");
}

TEST_F(NetworkTest, EmptyHashSkipsTheCheck) {
  server_.serve("/a.tar.gz", 200, "abc");
  network_.downloadFile(QUrl(QString::fromStdString(server_.url("/a.tar.gz"))), QByteArray());
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  EXPECT_EQ(delivered_.size(), 1u);
}

TEST_F(NetworkTest, HashMismatchReportsBothDigests) {
  const std::string body = "abc";
  server_.serve("/a.tar.gz", 200, body);
  const QByteArray actual = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
  // The first wrong hash has the right length for SHA-256, the second is only 16 bytes long. Both
  // must count as a mismatch; a short hash must not be taken for "no hash given".
  for (const QByteArray& expected : {QByteArray(32, '\x11'), QByteArray(16, '\xab')}) {
    // Without this the second round's wait would end at once on the first round's error.
    errors_.clear();
    const QString url = QString::fromStdString(server_.url("/a.tar.gz"));
    network_.downloadFile(QUrl(url), expected, QStringLiteral("tag"));
    ASSERT_TRUE(gm_test::waitFor([this] { return !errors_.empty(); }));
    EXPECT_TRUE(delivered_.empty());
    // The three-argument arg() fills all markers in one pass, so text put in for %1 is not
    // searched for markers again. The size of 3 is the length of "abc".
    EXPECT_EQ(errors_[0].text, QStringLiteral("The cryptographic hash of %1 does not match the provided hash.\nExpected: "
                                              "%2\nActual: %3\nFile size: 3")
                                   .arg(url, QString::fromLatin1(expected.toHex()), QString::fromLatin1(actual.toHex())));
    EXPECT_EQ(errors_[0].extra.toString(), QStringLiteral("tag"));
  }
}

TEST_F(NetworkTest, NotFoundGivesDownloadError) {
  const QString url = QString::fromStdString(server_.url("/missing.tar.gz"));
  network_.downloadFile(QUrl(url), QByteArray());
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  EXPECT_TRUE(delivered_.empty());
  ASSERT_EQ(errors_.size(), 1u);
  // Only the start is compared, since the rest of the message is the network layer's own wording.
  EXPECT_TRUE(errors_[0].text.startsWith(QStringLiteral("An error occurred while downloading %1: ").arg(url)))
      << errors_[0].text.toStdString();
}

TEST_F(NetworkTest, RedirectIsFollowedNotDelivered) {
  server_.serve("/real.tar.gz", 200, "real");
  server_.redirect("/moved.tar.gz", server_.url("/real.tar.gz"));
  // The hash belongs to the target's body, so it can match only if the redirect's own reply is
  // passed over.
  network_.downloadFile(QUrl(QString::fromStdString(server_.url("/moved.tar.gz"))),
                        QCryptographicHash::hash("real", QCryptographicHash::Sha256));
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  ASSERT_EQ(delivered_.size(), 1u) << (errors_.empty() ? "" : errors_[0].text.toStdString());
  EXPECT_EQ(delivered_[0].text, QStringLiteral("real"));
}

TEST_F(NetworkTest, ConcurrentDownloadsKeepTheirOwnExtradata) {
  server_.serve("/one.tar.gz", 200, "one");
  server_.serve("/two.tar.gz", 200, "two");
  network_.downloadFile(QUrl(QString::fromStdString(server_.url("/one.tar.gz"))), QByteArray(), 1);
  network_.downloadFile(QUrl(QString::fromStdString(server_.url("/two.tar.gz"))), QByteArray(), 2);
  // finished() would be true after the first delivery, so this waits for both.
  ASSERT_TRUE(gm_test::waitFor([this] { return delivered_.size() == 2; }));
  for (const Outcome& outcome : delivered_)
    EXPECT_EQ(outcome.text, outcome.extra.toInt() == 1 ? QStringLiteral("one") : QStringLiteral("two"));
  // The loop above would also accept the same download delivered twice; different tags rule that
  // out.
  EXPECT_NE(delivered_[0].extra.toInt(), delivered_[1].extra.toInt());
}

TEST_F(NetworkTest, UnopenableDestinationSendsNoRequest) {
  server_.serve("/a.tar.gz", 200, "abc");
  QFile dest(QStringLiteral("/nonexistent-folder/for/sure/file"));
  EXPECT_EQ(network_.downloadFile(QUrl(QString::fromStdString(server_.url("/a.tar.gz"))), &dest, QByteArray()), nullptr);
  // There is no wait here: the error must already have been sent when downloadFile returns
  // nullptr.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text, QStringLiteral("Cannot open file for downloading."));
  EXPECT_EQ(server_.requests("/a.tar.gz"), 0);
}

TEST_F(NetworkTest, StalledDownloadIsCutAndReported) {
  network_.setTransferTimeout(150);
  server_.stall("/slow.tar.gz", "first bytes");
  QNetworkReply* reply =
      network_.downloadFile(QUrl(QString::fromStdString(server_.url("/slow.tar.gz"))), QByteArray(), QVariant(7));
  ASSERT_TRUE(reply);
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  EXPECT_TRUE(delivered_.empty());
  ASSERT_EQ(errors_.size(), 1u);
  // The message names the limit set above, which ties the failure to that time-out and not to some
  // other network error.
  EXPECT_TRUE(errors_[0].text.contains("stopped: no data arrived for 150 ms")) << errors_[0].text.toStdString();
  EXPECT_EQ(errors_[0].extra, QVariant(7));
}

TEST_F(NetworkTest, SteadyDataKeepsADownloadAlivePastTheTimeout) {
  // Each arrival restarts the clock: twelve pieces 40 ms apart take twice
  // the time-out in all, yet no gap comes near it.
  network_.setTransferTimeout(250);
  server_.trickle("/a.tar.gz", std::string(1000, 'x'), 12, 40);
  QNetworkReply* reply = network_.downloadFile(QUrl(QString::fromStdString(server_.url("/a.tar.gz"))), QByteArray());
  ASSERT_TRUE(reply);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(gm_test::waitFor([this] { return finished(); }));
  // Proves that the transfer really outlasted the time-out; otherwise the test would pass without
  // touching the rule.
  EXPECT_GT(clock.elapsed(), 250);
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_[0].text.toStdString());
  ASSERT_EQ(delivered_.size(), 1u);
  // Twelve pieces of 1000 characters each.
  EXPECT_EQ(delivered_[0].text.size(), 12000);
}

TEST_F(NetworkTest, AbortedDownloadReportsNothing) {
  server_.serve("/a.tar.gz", 200, std::string(1 << 20, 'x'));
  QNetworkReply* reply = network_.downloadFile(QUrl(QString::fromStdString(server_.url("/a.tar.gz"))), QByteArray());
  ASSERT_TRUE(reply);
  bool ended = false;
  // Connected before abort(), because abort() may emit finished before it returns.
  QObject::connect(reply, &QNetworkReply::finished, [&ended] { ended = true; });
  reply->abort();
  ASSERT_TRUE(gm_test::waitFor([&ended] { return ended; }));
  // Gives signals still queued behind finished a chance to arrive before the lists are checked for
  // being empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered_.empty());
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
