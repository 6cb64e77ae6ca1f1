/*
 * Serves picture bytes from memory when fd_ is negative, otherwise from an open file. Input::read
 * takes an explicit place, so Stream, which refills its one block through it, does not depend on
 * the file's offset; a device does. A Stream refers to its Input, which must outlive it.
 */
#include "runtime/image/input.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rt::image {
namespace {

constexpr size_t kBlock = 64 * 1024;

// A QBuffer over bytes it does not own.
class ViewDevice : public QBuffer {
 public:
  explicit ViewDevice(std::string_view bytes)
      : data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))) {
    // QBuffer takes a new buffer only while closed, so this comes before open; the bytes
    // themselves must outlive the device.
    setBuffer(&data_);
    open(QIODevice::ReadOnly);
  }

 private:
  QByteArray data_;
};

}  // namespace

size_t Input::read(int64_t at, char* out, size_t n) const {
  if (at < 0 || at >= size_) return 0;
  n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_ - at));
  if (fd_ < 0) {
    std::memcpy(out, bytes_.data() + at, n);
    return n;
  }
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, at + static_cast<int64_t>(done));
    // An interrupted read is tried again; another error or the file's end gives the shorter count.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::string Input::head(size_t n) const {
  std::string out(static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_)), '\0');
  out.resize(read(0, out.data(), out.size()));
  return out;
}

std::unique_ptr<QIODevice> Input::device() const {
  if (fd_ < 0) return std::make_unique<ViewDevice>(bytes_);
  // The file's offset is the device's: a device made before this one may have moved it.
  if (::lseek(fd_, 0, SEEK_SET) != 0) return nullptr;
  auto file = std::make_unique<QFile>();
  // Destroying the QFile leaves the descriptor open, since it belongs to the caller.
  if (!file->open(fd_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return nullptr;
  return file;
}

Stream::Stream(const Input& input, int64_t from, int64_t end)
    : input_(input), blockStart_(from), end_(std::min(end, input.size())) {}

// Call only once the block is used up: it steps over the whole block. At the end the block stays
// empty, so position() holds still on repeated calls.
bool Stream::fill() {
  blockStart_ += static_cast<int64_t>(block_.size());
  at_ = 0;
  block_.resize(static_cast<size_t>(std::clamp<int64_t>(end_ - blockStart_, 0, kBlock)));
  block_.resize(input_.read(blockStart_, block_.data(), block_.size()));
  return !block_.empty();
}

bool Stream::skip(int64_t n) {
  const int64_t to = position() + n;
  if (to > end_) return false;
  if (to <= blockStart_ + static_cast<int64_t>(block_.size())) {
    at_ = static_cast<size_t>(to - blockStart_);
  } else {
    // From 100 in a first block of 65536, skipping 70000 sets blockStart_ to 70100; nothing is
    // read until the next fill().
    blockStart_ = to;
    block_.clear();
    at_ = 0;
  }
  return true;
}

size_t Stream::take(char* out, size_t n) {
  size_t done = 0;
  while (done < n && (at_ < block_.size() || fill())) {
    const size_t part = std::min(n - done, block_.size() - at_);
    std::memcpy(out + done, block_.data() + at_, part);
    at_ += part;
    done += part;
  }
  return done;
}

}  // namespace rt::image
