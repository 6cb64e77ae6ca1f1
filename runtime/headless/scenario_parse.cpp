/*
 * Turns scenario text into numbered lines of words for the driver. loadScenario reads a whole file
 * and hands it to parseScenario with the path as its name, so that an error can say where it
 * stands. Blank lines and lines starting with # are dropped but still counted, which keeps the
 * numbers those of the file.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/headless/scenario.h"

namespace rt {

Scenario parseScenario(const std::string& text, const std::string& name) {
  Scenario s;
  s.name = name;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // With CRLF line ends the \r would otherwise become part of the last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    ScenarioLine line;
    line.number = number;
    line.source = raw.substr(first);
    size_t i = first;
    while (i < raw.size()) {
      if (raw[i] == ' ' || raw[i] == '\t') {
        ++i;
        continue;
      }
      std::string word;
      if (raw[i] == '"') {
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          const char c = raw[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\' && i < raw.size()) {
            const char e = raw[i++];
            // Backslash n gives a line break; any other escaped character stands for itself, so \"
            // puts a quote into the text.
            word += e == 'n' ? '\n' : e;
          } else {
            word += c;
          }
        }
        if (!closed) throw std::runtime_error(name + " line " + std::to_string(number) + ": a quote is not closed");
        line.words.push_back(word);
        line.quotedWord.push_back(true);
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
        line.words.push_back(word);
        line.quotedWord.push_back(false);
      }
    }
    s.lines.push_back(std::move(line));
  }
  return s;
}

Scenario loadScenario(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseScenario(text.str(), path);
}

}  // namespace rt
