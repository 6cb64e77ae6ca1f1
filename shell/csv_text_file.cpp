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

bool isPrintableAscii(char c) { return c >= ' ' && c < 127; }

// True when the line is well-formed UTF-8. A line cut at the raw limit may end inside a
// character, which does not count against it: that character lies beyond the line limit.
bool isUtf8Line(std::string_view raw, bool cut) {
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
  if (cut) {
    for (size_t back = 1; back <= 3 && back <= raw.size(); ++back) {
      const auto c = static_cast<unsigned char>(raw[raw.size() - back]);
      if ((c & 0xC0) != 0x80) {
        if (c >= 0xC0) raw.remove_suffix(back);
        break;
      }
    }
  }
  return rt::isUtf8(raw);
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
  // The first block tells whether this is text at all.
  fill();
  binary_ = std::memchr(buffer_.data(), 0, buffer_.size()) != nullptr;
  if (!rewind()) {
    mode_ = Mode::Closed;
    return false;
  }
  rt::clearError();
  return true;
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
  bool any = false;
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
  changes_.clear();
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

// The raw bytes of one line of the file onto line_, decoded as that line alone is (see
// the header); tabs become blanks up to the next multiple of eight columns of the line,
// control characters and bytes without a character single blanks, each noted in changes_.
void CsvTextFile::append(std::string_view raw) {
  if (raw.starts_with(kUtf8Mark)) raw.remove_prefix(kUtf8Mark.size());
  const bool utf8 = isUtf8Line(raw, rawCut_);
  const size_t start = line_.size();
  size_t at = 0;
  while (at < raw.size() && line_.size() < kCsvLineLimit) {
    // Printable ASCII, the same in both encodings and most of any line, a run at a time.
    size_t end = at;
    while (end < raw.size() && isPrintableAscii(raw[end])) ++end;
    const size_t copied = std::min(end - at, kCsvLineLimit - line_.size());
    line_.append(raw, at, copied);
    at += copied;
    if (at < end || at == raw.size() || line_.size() >= kCsvLineLimit) break;
    const auto c = static_cast<unsigned char>(raw[at]);
    if (c == '\t') {
      ++at;
      line_.append(std::min(8 - (line_.size() - start) % 8, kCsvLineLimit - line_.size()), ' ');
    } else if (c < 0x80 || (!utf8 && !rt::hasCharacter(c))) {
      controls_ = true;
      changes_.push_back({line_.size(), lines_, c >= 0x80});
      line_ += ' ';
      ++at;
    } else if (utf8) {
      line_ += rt::nextFromUtf8(raw, at, kCsvMissing);
    } else {
      line_ += static_cast<char>(c);
      ++at;
    }
  }
  cut_ = cut_ || rawCut_ || at < raw.size();
}

bool CsvTextFile::rewind() {
  if (mode_ != Mode::Reading) return false;
  buffer_.clear();
  at_ = 0;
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
