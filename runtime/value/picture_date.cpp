// Dates through "@d" pictures, in fixed US forms.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The years a date may have: the first a day number holds, the last of four digits.
constexpr int kFirstYear = 1801;
constexpr int kLastYear = 9999;

struct Token {
  bool word = false;
  std::string text;
};

bool isDateSeparator(unsigned char c) { return c == '/' || c == '-' || c == '.' || c == ','; }

// Splits a date into runs of digits and runs of letters. Blanks and at most one of "/",
// "-", ".", "," separate them; a separator before the first part or after the last, two
// in a row ("-1/-1/-1", "12//31/26") or any other character makes the text no date.
bool tokenize(std::string_view s, std::vector<Token>& out) {
  int separators = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || isDateSeparator(c)) {
      if (c != ' ' && (out.empty() || ++separators > 1)) return false;
      ++i;
      continue;
    }
    bool word = std::isalpha(c) != 0;
    if (!word && !std::isdigit(c)) return false;
    Token t{word, {}};
    while (i < s.size()) {
      unsigned char k = static_cast<unsigned char>(s[i]);
      if (word ? std::isalpha(k) == 0 : std::isdigit(k) == 0) break;
      t.text += s[i++];
    }
    if (t.text.size() > 9) return false;  // no part of a date is that long
    out.push_back(std::move(t));
    separators = 0;
  }
  return separators == 0;
}

// A full month name or its first three letters, in any case; 0 when none.
int monthFromName(const std::string& word) {
  std::string w = word;
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t m = 0; m < kMonthNames.size(); ++m) {
    std::string name(kMonthNames[m]);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w == name || (w.size() == 3 && name.compare(0, 3, w) == 0)) return static_cast<int>(m) + 1;
  }
  return 0;
}

// A year of one or two digits goes through the window; four digits stand as typed.
int yearFrom(const std::string& digits) {
  int y = std::stoi(digits);
  if (digits.size() <= 2) return expandTwoDigitYear(y, yearOf(today()));
  return digits.size() == 4 ? y : 0;
}

DayNumber validDate(int month, int day, int year) {
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return 0;
  if (day < 1 || day > daysInMonth(month, year)) return 0;
  return makeDate(month, day, year);
}

}  // namespace

namespace {

// `value` (not negative) in decimal digits at `at`, at least `width` of them with leading
// zeros; returns the end.
char* putNumber(char* at, int value, int width) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (; width > n; --width) *at++ = '0';
  while (n > 0) *at++ = digits[--n];
  return at;
}

}  // namespace

std::string formatDate(const Picture& pic, DayNumber day) {
  std::string out;
  formatDateInto(out, pic, day);
  return out;
}

// Made in a buffer, then written into the cell's storage at once: a list formats a date
// in every row it shows.
void formatDateInto(std::string& out, const Picture& pic, DayNumber day) {
  const YearMonthDay ymd = day > 0 ? splitDate(day) : YearMonthDay{};
  if (ymd.year <= 0) {
    out.clear();
    return;
  }
  char text[48];
  char* end = text;
  const std::string_view month = kMonthNames[static_cast<size_t>(ymd.month - 1)];
  switch (pic.dateForm()) {
    case 3:
    case 4: {
      const std::string_view name = pic.dateForm() == 3 ? month.substr(0, 3) : month;
      end = std::copy(name.begin(), name.end(), end);
      *end++ = ' ';
      end = putNumber(end, ymd.day, 1);
      *end++ = ',';
      *end++ = ' ';
      end = putNumber(end, ymd.year, 1);
      break;
    }
    default:
      end = putNumber(end, ymd.month, 2);
      *end++ = '/';
      end = putNumber(end, ymd.day, 2);
      *end++ = '/';
      end = pic.dateForm() == 2 ? putNumber(end, ymd.year, 4) : putNumber(end, ymd.year % 100, 2);
      break;
  }
  out.assign(text, static_cast<size_t>(end - text));
}

DayNumber deformatDate(std::string_view display) {
  std::vector<Token> t;
  if (!tokenize(trim(display), t) || t.empty()) return 0;
  auto isNum = [&](size_t i) { return !t[i].word; };
  if (t.size() == 3 && isNum(0) && isNum(1) && isNum(2)) {
    if (t[0].text.size() > 2 || t[1].text.size() > 2) return 0;
    return validDate(std::stoi(t[0].text), std::stoi(t[1].text), yearFrom(t[2].text));
  }
  if (t.size() == 3 && !isNum(0) && isNum(1) && isNum(2)) {
    if (t[1].text.size() > 2) return 0;
    return validDate(monthFromName(t[0].text), std::stoi(t[1].text), yearFrom(t[2].text));
  }
  if (t.size() == 1 && isNum(0) && (t[0].text.size() == 6 || t[0].text.size() == 8)) {
    const std::string& s = t[0].text;
    return validDate(std::stoi(s.substr(0, 2)), std::stoi(s.substr(2, 2)), yearFrom(s.substr(4)));
  }
  return 0;
}

std::optional<DayNumber> enteredDate(std::string_view display) {
  if (isBlank(display)) return DayNumber{0};
  const DayNumber day = deformatDate(display);
  if (day == 0) return std::nullopt;
  return day;
}

}  // namespace rt
