// Feeds arbitrary bytes to the comma-separated reader as a file: every line is read,
// split into fields, deformatted through the pictures an import may use and stored into
// the names record as the import stores it. Checks the bounds the reader promises: every
// byte read, and the lines it passed over for their control characters named in order.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/csv_file.h"
#include "shell/records/mail.h"

namespace {

constexpr const char* kPictures[] = {"@S1000", "@N30.9", "@d1", "@D2", "@P###P", "@P##:##P", "@n$-10.2", "@"};
constexpr const rt::Field* kTargets[] = {&rec::MAI_FIRSTNAME, &rec::MAI_AMOUNT, &rec::MAI_DATE, &rec::MAI_CHECKDATE,
                                         &rec::MAI_LEVEL,     &rec::MAI_L1,     &rec::MAI_APPOINTMENTDATE};

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("csv", 0);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  static rt::Record record(rec::MAIL);
  if (shell::CsvFile.openRead(path)) {
    check(shell::CsvFile.size() == static_cast<int64_t>(size));
    size_t total = 0, field = 0;
    for (int pass = 0; pass < 2; ++pass) {
      total = 0;
      while (const int64_t bytes = shell::NextCsvLine()) {
        total += static_cast<size_t>(bytes);
        check(shell::CsvFile.line().size() <= shell::kCsvLineLimit);
        record.clear();
        int fields = 0;
        while (shell::NextCsvField() != 0) {
          check(++fields <= static_cast<int>(shell::kCsvLineLimit));
          check(shell::CsvLine.size() <= shell::kCsvFieldLimit);
          check(shell::CsvLinePosition >= 0 && shell::CsvLinePosition <= static_cast<int32_t>(shell::kCsvLineLimit) + 3);
          const char* picture = kPictures[field % std::size(kPictures)];
          shell::DeformatCsvField(picture);
          record.setText(*kTargets[field % std::size(kTargets)], shell::CsvLine);
          record.setMemo(rec::MAI_NOTES3, shell::CsvLine);
          ++field;
        }
        check(shell::CsvLinePosition == 0);
      }
      // Every byte is read (the blank lines after the last record are the only bytes no
      // record counts), and each line passed over for its control characters is named
      // once, in order.
      check(total <= size && shell::CsvFile.bytesRead() == static_cast<int64_t>(size));
      for (size_t i = 0; i < shell::CsvLinesSkipped.size(); ++i)
        check(shell::CsvLinesSkipped[i] >= 1 && shell::CsvLinesSkipped[i] <= shell::CsvFile.linesRead() &&
              (i == 0 || shell::CsvLinesSkipped[i] > shell::CsvLinesSkipped[i - 1]));
      shell::RewindCsvFile(true);
    }
    shell::CloseCsvInput();
  }
  close(fd);
  return 0;
}
