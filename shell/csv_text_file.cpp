#include "shell/csv_text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/file/file_error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/text.h"

namespace shell {
namespace {

constexpr size_t kBlock = 64 * 1024;
// Lines gathered before they are written: a write per line cost more than making it.
constexpr size_t kWriteBlock = 64 * 1024;
// Raw bytes kept of one line: enough for a full line of four-byte UTF-8 characters. The
// rest of a longer line is read past, not kept.
constexpr size_t kRawLimit = 4 * kCsvLineLimit;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Where the first line break (CR or LF) stands in `text`, or npos: one memchr for each,
// where a search for either would test every byte against both.
size_t lineBreakIn(std::string_view text) {
  const void* lf = std::memchr(text.data(), '\n', text.size());
  const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
  const void* cr = std::memchr(text.data(), '\r', end);
  if (cr) return static_cast<size_t>(static_cast<const char*>(cr) - text.data());
  return lf ? end : std::string_view::npos;
}

void systemError(int err) {
  if (err == ENOENT) rt::setError(rt::kFileNotFound);
  else rt::setFileSystemError(std::to_string(err), std::generic_category().message(err));
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

CsvTextFile::~CsvTextFile() { closeFd(fd_); }

// ---------------------------------------------------------------- writing

CsvTextFile::CreateFailure CsvTextFile::create(const std::string& path) {
  if (mode_ != Mode::Closed) closeFd(fd_), mode_ = Mode::Closed;
  bool created = true;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    systemError(errno);
    return CreateFailure::Create;
  }
  auto giveUp = [&](CreateFailure why) {
    closeFd(fd);
    if (created) ::unlink(path.c_str());
    return why;
  };
  // An existing file is emptied only once it is ours, so that a program still reading
  // it keeps what it reads.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    rt::setError(rt::kFileLocked);
    return giveUp(CreateFailure::Open);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
    systemError(errno);
    return giveUp(CreateFailure::Create);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  mode_ = Mode::Writing;
  pending_.clear();
  written_ = 0;
  lineEnds_.clear();
  linesOut_ = 0;
  bytesOut_ = 0;
  markPending_ = true;
  rt::clearError();
  return CreateFailure::None;
}

bool CsvTextFile::writeLine(std::string_view line) {
  if (mode_ != Mode::Writing) {
    rt::setError(rt::kFileNotOpen);
    return false;
  }
  // An export of no line leaves the file empty, without the mark.
  if (markPending_) pending_ += kUtf8Mark, markPending_ = false;
  pending_ += rt::toUtf8(rt::clip(line));
  pending_ += "\r\n";
  lineEnds_.push_back(pending_.size());
  // The file's first line goes out at once: a file that takes no line is known before
  // anything else is done for it.
  const bool first = linesOut_ == 0 && lineEnds_.size() == 1;
  return (!first && pending_.size() < kWriteBlock) || flushPending();
}

bool CsvTextFile::flush() {
  if (mode_ != Mode::Writing) {
    rt::setError(rt::kFileNotOpen);
    return false;
  }
  return flushPending();
}

bool CsvTextFile::flushPending() {
  while (written_ < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + written_, pending_.size() - written_);
    if (n < 0) {
      if (errno == EINTR) continue;
      systemError(errno);
      return false;
    }
    written_ += static_cast<size_t>(n);
  }
  linesOut_ += static_cast<int64_t>(lineEnds_.size());
  bytesOut_ += static_cast<int64_t>(pending_.size());
  pending_.clear();
  lineEnds_.clear();
  written_ = 0;
  return true;
}

bool CsvTextFile::retry() { return mode_ == Mode::Writing && flushPending(); }

int64_t CsvTextFile::wholeLines() const {
  const auto whole = std::upper_bound(lineEnds_.begin(), lineEnds_.end(), written_) - lineEnds_.begin();
  return linesOut_ + whole;
}

void CsvTextFile::dropPending() {
  const auto whole = std::upper_bound(lineEnds_.begin(), lineEnds_.end(), written_);
  const size_t kept = whole == lineEnds_.begin() ? 0 : *(whole - 1);
  linesOut_ += whole - lineEnds_.begin();
  bytesOut_ += static_cast<int64_t>(kept);
  // Part of a line may have reached the file before the write failed.
  struct stat st {};
  if (mode_ == Mode::Writing && written_ > kept && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
    if (::ftruncate(fd_, bytesOut_) == 0) ::lseek(fd_, bytesOut_, SEEK_SET);
  pending_.clear();
  lineEnds_.clear();
  written_ = 0;
}

bool CsvTextFile::closeOutput() {
  if (mode_ != Mode::Writing) return true;
  bool ok = flushPending();
  if (::close(fd_) != 0 && ok) {
    systemError(errno);
    ok = false;
  }
  fd_ = -1;
  mode_ = Mode::Closed;
  dropPending();
  return ok;
}

// ---------------------------------------------------------------- reading

bool CsvTextFile::openRead(const std::string& path) {
  if (mode_ != Mode::Closed) closeFd(fd_), mode_ = Mode::Closed;
  // Not blocking on open, so that a pipe chosen by mistake is refused instead of waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    systemError(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    systemError(errno);
    closeFd(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    systemError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    closeFd(fd);
    return false;
  }
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    rt::setError(rt::kFileLocked);
    closeFd(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  mode_ = Mode::Reading;
  size_ = st.st_size;
  buffer_.clear();
  at_ = 0;
  atStart_ = true;
  // The first block tells whether this is text at all; the whole file whether it is
  // UTF-8. A file that announces UTF-8 by its mark is read as such even when a sequence
  // in it is broken: that character alone is missing.
  fill();
  binary_ = std::memchr(buffer_.data(), 0, buffer_.size()) != nullptr;
  utf8_ = !binary_ && (std::string_view(buffer_).starts_with(kUtf8Mark) || wholeFileIsUtf8());
  if (!rewind()) {
    mode_ = Mode::Closed;
    return false;
  }
  rt::clearError();
  return true;
}

bool CsvTextFile::wholeFileIsUtf8() {
  std::string carry;
  do {
    std::string_view block = buffer_;
    std::string joined;
    if (!carry.empty()) block = joined = carry + buffer_;
    // A sequence cut by the end of the block is checked with the next block.
    size_t cut = block.size();
    for (size_t back = 1; back <= 3 && back <= block.size(); ++back) {
      const auto c = static_cast<unsigned char>(block[block.size() - back]);
      if (c < 0x80) break;
      if (c >= 0xC0) {
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (length > back) cut = block.size() - back;
        break;
      }
    }
    if (!rt::isUtf8(block.substr(0, cut))) return false;
    carry = std::string(block.substr(cut));
  } while (fill());
  return carry.empty();
}

bool CsvTextFile::fill() {
  buffer_.resize(kBlock);
  at_ = 0;
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.data(), kBlock);
    if (n < 0 && errno == EINTR) continue;
    buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
  }
}

int CsvTextFile::peek() {
  if (at_ == buffer_.size() && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[at_]);
}

size_t CsvTextFile::readRaw() {
  raw_.clear();
  rawCut_ = false;
  break_ = {};
  if (mode_ != Mode::Reading) return 0;
  size_t bytes = 0;
  if (atStart_) {
    atStart_ = false;
    if (utf8_ && peek() >= 0 && std::string_view(buffer_).substr(at_).starts_with(kUtf8Mark)) {
      at_ += kUtf8Mark.size();
      bytes += kUtf8Mark.size();
    }
  }
  bool any = bytes > 0;
  while (peek() >= 0) {
    const std::string_view rest = std::string_view(buffer_).substr(at_);
    const size_t end = lineBreakIn(rest);
    const std::string_view part = rest.substr(0, end);
    const size_t room = kRawLimit - raw_.size();
    rawCut_ = rawCut_ || part.size() > room;
    raw_ += part.substr(0, room);
    at_ += part.size();
    bytes += part.size();
    any = any || !part.empty();
    if (end == std::string_view::npos) continue;
    const char c = buffer_[at_++];
    ++bytes;
    any = true;
    break_ = "\n";
    if (c == '\r') {
      break_ = "\r";
      if (peek() == '\n') ++at_, ++bytes, break_ = "\r\n";
    }
    break;
  }
  if (!any) return 0;
  ++lines_;
  consumed_ += static_cast<int64_t>(bytes);
  return bytes;
}

size_t CsvTextFile::readLine() {
  line_.clear();
  cut_ = false;
  controls_ = false;
  const size_t bytes = readRaw();
  if (bytes > 0) append(raw_);
  return bytes;
}

size_t CsvTextFile::readMore() {
  const std::string_view lineBreak = break_;
  const size_t bytes = readRaw();
  if (bytes == 0) return 0;
  if (line_.size() + lineBreak.size() <= kCsvLineLimit) line_ += lineBreak;
  else cut_ = true, line_.resize(kCsvLineLimit, ' ');
  append(raw_);
  return bytes;
}

// The raw bytes of one line onto line_: control bytes (single bytes in UTF-8 as well)
// become blanks before the text is turned into the code page, tabs blanks up to the next
// multiple of eight columns of the line.
void CsvTextFile::append(std::string_view raw) {
  const auto isControl = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 32 && c != '\t') || u == 127;
  };
  std::string converted;
  std::string_view text = raw;
  if (std::any_of(raw.begin(), raw.end(), isControl)) {
    converted = raw;
    std::replace_if(converted.begin(), converted.end(), isControl, ' ');
    controls_ = true;
    text = converted;
  }
  if (utf8_) text = converted = rt::fromUtf8(text, kCsvMissing);
  const size_t start = line_.size();
  line_.reserve(std::min(start + text.size() + 8, kCsvLineLimit));
  // Copied a run between tabs at a time; each tab taken while the line has room.
  size_t taken = 0;
  while (taken < text.size() && line_.size() < kCsvLineLimit) {
    const size_t tab = text.find('\t', taken);
    const size_t run = (tab == std::string_view::npos ? text.size() : tab) - taken;
    const size_t copied = std::min(run, kCsvLineLimit - line_.size());
    line_.append(text.substr(taken, copied));
    taken += copied;
    if (copied < run || tab == std::string_view::npos || line_.size() >= kCsvLineLimit) break;
    ++taken;
    line_.append(std::min(8 - (line_.size() - start) % 8, kCsvLineLimit - line_.size()), ' ');
  }
  cut_ = cut_ || rawCut_ || taken < text.size();
}

bool CsvTextFile::rewind() {
  if (mode_ != Mode::Reading) return false;
  buffer_.clear();
  at_ = 0;
  atStart_ = true;
  break_ = {};
  lines_ = 0;
  consumed_ = 0;
  if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
  // Reading on from where the file stands would import the wrong lines: it ends instead.
  systemError(errno);
  closeFd(fd_);
  return false;
}

void CsvTextFile::closeInput() {
  if (mode_ != Mode::Reading) return;
  closeFd(fd_);
  mode_ = Mode::Closed;
  buffer_.clear();
  buffer_.shrink_to_fit();
  at_ = 0;
  line_.clear();
  cut_ = false;
}

}  // namespace shell
