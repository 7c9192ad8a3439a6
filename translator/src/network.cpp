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
#include <QTimer>
#include <memory>

namespace {

// Fetches data over HTTP and streams downloads into a file while hashing them. Both downloadFile
// overloads end in the one that takes a destination; it starts the request and then works through
// three callbacks on the reply: data arriving, silence lasting too long, and the end of the
// transfer. They share the digest and a stall flag through shared pointers. The outcome is
// reported by signal, as downloadComplete or error, except for a deliberate abort, which stays
// silent. The silence limit starts from the constant unless the environment holds a positive whole
// number.
int defaultTransferTimeoutMs() {
  bool ok = false;
  const int override = qEnvironmentVariableIntValue("GLOSSMILL_TEST_TRANSFER_TIMEOUT_MS", &ok);
  return ok && override > 0 ? override : Network::kTransferTimeoutMs;
}

}  // namespace

Network::Network(QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), transferTimeoutMs_(defaultTransferTimeoutMs()) {
  // Without following redirects a 3xx body would be handed over as the archive.
  nam_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// Nothing is connected to the reply here, so handling its end and deleting it is left to the
// caller.
QNetworkReply* Network::get(QNetworkRequest request) { return send(std::move(request), true); }

QNetworkReply* Network::send(QNetworkRequest request, bool qtTimeout) {
  request.setRawHeader("User-Agent", QStringLiteral("Glossmill/%1").arg(QCoreApplication::applicationVersion()).toUtf8());
  if (qtTimeout) request.setTransferTimeout(transferTimeoutMs_);
  return nam_->get(request);
}

// The reply becomes the parent of the temporary file, so the file vanishes when the reply is
// deleted after finishing. A receiver of downloadComplete has to read or copy it before then.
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

// The caller keeps ownership of dest and must keep it alive until the reply has finished, since
// the callbacks hold the bare pointer. On a null return the error signal has already been emitted.
QNetworkReply* Network::downloadFile(const QUrl& url, QFile* dest, const QByteArray& hash, const QVariant& extradata) {
  if (!dest->open(QIODevice::ReadWrite)) {
    emit error(tr("Cannot open file for downloading."), extradata);
    return nullptr;
  }
  // Downloads time out on a timer of our own rather than Qt's: Qt's ends the
  // transfer as a plain cancel, indistinguishable from a deliberate abort,
  // which is reported to nobody, so a stalled download would never end.
  QNetworkReply* reply = send(QNetworkRequest(url), false);
  auto digest = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
  auto stalled = std::make_shared<bool>(false);
  auto* stallTimer = new QTimer(reply);
  stallTimer->setSingleShot(true);
  stallTimer->setInterval(transferTimeoutMs_);
  connect(stallTimer, &QTimer::timeout, reply, [reply, stalled]() {
    *stalled = true;
    reply->abort();
  });
  // Started before any data arrives, so a server that never answers is cut off too. Each chunk
  // restarts it: with 10000 ms, a download lasting a minute passes as long as no gap reaches ten
  // seconds.
  stallTimer->start();

  connect(reply, &QNetworkReply::readyRead, this, [this, reply, dest, digest, extradata, stallTimer]() {
    stallTimer->start();
    const QByteArray data = reply->readAll();
    if (dest->write(data) == -1) {
      emit error(tr("An error occurred while writing the downloaded data to disk: %1").arg(dest->errorString()),
                 extradata);
      // The abort ends the reply as a cancel with the stall flag unset, so the finished handler
      // adds no second error to the one just emitted.
      reply->abort();
    }
    digest->addData(data);
  });
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, dest, digest, hash, url, extradata, stalled, stallTimer]() {
            // Stopped first, so that it cannot fire on a finished reply still waiting to be
            // deleted.
            stallTimer->stop();
            const QNetworkReply::NetworkError code = reply->error();
            if (code == QNetworkReply::NoError) {
              dest->flush();
              // Rewinds the file, so the receiver reads from the first byte.
              dest->seek(0);
              const QByteArray actual = digest->result();
              // An empty hash skips the check. Otherwise it must be the raw 32-byte digest, not
              // its hex text, which is made only for the message.
              if (!hash.isEmpty() && actual != hash) {
                emit error(tr("The cryptographic hash of %1 does not match the provided hash.\nExpected: %2\nActual: "
                              "%3\nFile size: %4")
                               .arg(url.toString(), QString::fromLatin1(hash.toHex()),
                                    QString::fromLatin1(actual.toHex()))
                               .arg(dest->size()),
                           extradata);
              } else {
                // The file name comes from the address reached after redirects, which can differ
                // from the one requested.
                emit downloadComplete(dest, reply->url().fileName(QUrl::FullyDecoded), extradata);
              }
            } else if (*stalled) {
              emit error(tr("The download of %1 stopped: no data arrived for %2 ms.")
                             .arg(url.toString())
                             .arg(transferTimeoutMs_),
                         extradata);
            } else if (code != QNetworkReply::OperationCanceledError) {
              emit error(tr("An error occurred while downloading %1: %2").arg(url.toString(), reply->errorString()),
                         extradata);
            }
            // Deletion is deferred because this code runs inside a signal of the reply itself.
            reply->deleteLater();
          });
  connect(reply, &QNetworkReply::downloadProgress, this, &Network::progressBar);
  return reply;
}
