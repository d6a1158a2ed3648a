#include "data/xml_node.h"

#include <utility>

#include "platform/services.h"

// The state of one parse: the source (an open file, or bytes in memory),
// where the current token began, what was wrong with it, and the first
// failure met.  The failure is recorded on every parse so that every entry
// point runs exactly the same steps.
struct xmlNode::Reader {
  explicit Reader(File* s) : stream(s) {}
  Reader(const unsigned char* data, long long count) : bytes(data), size(count) {}

  File* stream = nullptr;
  const unsigned char* bytes = nullptr;  // the source when stream is null
  long long size = 0;
  long long position = 0;  // of the next byte of `bytes`

  long long tokenStart = 0;
  int tokenLine = 1;
  // For kTokenNothing: what was skipped ("space", "tab", "line break",
  // "declaration or comment").  For kTokenError, and for kTokenEnd met inside
  // a quoted string: what went wrong.
  std::string detail;
  bool skippedBlanks = false;  // the last token was kTokenNothing for blanks
  bool failed = false;
  long long failOffset = 0;
  std::string failMessage;

  // Line (1-based) of the next byte.  LF, CR LF and a lone CR each end a
  // line.  Put-back only ever steps over the byte just read, so one saved
  // state undoes it.
  int line = 1;
  bool afterCr = false;
  int lineBeforeRead = 1;
  bool afterCrBeforeRead = false;

  // -1 at the end, else the next byte (0 to 255).
  int Read() {
    int c;
    if (stream) {
      if (AtEndOf(stream)) return -1;
      c = ReadByteFrom(stream);
    } else {
      if (position >= size) return -1;
      c = bytes[position++];
    }
    lineBeforeRead = line;
    afterCrBeforeRead = afterCr;
    if (c == '\r') {
      ++line;
      afterCr = true;
    } else {
      if (c == '\n' && !afterCr) ++line;
      afterCr = false;
    }
    return c;
  }
  // Steps back over the byte just read.
  void Unread() {
    if (stream) SeekTo(stream, PositionOf(stream) - 1);
    else if (position > 0) --position;
    line = lineBeforeRead;
    afterCr = afterCrBeforeRead;
  }
  long long Position() const { return stream ? PositionOf(stream) : position; }
  void Rewind() {
    if (stream) SeekTo(stream, 0);
    else position = 0;
    line = lineBeforeRead = 1;
    afterCr = afterCrBeforeRead = false;
  }

  // Fills in the line and column (1-based, in bytes) of a byte offset.
  void Locate(long long offset, XmlError* error) {
    Rewind();
    int column = 1;
    for (long long i = 0; i < offset; ++i) {
      const int before = line;
      const int c = Read();
      if (c == -1) break;
      if (line != before) column = 1;
      else if (c != '\n') ++column;  // the LF of a CR LF starts no column
    }
    error->offset = offset;
    error->line = line;
    error->column = column;
  }

  // Records the failure at the start of the current token; always returns 0
  // so that callers can write `return reader.Fail(...)`.
  int Fail(const std::string& message) {
    if (!failed) {
      failed = true;
      failOffset = tokenStart;
      failMessage = message;
    }
    return 0;
  }
};

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* BlankName(int c) {
  if (c == ' ') return "space";
  if (c == '\t') return "tab";
  return "line break";
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// How a token appears in a message ("found ...").
std::string Describe(int code, const std::string& token, const std::string& detail) {
  switch (code) {
    case kTokenEnd:
      return detail.empty() ? "end of file" : detail;
    case kTokenNothing:
      return detail;
    case kTokenStartTag:
      return "start tag " + Quoted(token);
    case kTokenTagClose:
      return "'>'";
    case kTokenEndTag:
      return "end tag " + Quoted(token);
    case kTokenEmptyTagClose:
      return "'/>'";
    case kTokenEquals:
      return "'='";
    case kTokenText:
      return "text " + Quoted(token);
    case kTokenQuoted:
      return "quoted string \"" + token + "\"";
    default:
      return detail;
  }
}

// "expected X, found Y"; a malformed token or an unclosed quoted string is
// reported by what is wrong with it instead.
std::string Expected(const std::string& what, int code, const std::string& token,
                     const std::string& detail) {
  if (code == kTokenError || (code == kTokenEnd && !detail.empty())) return detail;
  return "expected " + what + ", found " + Describe(code, token, detail);
}

std::string Where(const xmlNode* parent, const std::string& name) {
  return parent ? "inside element " + Quoted(name) : "outside every element";
}

}  // namespace

int xmlNode::ReadChar(File* stream) {
  if (AtEndOf(stream)) return -1;
  return ReadByteFrom(stream);
}

void xmlNode::UnreadChar(File* stream) { SeekTo(stream, PositionOf(stream) - 1); }

int xmlNode::NextToken(File* stream) {
  Reader reader(stream);
  return NextToken(reader);
}

int xmlNode::NextToken(Reader& reader) {
  token.clear();
  reader.detail.clear();
  reader.skippedBlanks = false;
  reader.tokenStart = reader.Position();
  reader.tokenLine = reader.line;

  int c = reader.Read();
  if (c == -1) return kTokenEnd;

  if (IsBlank(c)) {
    const int first = c;
    for (;;) {
      c = reader.Read();
      if (c == -1) return kTokenEnd;
      if (!IsBlank(c)) {
        reader.Unread();
        reader.detail = BlankName(first);
        reader.skippedBlanks = true;
        return kTokenNothing;
      }
    }
  }

  switch (c) {
    case '<': {
      c = reader.Read();
      if (c == '?' || c == '-') {
        // Declaration or comment: everything up to the next ">", quotes
        // included.
        for (;;) {
          c = reader.Read();
          if (c == -1) {
            reader.detail = "end of file inside declaration or comment";
            return kTokenError;
          }
          if (c == '>') {
            reader.detail = "declaration or comment";
            return kTokenNothing;
          }
        }
      }
      if (c == '/') {
        for (;;) {
          c = reader.Read();
          if (c == '>') {
            reader.Unread();
            return kTokenEndTag;
          }
          if (c == -1) {
            reader.detail = "end of file inside end tag " + Quoted(token);
            return kTokenError;
          }
          if (c == '/' || c == '"' || IsBlank(c)) {
            std::string what = c == '/' ? "'/'" : c == '"' ? "double quote" : BlankName(c);
            reader.detail = what + " inside end tag " + Quoted(token);
            return kTokenError;
          }
          token += static_cast<char>(c);
        }
      }
      // A tag name, ended by one space (consumed) or by ">" or "/" (left for
      // the next token).
      for (;; c = reader.Read()) {
        if (c == ' ') return kTokenStartTag;
        if (c == '>' || c == '/') {
          reader.Unread();
          return kTokenStartTag;
        }
        if (c == -1) {
          reader.detail = "end of file inside tag name " + Quoted(token);
          return kTokenError;
        }
        if (c == '\t' || c == '\r' || c == '\n') {
          reader.detail = std::string(BlankName(c)) + " after tag name " + Quoted(token);
          return kTokenError;
        }
        if (c == '"') {
          reader.detail = "double quote inside tag name " + Quoted(token);
          return kTokenError;
        }
        token += static_cast<char>(c);
      }
    }
    case '>':
      return kTokenTagClose;
    case '/':
      c = reader.Read();
      if (c == '>') return kTokenEmptyTagClose;
      if (c != -1) reader.Unread();
      reader.detail = "'/' not followed by '>'";
      return kTokenError;
    case '=':
      return kTokenEquals;
    case '"':
      for (;;) {
        c = reader.Read();
        if (c == -1) {
          reader.detail = "quoted string not closed before the end of the file";
          return kTokenEnd;
        }
        if (c == '"') break;
        token += static_cast<char>(c);
      }
      do {
        c = reader.Read();
      } while (IsBlank(c));
      if (c != -1) reader.Unread();
      return kTokenQuoted;
    default:
      token += static_cast<char>(c);
      for (;;) {
        c = reader.Read();
        if (c == -1) return kTokenText;
        if (c == '<' || c == '/' || c == '=' || c == '>' || c == '\r' || c == '\n') {
          reader.Unread();
          return kTokenText;
        }
        token += static_cast<char>(c);
      }
  }
}

int xmlNode::ParseContent(xmlNode* parent, File* stream) {
  Reader reader(stream);
  return ParseContent(parent, reader, 0);
}

// depth: how many elements enclose this content (0 for the document node).
int xmlNode::ParseContent(xmlNode* parent, Reader& reader, int depth) {
  for (;;) {
    int code = NextToken(reader);
    switch (code) {
      case kTokenStartTag: {
        if (depth + 1 > kMaxXmlDepth) {
          return reader.Fail("elements nested deeper than " + std::to_string(kMaxXmlDepth) +
                             " levels at start tag " + Quoted(token));
        }
        auto child = std::make_unique<xmlNode>();
        child->name = token;
        child->line = reader.tokenLine;
        code = NextToken(reader);
        while (code == kTokenText) {
          xmlAttribute attribute;
          attribute.name = token;
          code = NextToken(reader);
          if (code != kTokenEquals) {
            return reader.Fail(Expected("'=' after attribute name " + Quoted(attribute.name),
                                        code, token, reader.detail));
          }
          code = NextToken(reader);
          if (code != kTokenQuoted) {
            return reader.Fail(Expected("a double-quoted value after '" + attribute.name + "='",
                                        code, token, reader.detail));
          }
          attribute.value = token;
          child->attributes.push_back(std::move(attribute));
          code = NextToken(reader);
        }
        if (code == kTokenTagClose) {
          if (!child->ParseContent(this, reader, depth + 1)) return 0;
        } else if (code != kTokenEmptyTagClose) {
          if (reader.skippedBlanks && child->attributes.empty()) {
            // The one space after the name was consumed with it; this is a
            // second blank.
            const std::string what = reader.detail == "space" ? "more than one space" : reader.detail;
            return reader.Fail(what + " after tag name " + Quoted(child->name));
          }
          const std::string after = child->attributes.empty()
                                        ? "after tag name " + Quoted(child->name)
                                        : "after attribute " + Quoted(child->attributes.back().name) +
                                              " in start tag " + Quoted(child->name);
          return reader.Fail(
              Expected("attribute name, '>' or '/>' " + after, code, token, reader.detail));
        }
        children.push_back(std::move(child));
        break;
      }
      case kTokenEndTag: {
        if (token != name) {
          if (!parent) return reader.Fail("end tag " + Quoted(token) + " outside every element");
          return reader.Fail("end tag " + Quoted(token) + " does not match " + Quoted(name));
        }
        const std::string closing = token;
        code = NextToken(reader);
        if (code != kTokenTagClose) {
          return reader.Fail(Expected("'>' after end tag " + Quoted(closing), code, token,
                                      reader.detail));
        }
        return 1;
      }
      case kTokenText:
        if (!parent) return reader.Fail("text " + Quoted(token) + " outside every element");
        break;  // text content is not kept
      case kTokenTagClose:
      case kTokenEmptyTagClose:
        return reader.Fail("unexpected " + Describe(code, token, reader.detail) + " " +
                           Where(parent, name));
      case kTokenError:
        return reader.Fail(reader.detail);
      case kTokenEnd:
        if (!parent) return 1;
        if (!reader.detail.empty()) return reader.Fail(reader.detail);
        return reader.Fail("end of file inside element " + Quoted(name));
      default:
        break;  // blanks, declarations, stray "=" and stray quoted strings
    }
  }
}

std::unique_ptr<xmlNode> xmlNode::Load(const std::string& path) {
  return LoadWithReport(path, nullptr);
}

std::unique_ptr<xmlNode> xmlNode::LoadWithReport(const std::string& path, XmlError* error) {
  if (error) *error = XmlError();
  File* stream = OpenFile(path, 1, 0);
  if (!stream) {
    if (error) error->message = "cannot open file";
    return nullptr;
  }
  Reader reader(stream);
  std::unique_ptr<xmlNode> root = Parse(reader, error);
  CloseFile(stream);
  return root;
}

std::unique_ptr<xmlNode> xmlNode::LoadFromMemory(const std::string& bytes, XmlError* error) {
  if (error) *error = XmlError();
  Reader reader(reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<long long>(bytes.size()));
  return Parse(reader, error);
}

std::unique_ptr<xmlNode> xmlNode::Parse(Reader& reader, XmlError* error) {
  xmlNode document;
  const bool parsed = document.ParseContent(nullptr, reader, 0) == 1;
  if (parsed && document.children.empty()) {
    reader.failOffset = reader.tokenStart;
    reader.failMessage = "file has no element";
  }
  const bool ok = parsed && !document.children.empty();
  if (!ok && error) {
    reader.Locate(reader.failOffset, error);
    error->message = reader.failMessage;
  }
  if (!ok) return nullptr;
  return std::move(document.children.front());
}

int xmlNode::ChildCount() const { return static_cast<int>(children.size()); }

xmlNode* xmlNode::Child(int index) {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<size_t>(index)].get();
}

const xmlNode* xmlNode::Child(int index) const {
  return const_cast<xmlNode*>(this)->Child(index);
}

int xmlNode::HasAttribute(const std::string& name) const { return Attribute(name) ? 1 : 0; }

xmlAttribute* xmlNode::Attribute(const std::string& name) {
  for (xmlAttribute& attribute : attributes) {
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}

const xmlAttribute* xmlNode::Attribute(const std::string& name) const {
  return const_cast<xmlNode*>(this)->Attribute(name);
}

const std::string* xmlNode::Value(const std::string& name) const {
  const xmlAttribute* a = Attribute(name);
  return a ? &a->value : nullptr;
}

int xmlNode::IntValue(const std::string& name) const {
  const std::string* v = Value(name);
  return v ? TextToInt(*v) : 0;
}
