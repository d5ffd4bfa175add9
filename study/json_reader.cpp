/*
 * A recursive-descent parser turns a JSON text into a tree of json_value in one pass, and two
 * accessors read that tree. Each parsing method starts at the shared position at_, moves it past
 * what it has read and returns false on failure, which its callers pass straight up. A failure can
 * leave the tree half filled, so parse_json hands it out only when the whole text was accepted.
 */
#include "json_reader.h"

#include <cstdlib>

namespace {

class json_parser {
 public:
  explicit json_parser(const std::string& text) : s_(text) {}

  // The one value of the text, with nothing but blanks after it.
  bool whole(json_value& v) {
    if (!value(v, 0)) return false;
    blanks();
    return at_ == s_.size();
  }

 private:
  // Deeper than this is no file of ours.
  static constexpr int deepest = 64;

  void blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
  }
  // Blanks are skipped even when ch is absent, so a failed take may still move at_, but past
  // blanks only.
  bool take(char ch) {
    blanks();
    if (at_ < s_.size() && s_[at_] == ch) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(const char* w) {
    const std::string t(w);
    // compare stops at the end of the text, so a cut `tru` is simply unequal, and at_ stays put
    // for the next alternative.
    if (s_.compare(at_, t.size(), t) != 0) return false;
    at_ += t.size();
    return true;
  }

  // Chooses the parser by the first character. v must be fresh: null and false rely on its default
  // kind and truth.
  bool value(json_value& v, int depth) {
    if (depth > deepest) return false;
    blanks();
    if (at_ >= s_.size()) return false;
    const char ch = s_[at_];
    if (ch == '{') return object(v, depth);
    if (ch == '[') return array(v, depth);
    if (ch == '"') {
      v.kind = json_value::string;
      return string(v.text);
    }
    if (word("true")) {
      v.kind = json_value::boolean;
      v.truth = true;
      return true;
    }
    if (word("false")) {
      v.kind = json_value::boolean;
      return true;
    }
    if (word("null")) return true;
    return number(v);
  }

  bool number(json_value& v) {
    const std::size_t from = at_;
    while (at_ < s_.size() && std::string("+-0123456789.eE").find(s_[at_]) != std::string::npos) ++at_;
    // An unknown word such as `nul` ends up here with an empty run.
    if (at_ == from) return false;
    v.kind = json_value::number;
    v.text = s_.substr(from, at_ - from);
    char* end = nullptr;
    std::strtod(v.text.c_str(), &end);
    // strtod must use up the whole run: for `1-2` it stops after the 1, so the text is refused.
    return end == v.text.c_str() + v.text.size();
  }

  // Our files escape only what JSON requires; \uXXXX is kept below 0x80.
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      const char ch = s_[at_++];
      if (ch == '"') return true;
      if (ch != '\\') {
        out += ch;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          const long code = std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          if (code >= 0x80) return false;
          out += static_cast<char>(code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool array(json_value& v, int depth) {
    v.kind = json_value::array;
    ++at_;
    // Only an empty array may close here. After a comma a value must follow, so `[1,]` fails.
    if (take(']')) return true;
    do {
      v.items.emplace_back();
      if (!value(v.items.back(), depth + 1)) return false;
    } while (take(','));
    return take(']');
  }

  bool object(json_value& v, int depth) {
    v.kind = json_value::object;
    ++at_;
    if (take('}')) return true;
    do {
      blanks();
      if (at_ >= s_.size() || s_[at_] != '"') return false;
      std::string name;
      if (!string(name) || !take(':')) return false;
      // A repeated name is kept as a further member; member() finds the first.
      v.members.emplace_back(std::move(name), json_value{});
      if (!value(v.members.back().second, depth + 1)) return false;
    } while (take(','));
    return take('}');
  }

  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace

const json_value* json_value::member(const std::string& name) const {
  for (const auto& m : members)
    if (m.first == name) return &m.second;
  return nullptr;
}

double json_value::as_number() const { return kind == number ? std::strtod(text.c_str(), nullptr) : 0; }

std::optional<json_value> parse_json(const std::string& text) {
  json_value v;
  if (!json_parser(text).whole(v)) return std::nullopt;
  return v;
}
