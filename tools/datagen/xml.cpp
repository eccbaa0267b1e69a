// A small XML reader, enough for the weather-location database: elements with attributes,
// character data with the predefined and numeric entities, CDATA, comments, processing
// instructions and a DOCTYPE (skipped). It builds the whole tree; errors name the line.
#include <cctype>
#include <stdexcept>
#include <string>

#include "datagen.h"

namespace datagen {

// Parses a document in one forward pass by recursive descent and offers lookups on the resulting
// tree. ParseXml creates a Reader, whose Document handles what surrounds the root and whose
// Element calls itself for each child. All the parsing methods share one cursor, p_, and each
// leaves it just past what it consumed. Any syntax error goes through Fail, which throws, so a
// caller gets a whole tree or none.
const XmlNode* XmlNode::Child(std::string_view childName) const {
  for (const auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

// Looks only at the first child of that name and trims its text. A missing child and a blank one
// both give an empty string, so callers can't tell them apart.
std::string XmlNode::ChildText(std::string_view childName) const {
  const XmlNode* c = Child(childName);
  if (!c) return "";
  const std::string& t = c->text;
  size_t b = t.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = t.find_last_not_of(" \t\r\n");
  return t.substr(b, e - b + 1);
}

namespace {

// Bounds the recursion in Element, and so the stack. The root has depth 0, so 201 nested levels
// are accepted.
constexpr int kMaxDepth = 200;

// Writes the shortest UTF-8 form: 0xE9 becomes C3 A9. Decode admits nothing above 0x10FFFF, so
// four bytes are enough.
void AppendUtf8(std::string& out, unsigned long cp) {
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

bool IsNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are accepted undecoded, which lets UTF-8 names through.
  return u >= 0x80 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Holds only a view, so the document must outlive the Reader. The cursor is never rewound to the
// start, so one Reader serves one document.
class Reader {
 public:
  explicit Reader(std::string_view doc) : d_(doc) {}

  XmlNode Document() {
    XmlNode root;
    bool haveRoot = false;
    for (;;) {
      SkipSpace();
      if (p_ >= d_.size()) break;
      // The special forms must be tested before the bare "<", or Element would take them for a
      // start tag and fail on the name.
      if (StartsWith("<?")) {
        SkipPast("?>");
      } else if (StartsWith("<!--")) {
        SkipPast("-->");
      } else if (StartsWith("<!DOCTYPE")) {
        SkipDoctype();
      } else if (d_[p_] == '<') {
        if (haveRoot) Fail("a second root element");
        root = Element(0);
        haveRoot = true;
      } else {
        Fail("text outside the root element");
      }
    }
    if (!haveRoot) Fail("no root element");
    return root;
  }

 private:
  // The line is counted from the newlines before p_, so the cursor must stand at the error when
  // this is called; Decode moves it there first.
  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    for (size_t i = 0; i < p_ && i < d_.size(); ++i)
      if (d_[i] == '\n') ++line;
    throw std::runtime_error("XML line " + std::to_string(line) + ": " + what);
  }
  bool StartsWith(std::string_view s) const { return d_.substr(p_, s.size()) == s; }
  void SkipSpace() {
    while (p_ < d_.size() && (d_[p_] == ' ' || d_[p_] == '\t' || d_[p_] == '\r' || d_[p_] == '\n')) ++p_;
  }
  void SkipPast(std::string_view end) {
    size_t e = d_.find(end, p_);
    if (e == std::string_view::npos) Fail("unterminated markup");
    p_ = e + end.size();
  }
  // <!DOCTYPE name ... [ internal subset ] >
  void SkipDoctype() {
    // A ">" ends the DOCTYPE only outside quotes and brackets, since declarations in the internal
    // subset contain ">" of their own.
    int brackets = 0;
    char quote = 0;
    for (; p_ < d_.size(); ++p_) {
      char c = d_[p_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        ++p_;
        return;
      }
    }
    Fail("unterminated DOCTYPE");
  }
  std::string Name() {
    size_t b = p_;
    while (p_ < d_.size() && IsNameChar(d_[p_])) ++p_;
    if (p_ == b) Fail("a name was expected");
    return std::string(d_.substr(b, p_ - b));
  }
  // Decodes the character data d_[b, e) into out.
  void Decode(size_t b, size_t e, std::string& out) {
    for (size_t i = b; i < e; ++i) {
      if (d_[i] != '&') {
        out += d_[i];
        continue;
      }
      size_t semi = d_.find(';', i);
      // The limit of 12 leaves room for 11 characters between "&" and ";", enough for "&#x1F600;",
      // and keeps a bare "&" from pairing with a distant semicolon.
      if (semi == std::string_view::npos || semi >= e || semi - i > 12) {
        p_ = i;
        Fail("a bad entity reference");
      }
      std::string_view ent = d_.substr(i + 1, semi - i - 1);
      if (ent == "amp") out += '&';
      else if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else if (ent.size() >= 2 && ent[0] == '#') {
        bool hex = ent[1] == 'x' || ent[1] == 'X';
        std::string digits(ent.substr(hex ? 2 : 1));
        size_t used = 0;
        unsigned long cp = 0;
        try {
          cp = std::stoul(digits, &used, hex ? 16 : 10);
        } catch (const std::exception&) {
          used = 0;
        }
        // stoul stops at the first character it can't use, so "12z" gives used = 2 against a size
        // of 3 and is refused. A number too large throws, which sets used to 0 and ends here as
        // well.
        if (digits.empty() || used != digits.size() || cp == 0 || cp > 0x10FFFF) {
          p_ = i;
          Fail("a bad character reference");
        }
        AppendUtf8(out, cp);
      } else {
        p_ = i;
        Fail("an unknown entity &" + std::string(ent) + ";");
      }
      // The loop's own increment then steps past the semicolon.
      i = semi;
    }
  }
  // Expects p_ on the "<" of a start tag and returns with it just past the matching end tag, or
  // past "/>".
  XmlNode Element(int depth) {
    if (depth > kMaxDepth) Fail("elements nested too deeply");
    XmlNode n;
    ++p_;  // '<'
    n.name = Name();
    for (;;) {
      SkipSpace();
      if (p_ >= d_.size()) Fail("unterminated start tag <" + n.name + ">");
      if (StartsWith("/>")) {
        p_ += 2;
        return n;
      }
      if (d_[p_] == '>') {
        ++p_;
        break;
      }
      std::string key = Name();
      SkipSpace();
      if (p_ >= d_.size() || d_[p_] != '=') Fail("\"=\" expected after attribute " + key);
      ++p_;
      SkipSpace();
      if (p_ >= d_.size() || (d_[p_] != '"' && d_[p_] != '\'')) Fail("a quoted attribute value expected");
      char q = d_[p_++];
      // The value runs to the same kind of quote that opened it, so the other kind, and ">", may
      // appear inside.
      size_t e = d_.find(q, p_);
      if (e == std::string_view::npos) Fail("unterminated attribute value");
      std::string value;
      Decode(p_, e, value);
      n.attrs.emplace_back(std::move(key), std::move(value));
      p_ = e + 1;
    }
    // Content up to the matching end tag.
    for (;;) {
      if (p_ >= d_.size()) Fail("<" + n.name + "> is not closed");
      if (StartsWith("</")) {
        p_ += 2;
        std::string end = Name();
        if (end != n.name) Fail("</" + end + "> closes <" + n.name + ">");
        SkipSpace();
        if (p_ >= d_.size() || d_[p_] != '>') Fail("\">\" expected");
        ++p_;
        return n;
      }
      if (StartsWith("<!--")) {
        SkipPast("-->");
      } else if (StartsWith("<![CDATA[")) {
        size_t b = p_ + 9;
        SkipPast("]]>");
        // After SkipPast the cursor is beyond "]]>", hence the 3 taken off. The section is copied
        // as it stands, with no entity decoding.
        n.text.append(d_.substr(b, p_ - 3 - b));
      } else if (StartsWith("<?")) {
        SkipPast("?>");
      } else if (d_[p_] == '<') {
        n.children.push_back(Element(depth + 1));
      } else {
        size_t e = d_.find('<', p_);
        if (e == std::string_view::npos) e = d_.size();
        // Text is added to what is already there, so the pieces around a child run together:
        // "a<b/>c" gives this element the text "ac".
        Decode(p_, e, n.text);
        p_ = e;
      }
    }
  }

  std::string_view d_;
  size_t p_ = 0;
};

}  // namespace

XmlNode ParseXml(std::string_view document) { return Reader(document).Document(); }

}  // namespace datagen
