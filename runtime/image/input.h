// A picture's bytes as the readers take them: in memory, or in a file that is read where
// a reader needs it, so that a picture file is never held whole in memory, whatever its
// size.
#pragma once

#include <QIODevice>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt::image {

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes), size_(static_cast<int64_t>(bytes.size())) {}
  // An open file of `size` bytes, which the caller keeps open while the input is used.
  Input(int fd, int64_t size) : fd_(fd), size_(size) {}

  int64_t size() const { return size_; }
  // Up to `n` bytes from `at` into `out`: as many as were read, fewer at the end of the
  // bytes or on a read error.
  size_t read(int64_t at, char* out, size_t n) const;
  // The first `n` bytes, fewer when there are fewer.
  std::string head(size_t n) const;
  // A device over the bytes for Qt's readers, at their start.
  std::unique_ptr<QIODevice> device() const;

 private:
  std::string_view bytes_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// The bytes of an input from one place on, a block at a time.
class Stream {
 public:
  Stream(const Input& input, int64_t from, int64_t end);
  // The next byte, -1 at the end.
  int next() {
    if (at_ == block_.size() && !fill()) return -1;
    return static_cast<unsigned char>(block_[at_++]);
  }
  // Passes over `n` bytes; false when fewer are left.
  bool skip(int64_t n);
  // Up to `n` bytes into `out`, as many as are left; the count given.
  size_t take(char* out, size_t n);
  // Where the next byte stands in the input.
  int64_t position() const { return blockStart_ + static_cast<int64_t>(at_); }

 private:
  bool fill();

  const Input& input_;
  int64_t blockStart_, end_;
  std::string block_;
  size_t at_ = 0;
};

}  // namespace rt::image
