// The host object: the reader thread, the open-request count, writing replies
// and the end of the host once every request is answered.
#include "cli/nativemsgiface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>
#include <unistd.h>

void NativeMsgIface::run() {
  // A peer that closes our output must not end the host: writes then fail
  // with EPIPE instead of raising SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    readerThread = std::thread([this] { readLoop(); });
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "Could not start the input reader: %s. Shutting down.\n", e.what());
    // Nothing can be read, so nothing is owed: end now rather than wait.
    QTimer::singleShot(0, this, &NativeMsgIface::finished);
  }
}

bool NativeMsgIface::readExactly(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(inputFd_, buffer + done, size - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

void NativeMsgIface::readLoop() {
  quint32 length = 0;
  const FrameStop stop = readFrames([this](char* buffer, std::size_t size) { return readExactly(buffer, size); },
                                    [this](QByteArray body) {
                                      ++pendingRequests;
                                      emit emitJson(body);
                                    },
                                    &length);
  if (stop == FrameStop::BadLength) std::fprintf(stderr, "Invalid message size. Shutting down.\n");
  if (stop == FrameStop::ShortBody)
    std::fprintf(stderr, "Error while reading input message of length %u. Shutting down.\n", length);
  std::fflush(stderr);
  std::unique_lock<std::mutex> lock(pendingMutex);
  pendingCondition.wait(lock, [this] { return pendingRequests.load() == 0; });
  emit finished();
}

void NativeMsgIface::processJson(QByteArray input) {
  ParsedRequest parsed = parseRequest(input);
  if (auto* translate = std::get_if<TranslateRequest>(&parsed)) {
    handleTranslate(*translate);
  } else if (auto* list = std::get_if<ListRequest>(&parsed)) {
    handleListModels(*list);
  } else if (auto* download = std::get_if<DownloadRequest>(&parsed)) {
    handleDownloadModel(*download);
  } else {
    const auto& bad = std::get<InvalidRequest>(parsed);
    replyError(bad.id, bad.error);
  }
}

void NativeMsgIface::finishRequest() {
  std::lock_guard<std::mutex> lock(pendingMutex);
  --pendingRequests;
  pendingCondition.notify_all();
}

void NativeMsgIface::replySuccess(const Request& request, const QJsonValue& data) {
  QByteArray body = successReply(request.id, data);
  // The game client refuses frames over 16 MiB; a clear error beats a reply
  // it would discard and then wait for.
  if (body.size() + 4 > kMaxReplySize)
    body = errorReply(request.id, QStringLiteral("The reply is too large to send."));
  finishRequest();
  writeMessage(body);
}

void NativeMsgIface::replyError(qint32 id, const QString& message) {
  finishRequest();
  writeMessage(errorReply(id, message));
}

void NativeMsgIface::replyProgress(const Request& request, const QJsonObject& data) {
  writeMessage(updateReply(request.id, data));
}

void NativeMsgIface::writeMessage(const QByteArray& body) {
  std::lock_guard<std::mutex> lock(writeMutex);
  const quint32 length = static_cast<quint32>(body.size());
  std::string frame(reinterpret_cast<const char*>(&length), sizeof length);
  frame.append(body.constData(), static_cast<std::size_t>(body.size()));
  std::size_t done = 0;
  while (done < frame.size()) {
    const ssize_t wrote = ::write(outputFd_, frame.data() + done, frame.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // a closed output is not an error for the host
    }
  }
}
