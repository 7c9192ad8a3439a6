// Host requests as they arrive: the length framing of standard input, the
// validation of one request body, and the three reply forms.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <cstddef>
#include <functional>
#include <variant>

class QJsonValue;

struct Request {
  qint32 id = -1;
};

struct TranslateRequest : Request {
  QString src;
  QString trg;
  QString model;
  QString pivot;
  QString text;
  bool html = false;
  bool quality = false;
  bool alignments = false;
};

struct ListRequest : Request {
  bool includeRemote = false;
};

struct DownloadRequest : Request {
  QString modelID;
};

struct InvalidRequest : Request {
  QString error;
};

using ParsedRequest = std::variant<TranslateRequest, ListRequest, DownloadRequest, InvalidRequest>;

Q_DECLARE_METATYPE(DownloadRequest)

// Incoming frame bodies outside this range end the input.
constexpr quint32 kMinMessageSize = 2;
constexpr quint32 kMaxMessageSize = 0x9FFFFF;
// The largest reply frame the game client accepts.
constexpr qint64 kMaxReplySize = 16 * 1024 * 1024;

// Validates one request body; never throws.
ParsedRequest parseRequest(const QByteArray& input);
// The three reply forms as they are written (indented JSON, sorted keys).
QByteArray successReply(qint32 id, const QJsonValue& data);
QByteArray updateReply(qint32 id, const QJsonObject& data);
QByteArray errorReply(qint32 id, const QString& message);

enum class FrameStop { EndOfInput, BadLength, ShortBody };
// Reads frames with `readExactly` (true once exactly that many bytes were
// read) until the input ends or breaks, handing each body to `onFrame`.
// `length` receives the last length read.
FrameStop readFrames(const std::function<bool(char*, std::size_t)>& readExactly,
                     const std::function<void(QByteArray)>& onFrame, quint32* length = nullptr);
