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
  QNetworkAccessManager* nam_;
};
