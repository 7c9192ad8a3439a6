// HTTP client of the translator: GET with our user agent, and downloads that
// are hashed with SHA-256 as they arrive and checked before delivery.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

class Network : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTransferTimeoutMs = 10000;

  explicit Network(QObject* parent = nullptr);

  // How long a transfer may go without data before it is cut. Tests shorten
  // it here, or for a child process with GLOSSMILL_TEST_TRANSFER_TIMEOUT_MS.
  void setTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }
  int transferTimeout() const { return transferTimeoutMs_; }

  QNetworkReply* get(QNetworkRequest request);
  // Downloads into a temporary file owned by the reply.
  QNetworkReply* downloadFile(const QUrl& url, const QByteArray& hash, const QVariant& extradata = QVariant());
  QNetworkReply* downloadFile(const QUrl& url, QFile* dest, const QByteArray& hash,
                              const QVariant& extradata = QVariant());

 signals:
  void downloadComplete(QFile* file, QString filename, QVariant extradata);
  void progressBar(qint64 ist, qint64 max);
  void error(QString message, QVariant extradata);

 private:
  QNetworkReply* send(QNetworkRequest request, bool qtTimeout);

  QNetworkAccessManager* nam_;
  int transferTimeoutMs_;
};
