// Day numbers and the Gregorian calendar.
#include "runtime/value/date.h"

#include <atomic>
#include <ctime>
#include <limits>
#include <mutex>

namespace rt {

namespace {

// Days since 1 March of year 0 in the proleptic Gregorian calendar: eras of 400 years
// make every step plain integer arithmetic.
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

YearMonthDay civilFromDays(int64_t z) {
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// 1 January 1801 is day 4.
constexpr int64_t kEpoch = daysFromCivil(1801, 1, 1) - 4;
constexpr int kFirstYear = 1801;
// Far enough for any real date, small enough that no step can overflow.
constexpr int64_t kLastYear = 3'000'000;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

std::mutex clockMutex;
std::function<DayNumber()> testClock;
// Set with the test clock: without one, asking the day takes no lock.
std::atomic<bool> testClockSet{false};

bool localNow(std::tm& out) {
  const std::time_t now = std::time(nullptr);
  return localtime_r(&now, &out) != nullptr;
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

DayNumber makeDate(int month, int day, int year) {
  const int64_t year0 = int64_t{year} + floorDiv(int64_t{month} - 1, 12);
  const int64_t month0 = int64_t{month} - 1 - floorDiv(int64_t{month} - 1, 12) * 12 + 1;
  if (year0 < kFirstYear || year0 > kLastYear) return 0;
  const int64_t n = daysFromCivil(year0, month0, 1) - kEpoch + int64_t{day} - 1;
  if (n < 1 || n > std::numeric_limits<DayNumber>::max()) return 0;
  return static_cast<DayNumber>(n);
}

YearMonthDay splitDate(DayNumber d) {
  if (d <= 0) return {};
  return civilFromDays(int64_t{d} + kEpoch);
}

int yearOf(DayNumber d) { return splitDate(d).year; }
int monthOf(DayNumber d) { return splitDate(d).month; }
int dayOf(DayNumber d) { return splitDate(d).day; }

int weekdayOf(DayNumber d) {
  if (d <= 0) return 0;
  return d % 7 + 1;  // day numbers divisible by 7 fall on a Sunday
}

DayNumber today() {
  if (testClockSet.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(clockMutex);
    if (testClock) return testClock();
  }
  // A list asks for every row it shows: the local day is worked out once a second.
  thread_local std::time_t asked = -1;
  thread_local DayNumber day = 0;
  const std::time_t now = std::time(nullptr);
  if (now != asked) {
    std::tm local{};
    day = localtime_r(&now, &local) ? makeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900) : 0;
    asked = now;
  }
  return day;
}

int32_t secondsOfDay() {
  std::tm now{};
  if (!localNow(now)) return 0;
  return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
}

void setClockForTesting(std::function<DayNumber()> todayFn) {
  std::lock_guard<std::mutex> lock(clockMutex);
  testClock = std::move(todayFn);
  testClockSet.store(static_cast<bool>(testClock), std::memory_order_release);
}

int expandTwoDigitYear(int yy, int currentYear) {
  if (yy < 0 || yy > 99) return yy;
  const int first = currentYear - 80;
  const int offset = ((yy - first) % 100 + 100) % 100;
  return first + offset;
}

}  // namespace rt
