// Reading the stored definitions (windows and reports), one JSON object at a time. An
// attribute the reader was not asked for is refused, so that a misspelt one is reported
// rather than silently ignored; every error names the file and the path inside it.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

// Checks and copies the attributes of one JSON object into the caller's variables, throwing Error
// at the first thing wrong. The typed readers go through get(), which notes each key asked for;
// finish() then refuses the keys that were not, so it must come after the last read. An absent
// attribute leaves its variable untouched, which is how the caller's defaults survive. The reader
// refers to the JSON value and the source name without copying them, so both must outlive it.
template <class Error>
class JsonReader {
 public:
  using json = nlohmann::json;

  JsonReader(const json& j, std::string path, const std::string& source)
      : j_(j), path_(std::move(path)), source_(source) {
    if (!j_.is_object()) fail("is not an object");
  }

  [[noreturn]] void fail(const std::string& what) const { throw Error(source_ + ": " + path_ + " " + what); }
  // The key is noted even when it is absent, so asking is what makes an attribute known. A JSON
  // null counts as present and then fails the typed readers' checks.
  const json* get(const char* key) {
    seen_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void str(const char* key, std::string& out) {
    if (const json* v = get(key)) {
      if (!v->is_string()) fail(quoted(key) + " must be a text");
      out = v->template get<std::string>();
    }
  }
  void integer(const char* key, int& out) {
    if (const json* v = get(key)) {
      // A number written with a fraction, even 3.0, is not an integer to the library and is
      // refused.
      if (!v->is_number_integer()) fail(quoted(key) + " must be a whole number");
      out = v->template get<int>();
    }
  }
  void boolean(const char* key, bool& out) {
    if (const json* v = get(key)) {
      if (!v->is_boolean()) fail(quoted(key) + " must be true or false");
      out = v->template get<bool>();
    }
  }
  // [x, y] or [x, y, w, h]; a missing size is 0.
  template <class Rect>
  void rect(const char* key, Rect& out) {
    const json* v = get(key);
    if (!v) return;
    // The upper limit also keeps the loop below inside the four-element array.
    if (!v->is_array() || v->size() < 2 || v->size() > 4) fail(quoted(key) + " must be [x, y, w, h]");
    // Starts as zeros, so [10, 20] gives x 10, y 20 and a width and height of 0. Positions may be
    // negative, sizes may not.
    std::array<int, 4> n{};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number_integer()) fail(quoted(key) + " must hold whole numbers");
      n[i] = (*v)[i].template get<int>();
    }
    if (n[2] < 0 || n[3] < 0) fail(quoted(key) + " has a negative size");
    out = Rect{n[0], n[1], n[2], n[3]};
  }
  // "#RRGGBB" as 0xRRGGBB.
  void colour(const char* key, int& out) {
    std::string s;
    str(key, s);
    // An absent or empty text keeps the colour the caller set beforehand.
    if (s.empty()) return;
    // With the length and digits checked here, std::stoi cannot fail or overflow: "#FF8000" gives
    // 0xFF8000.
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      fail(quoted(key) + " must be \"#RRGGBB\"");
    out = std::stoi(s.substr(1), nullptr, 16);
  }
  void strings(const char* key, std::vector<std::string>& out) {
    const json* v = get(key);
    if (!v) return;
    if (!v->is_array()) fail(quoted(key) + " must be a list of texts");
    for (const auto& e : *v) {
      if (!e.is_string()) fail(quoted(key) + " must be a list of texts");
      // Appends, so entries already in the caller's list stay in front.
      out.push_back(e.template get<std::string>());
    }
  }
  template <class Font>
  void font(const char* key, Font& out) {
    const json* v = get(key);
    if (!v) return;
    // The nested reader has its own record of keys and a longer path, so a misspelt font attribute
    // is reported under path.key. It needs its own finish() for that.
    JsonReader r(*v, path_ + "." + key, source_);
    r.str("name", out.name);
    r.integer("size", out.size);
    r.boolean("bold", out.bold);
    r.boolean("italic", out.italic);
    r.boolean("underline", out.underline);
    r.colour("colour", out.colour);
    r.finish();
    // 0 is allowed because it stands for an inherited size.
    if (out.size < 0 || out.size > 400) fail("has a font size out of range");
  }
  void finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) fail("has an unknown attribute \"" + it.key() + "\"");
  }
  const std::string& path() const { return path_; }
  const std::string& source() const { return source_; }

 private:
  static std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

  const json& j_;
  std::string path_;
  const std::string& source_;
  std::set<std::string> seen_;
};

}  // namespace rt
