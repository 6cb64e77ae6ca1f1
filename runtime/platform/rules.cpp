// The rules the desktop services share: which addresses may leave the program, where a
// sound lies, and which installed programs stand in for the ones the program names.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "runtime/platform/platform.h"

namespace rt::platform {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The part before the first ':' when it has the form of a scheme and what follows is not
// a port number ("localhost:8080" is a bare address).
std::optional<std::string> schemeOf(const std::string& a) {
  const auto colon = a.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(a[0]))) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    const char c = a[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  if (colon + 1 < a.size() && std::isdigit(static_cast<unsigned char>(a[colon + 1]))) return std::nullopt;
  return lower(a.substr(0, colon));
}

// Stand-ins for the programs the program names, first choice first. An empty entry is
// replaced by the data folder.
struct Stand {
  const char* name;
  const char* kind;
  std::vector<std::vector<std::string>> candidates;
  bool takesArguments;
};

const std::vector<Stand>& stands() {
  static const std::vector<Stand> table{
      {"calc.exe", "calculator",
       {{"gnome-calculator"}, {"kcalc"}, {"galculator"}, {"mate-calc"}, {"qalculate-gtk"}, {"xcalc"}},
       false},
      {"winfile.exe", "file manager",
       {{"xdg-open", ""}, {"nautilus", ""}, {"dolphin", ""}, {"thunar", ""}, {"pcmanfm", ""}, {"caja", ""}},
       false},
      {"write.exe", "word processor",
       {{"libreoffice", "--writer"}, {"lowriter"}, {"abiword"}, {"calligrawords"}, {"gedit"}, {"kwrite"}},
       true},
  };
  return table;
}

// The name a program is known by among the stand-ins: "Write" is "write.exe".
std::string standName(const std::string& word) {
  std::string name = lower(word);
  if (name.find('.') == std::string::npos) name += ".exe";
  return name;
}

// A web address whose scheme ends at `colon`, each part in the form the desktop takes: the
// host in ASCII, the rest percent-encoded where it goes beyond ASCII.
std::optional<std::string> webForm(const std::string& url, size_t colon) {
  const size_t from = colon + 3;  // past "://"
  const size_t end = std::min(url.find_first_of("/?#", from), url.size());
  const std::string authority = url.substr(from, end - from);
  const size_t at = authority.rfind('@');
  const size_t hostFrom = at == std::string::npos ? 0 : at + 1;
  // A port follows the last colon, unless that colon stands inside a bracketed address.
  size_t hostEnd = authority.rfind(':');
  if (hostEnd == std::string::npos || hostEnd < hostFrom || authority.find(']', hostEnd) != std::string::npos)
    hostEnd = authority.size();
  const auto host = asciiHost(std::string_view(authority).substr(hostFrom, hostEnd - hostFrom));
  if (!host) return std::nullopt;
  return url.substr(0, from) + percentEncoded(std::string_view(authority).substr(0, hostFrom)) + *host +
         percentEncoded(std::string_view(authority).substr(hostEnd)) + percentEncoded(std::string_view(url).substr(end));
}

// A mail address, or several apart by commas: each domain in ASCII, the rest
// percent-encoded where it goes beyond ASCII.
std::optional<std::string> mailForm(const std::string& address) {
  const size_t colon = address.find(':') + 1;
  std::string out = address.substr(0, colon);
  for (size_t start = colon; start <= address.size();) {
    const size_t comma = std::min(address.find(',', start), address.size());
    const std::string_view one = std::string_view(address).substr(start, comma - start);
    const size_t at = one.rfind('@');
    out += percentEncoded(one.substr(0, at == std::string_view::npos ? one.size() : at + 1));
    if (at != std::string_view::npos) {
      const auto domain = asciiHost(one.substr(at + 1));
      if (!domain) return std::nullopt;
      out += *domain;
    }
    if (comma < address.size()) out += ',';
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> webAddress(const std::string& text) {
  const std::string a = trim(text);
  if (a.empty()) return std::nullopt;
  for (unsigned char c : a)
    if (!standsInAddress(c)) return std::nullopt;  // one argument, nothing a shell or opener could split or hide
  const auto scheme = schemeOf(a);
  if (!scheme) {
    if (a[0] == '-' || a[0] == '/' || a[0] == '.') return std::nullopt;  // options and local paths are no addresses
    return webForm("http://" + a, 4);
  }
  if (*scheme == "http" || *scheme == "https") {
    const std::string rest = a.substr(scheme->size() + 1);
    if (rest.rfind("//", 0) != 0 || rest.size() <= 2) return std::nullopt;
    return webForm(a, scheme->size());
  }
  if (*scheme == "mailto") return mailForm(a.substr(0, a.find('?')));  // "mailto:" alone: an empty message
  return std::nullopt;
}

std::optional<std::string> telAddress(const std::string& number) {
  // The letters on the keys 2 to 9 of a telephone.
  static constexpr char kKeys[] = "22233344455566677778889999";
  std::string dial;
  for (char c : number) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u) || c == '*' || c == '#') dial += c;
    else if (u < 0x80 && std::isalpha(u)) dial += kKeys[std::toupper(u) - 'A'];
    else if (c == '+' && dial.empty()) dial += c;
  }
  if (dial.empty() || dial == "+") return std::nullopt;
  return "tel:" + dial;
}

std::vector<std::string> soundCandidates(const std::string& file, const std::string& dataFolder) {
  std::string base = file;
  const auto cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  base = trim(base);
  if (base.empty()) return {};
  const std::string low = lower(base);
  const auto dot = low.rfind('.');
  const std::string stem = dot == std::string::npos ? low : low.substr(0, dot);

  std::vector<std::string> folders{dataFolder.empty() ? "." : dataFolder};
  if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(std::string(home) + "/.local/share/sounds");
  for (const char* f : {"/usr/share/sounds", "/usr/share/sounds/freedesktop/stereo", "/usr/share/sounds/alsa"})
    folders.push_back(f);

  std::vector<std::string> out;
  auto add = [&](const std::string& path) {
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
  };
  for (const auto& folder : folders) {
    add(folder + "/" + base);
    add(folder + "/" + low);
    for (const char* ext : {".oga", ".ogg"}) add(folder + "/" + stem + ext);
  }
  return out;
}

std::vector<std::vector<std::string>> programCandidates(const std::string& commandLine,
                                                        const std::string& dataFolder,
                                                        const DocumentLookup& document) {
  auto w = words(commandLine);
  if (w.empty()) return {};
  const std::string name = standName(w[0]);
  for (const auto& s : stands()) {
    if (name != s.name) continue;
    if (s.takesArguments && document) {
      for (size_t i = 1; i < w.size(); ++i) {
        const auto found = document(w[i]);
        if (!found) return {};
        w[i] = *found;
      }
    }
    std::vector<std::vector<std::string>> out;
    for (auto c : s.candidates) {
      for (auto& arg : c)
        if (arg.empty()) arg = dataFolder.empty() ? "." : dataFolder;
      if (s.takesArguments) c.insert(c.end(), w.begin() + 1, w.end());
      out.push_back(std::move(c));
    }
    return out;
  }
  return {};
}

std::optional<std::string> findDocument(const std::string& name, const std::string& folder) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return std::nullopt;
  namespace fs = std::filesystem;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  if (fs::is_regular_file(dir / name, ec)) return (dir / name).string();
  const std::string wanted = lower(name);
  std::optional<std::string> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (lower(candidate) != wanted || !it->is_regular_file(ec)) continue;
    // Of several spellings the first in name order, so the choice does not depend on the folder's order.
    if (!found || it->path().string() < *found) found = it->path().string();
  }
  return found;
}

std::string missingDocument(const std::string& commandLine, const DocumentLookup& document) {
  const auto w = words(commandLine);
  if (w.empty() || !document) return {};
  for (const auto& s : stands()) {
    if (standName(w[0]) != s.name || !s.takesArguments) continue;
    for (size_t i = 1; i < w.size(); ++i)
      if (!document(w[i])) return w[i];
  }
  return {};
}

std::string programKind(const std::string& commandLine) {
  const auto w = words(commandLine);
  if (w.empty()) return {};
  for (const auto& s : stands())
    if (standName(w[0]) == s.name) return s.kind;
  return {};
}

}  // namespace rt::platform
