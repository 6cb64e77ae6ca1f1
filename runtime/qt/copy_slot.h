// Which copy of the program this is among those running on one data folder on this
// desktop, so that a second copy's windows do not open exactly over the first's.
#pragma once

#include <string>

namespace rt::qt {

// Holds its number while it lives: 0 for the first copy on a folder, 1 for the second
// while the first runs, and so on (a number freed by a copy that ended is taken again).
// Kept as a lock on a file in the user's runtime folder, which the system releases
// however the process ends; where none can be taken the number is 0.
class CopySlot {
 public:
  CopySlot() = default;
  explicit CopySlot(const std::string& dataFolder);
  ~CopySlot();
  CopySlot(CopySlot&& other) noexcept;
  CopySlot& operator=(CopySlot&& other) noexcept;
  CopySlot(const CopySlot&) = delete;
  CopySlot& operator=(const CopySlot&) = delete;

  int number() const { return number_; }

 private:
  int fd_ = -1;
  int number_ = 0;
};

}  // namespace rt::qt
