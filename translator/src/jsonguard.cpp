// The repeated-key scan: a flat walk over the bytes with one key set per open
// object, so deep or hostile input costs no recursion.
#include "jsonguard.h"

#include <QJsonParseError>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Finds object keys that occur twice, and picks up a numeric top-level "id" on the way, before the
// bytes reach Qt's parser. scanJsonKeys() keeps a stack with one frame per open bracket; a frame
// knows whether it is an object, whether the next string is a key, and which keys it has seen.
// parseJsonDocument() runs that scan first and parses only what passes it, so syntax errors are
// left to Qt to report.
struct Frame {
  bool object = false;
  bool expectKey = false;
  std::unordered_set<std::string> keys;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at `at`, or -1.
long hexUnit(const char* p, std::size_t n, std::size_t at) {
  // Checked before any digit is read, so an escape cut off by the end of input is not read past.
  if (at + 4 > n) return -1;
  long value = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int digit = hexDigit(p[at + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Writes one to four bytes by size: 0xE9 becomes C3 A9. It does not reject a lone surrogate, which
// takes the three-byte branch.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The string whose opening quote precedes `i`, with escapes resolved so that
// "a" and "\u0061" compare equal; `i` ends past the closing quote.
std::string readString(const char* p, std::size_t n, std::size_t& i) {
  std::string out;
  // An unclosed string simply ends with the input.
  while (i < n) {
    const char c = p[i++];
    if (c == '"') break;
    if (c != '\\' || i >= n) {
      out += c;
      continue;
    }
    const char e = p[i++];
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        long unit = hexUnit(p, n, i);
        if (unit < 0) {
          // A malformed escape keeps its two characters, and what follows is read as ordinary
          // text.
          out += "\\u";
          break;
        }
        i += 4;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n && p[i] == '\\' && p[i + 1] == 'u') {
          const long low = hexUnit(p, n, i + 2);
          if (low >= 0xDC00 && low < 0xE000) {
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Without a matching
            // low half, the second escape is left for the next round.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        appendUtf8(out, static_cast<unsigned long>(unit));
        break;
      }
      default: out += e; break;  // \" \\ \/ and anything a parser would refuse anyway
    }
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

JsonKeyScan scanJsonKeys(const QByteArray& bytes) {
  JsonKeyScan result;
  const char* p = bytes.constData();
  const std::size_t n = static_cast<std::size_t>(bytes.size());
  std::vector<Frame> stack;
  bool afterIdKey = false;  // the top-level key "id" was read and its value is next
  std::size_t i = 0;
  while (i < n) {
    const char c = p[i];
    switch (c) {
      case '{':
      case '[':
        // Tested before the push, so 1024 open brackets pass and the next one stops the scan.
        if (stack.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
          result.tooDeep = true;
          return result;
        }
        stack.push_back(Frame{c == '{', c == '{', {}});
        afterIdKey = false;
        ++i;
        break;
      case '}':
      case ']':
        // The kind of bracket is not compared, and a surplus one is ignored; Qt judges the syntax
        // later.
        if (!stack.empty()) stack.pop_back();
        afterIdKey = false;
        ++i;
        break;
      case ',':
        // Only an object's comma announces a key; in an array the next string is a value.
        if (!stack.empty() && stack.back().object) stack.back().expectKey = true;
        afterIdKey = false;
        ++i;
        break;
      case ':':
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        ++i;
        break;
      case '"': {
        ++i;
        std::string text = readString(p, n, i);
        // Values take the other branch, so {"a":"a"} is no repetition.
        if (!stack.empty() && stack.back().object && stack.back().expectKey) {
          Frame& frame = stack.back();
          frame.expectKey = false;
          // A depth of one limits this to the outermost object, so an "id" in a nested one is
          // passed over.
          afterIdKey = stack.size() == 1 && text == "id";
          if (frame.keys.count(text) != 0) {
            result.repeated = true;
            result.key = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
            return result;
          }
          frame.keys.insert(std::move(text));
        } else {
          afterIdKey = false;
        }
        break;
      }
      default:
        // A quoted or negative id does not get here: the quote or the minus sign clears the flag
        // first.
        if (afterIdKey && isDigit(c)) {
          qint64 value = 0;
          while (i < n && isDigit(p[i])) {
            // Growth stops once the value passes the limit, so a long run of digits cannot
            // overflow: 99999999999 stays at 9999999999 and is then refused below.
            if (value <= 0x7FFFFFFF) value = value * 10 + (p[i] - '0');
            ++i;
          }
          // Numbers such as 12.5 or 1e3 are not taken as an id.
          const bool integral = i >= n || (p[i] != '.' && p[i] != 'e' && p[i] != 'E');
          if (integral && value <= 0x7FFFFFFF) result.id = value;
          afterIdKey = false;
          break;
        }
        afterIdKey = false;
        ++i;
        break;
    }
  }
  return result;
}

QJsonDocument parseJsonDocument(const QByteArray& bytes, QString* why) {
  const JsonKeyScan scan = scanJsonKeys(bytes);
  // The scan returns at its first finding, so at most one of the two flags is set.
  if (scan.repeated) {
    if (why) *why = QStringLiteral("The key \"%1\" appears more than once in one object").arg(scan.key);
    return {};
  }
  if (scan.tooDeep) {
    if (why) *why = QStringLiteral("The document is nested too deeply");
    return {};
  }
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    if (why) *why = error.errorString();
    return {};
  }
  return document;
}
