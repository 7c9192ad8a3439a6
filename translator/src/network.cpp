// Downloads with an incremental digest: each chunk is written and hashed,
// and the finished file is delivered only when the digest matches.
#include "network.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <memory>

Network::Network(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {
  nam_->setTransferTimeout(kTransferTimeoutMs);
  // Without following redirects a 3xx body would be handed over as the archive.
  nam_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkReply* Network::get(QNetworkRequest request) {
  request.setRawHeader("User-Agent", QStringLiteral("Glossmill/%1").arg(QCoreApplication::applicationVersion()).toUtf8());
  return nam_->get(request);
}

QNetworkReply* Network::downloadFile(const QUrl& url, const QByteArray& hash, const QVariant& extradata) {
  auto* file = new QTemporaryFile();
  QNetworkReply* reply = downloadFile(url, file, hash, extradata);
  if (reply) {
    file->setParent(reply);
  } else {
    delete file;
  }
  return reply;
}

QNetworkReply* Network::downloadFile(const QUrl& url, QFile* dest, const QByteArray& hash, const QVariant& extradata) {
  if (!dest->open(QIODevice::ReadWrite)) {
    emit error(tr("Cannot open file for downloading."), extradata);
    return nullptr;
  }
  QNetworkReply* reply = get(QNetworkRequest(url));
  auto digest = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);

  connect(reply, &QNetworkReply::readyRead, this, [this, reply, dest, digest, extradata]() {
    const QByteArray data = reply->readAll();
    if (dest->write(data) == -1) {
      emit error(tr("An error occurred while writing the downloaded data to disk: %1").arg(dest->errorString()),
                 extradata);
      reply->abort();
    }
    digest->addData(data);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, dest, digest, hash, url, extradata]() {
    const QNetworkReply::NetworkError code = reply->error();
    if (code == QNetworkReply::NoError) {
      dest->flush();
      dest->seek(0);
      const QByteArray actual = digest->result();
      if (!hash.isEmpty() && actual != hash) {
        emit error(tr("The cryptographic hash of %1 does not match the provided hash.\nExpected: %2\nActual: "
                      "%3\nFile size: %4")
                       .arg(url.toString(), QString::fromLatin1(hash.toHex()), QString::fromLatin1(actual.toHex()))
                       .arg(dest->size()),
                   extradata);
      } else {
        emit downloadComplete(dest, reply->url().fileName(QUrl::FullyDecoded), extradata);
      }
    } else if (code != QNetworkReply::OperationCanceledError) {
      emit error(tr("An error occurred while downloading %1: %2").arg(url.toString(), reply->errorString()), extradata);
    }
    reply->deleteLater();
  });
  connect(reply, &QNetworkReply::downloadProgress, this, &Network::progressBar);
  return reply;
}
