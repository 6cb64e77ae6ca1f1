// A small data file declaration and a fixture that runs each test in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/value/layout.h"

namespace fixture {

// What the last failing call said, for a failed assertion's message.
inline std::string why() {
  return std::to_string(rt::errorCode()) + " " + rt::errorText() + " " + rt::fileErrorText();
}

// The fields lie back to back: name in bytes 0 to 19, city 20 to 34, number 35 to 38, amount 39 to
// 42, code 43 and 44. Changing a width means moving every later offset and the record size in
// PEOPLE.
inline constexpr rt::Field PEO_NAME = rt::stringField("PEO:NAME", 0, 20);
inline constexpr rt::Field PEO_CITY = rt::stringField("PEO:CITY", 20, 15);
inline constexpr rt::Field PEO_NUMBER = rt::longField("PEO:NUMBER", 35);
inline constexpr rt::Field PEO_AMOUNT = rt::decimalField("PEO:AMOUNT", 39, 7, 2);
inline constexpr rt::Field PEO_CODE = rt::shortField("PEO:CODE", 43);
inline constexpr std::array<const rt::Field*, 5> kPeopleFields{&PEO_NAME, &PEO_CITY, &PEO_NUMBER,
                                                               &PEO_AMOUNT, &PEO_CODE};

inline constexpr rt::Key PEO_KEYNAME = rt::makeKey("PEO:KEYNAME", {rt::asc(PEO_NAME)});
// Sorts by city, and within one city by falling number: 7 comes before 3.
inline constexpr rt::Key PEO_KEYCITY =
    rt::makeKey("PEO:KEYCITY", {rt::asc(PEO_CITY), rt::desc(PEO_NUMBER)});
// The only one of the four keys declared Unique.
inline constexpr rt::Key PEO_KEYNUMBER =
    rt::makeKey("PEO:KEYNUMBER", {rt::asc(PEO_NUMBER)}, rt::Unique | rt::Optional);
inline constexpr rt::Key PEO_KEYCODE =
    rt::makeKey("PEO:KEYCODE", {rt::asc(PEO_CODE), rt::asc(PEO_AMOUNT)}, rt::Optional);
inline constexpr std::array<const rt::Key*, 4> kPeopleKeys{&PEO_KEYNAME, &PEO_KEYCITY,
                                                           &PEO_KEYNUMBER, &PEO_KEYCODE};

inline constexpr rt::Memo PEO_NOTES{"PEO:NOTES", 0, 100, "Peo:Notes"};
inline constexpr std::array<const rt::Memo*, 1> kPeopleMemos{&PEO_NOTES};
inline constexpr rt::Blob PEO_PICTURE{"PEO:PICTURE", 0};
inline constexpr std::array<const rt::Blob*, 1> kPeopleBlobs{&PEO_PICTURE};

// The size 45 is where the last field ends: PEO_CODE starts at 43 and takes 2 bytes.
inline constexpr rt::Layout PEOPLE{"PEOPLE", "PEO", 45, kPeopleFields, kPeopleKeys,
                                   kPeopleMemos, kPeopleBlobs};

// The same file name with one field more: a file written by another declaration.
inline constexpr rt::Field PEO2_EXTRA = rt::stringField("PEO:EXTRA", 45, 5);
inline constexpr std::array<const rt::Field*, 6> kOtherFields{
    &PEO_NAME, &PEO_CITY, &PEO_NUMBER, &PEO_AMOUNT, &PEO_CODE, &PEO2_EXTRA};
// Keys, memos and blobs are the same as in PEOPLE. Only the extra field differs, which starts at
// 45 and makes the record 50 bytes long.
inline constexpr rt::Layout PEOPLE_OTHER{"PEOPLE", "PEO", 50, kOtherFields, kPeopleKeys,
                                         kPeopleMemos, kPeopleBlobs};

// Fills the buffer with one person.
inline void setPerson(rt::Record& r, std::string_view name, std::string_view city, int number,
                      int code = 0) {
  // Clearing first keeps values of the previous person out of fields not set here, such as
  // PEO_AMOUNT.
  r.clear();
  r.setString(PEO_NAME, name);
  r.setString(PEO_CITY, city);
  r.setInt(PEO_NUMBER, number);
  r.setInt(PEO_CODE, code);
}

inline std::string nameOf(const rt::Record& r) {
  // The field comes back padded to 20 characters, so "Ann" has 17 blanks to strip. A blank name
  // ends as an empty string.
  std::string s = r.getString(PEO_NAME);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Each test works in a folder of its own, as the program works in its data folder.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zr-file-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so tmpl holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Must be read before the change of folder, since TearDown returns to it. The current folder
    // belongs to the whole process, so tests of this fixture cannot share a process in parallel
    // threads.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so the process is not left standing in a removed one.
    std::filesystem::current_path(old_);
    std::error_code ec;
    // With an error code, a folder that cannot be deleted does not throw, and the test result
    // stands.
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& folder() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

}  // namespace fixture
