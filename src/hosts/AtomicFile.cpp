#include "hosts/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/Quoted.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

std::string ErrorText(int error) { return std::generic_category().message(error); }

// The mode a new file gets: what the process's umask leaves of rw-rw-rw-.
mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 027 gives 0640.
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// A temporary's name: the target's, the mark, the process that writes it, a unique tail.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kUniqueTail = 6;  // mkostemp's XXXXXX

// Removes the temporaries of `target` that a process no longer alive left beside it (one
// killed while it wrote): those named by this class for this target, whose writer's process
// id names no process. One that a live process writes, or a file of any other name, stays.
void RemoveDeadTemporaries(const std::string& target) {
  const std::filesystem::path path(target);
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::string lead = path.filename().string() + kTemporaryMark;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= lead.size() + 1 + kUniqueTail || name.compare(0, lead.size(), lead) != 0) {
      continue;
    }
    // lead, the process id in digits, '-', the unique tail.
    const std::string middle = name.substr(lead.size(), name.size() - lead.size() - kUniqueTail);
    if (middle.size() < 2 || middle.size() > 11 || middle.back() != '-') continue;
    long pid = 0;
    bool digits = true;
    for (std::size_t i = 0; i + 1 < middle.size(); ++i) {
      if (middle[i] < '0' || middle[i] > '9') digits = false;
      if (digits) pid = pid * 10 + (middle[i] - '0');
    }
    if (!digits || pid <= 0 || pid > 0x7FFFFFFF) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours
    struct stat info {};
    if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      unlink(it->path().c_str());
    }
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // the rename is kept over a crash too; a folder that cannot sync still holds it
  close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string path, Mode mode)
    : path_(std::move(path)), target_(path_), mode_(mode) {}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool AtomicFile::Fail(const std::string& reason) {
  if (!failed_) {
    reason_ = reason;
    error_ = path_.empty() ? "cannot write a file without a name"
                           : "cannot write " + Quoted(path_) + ": " + reason;
  }
  failed_ = true;
  Discard();
  return false;
}

bool AtomicFile::Open() {
  opened_ = true;
  if (path_.empty()) return Fail("no name given");
  struct stat info {};
  if (stat(path_.c_str(), &info) == 0) {
    if (mode_ == Mode::Keep) {
      exists_ = true;
      return Fail("a file of the name exists");
    }
    if (S_ISDIR(info.st_mode)) return Fail("it is a folder");
    if (!S_ISREG(info.st_mode)) {
      direct_ = true;
      fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) return Fail(ErrorText(errno));
      return true;
    }
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path_, error);
    if (!error) target_ = real.string();
  }
  RemoveDeadTemporaries(target_);
  temporary_ = target_ + kTemporaryMark + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(ErrorText(errno));
  }
  temporary_ = name.data();
  // A replaced file keeps its permissions; a new one gets the usual ones, not mkstemp's 0600.
  const mode_t mode = S_ISREG(info.st_mode) ? (info.st_mode & 07777) : NewFileMode();
  fchmod(fd_, mode);
  return true;
}

bool AtomicFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so it is reported as a full disk.
    if (n <= 0) return Fail(ErrorText(n < 0 ? errno : ENOSPC));
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
  if (!opened_ && !Open()) return false;
  if (failed_) return false;
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kBufferBytes || Flush();
}

bool AtomicFile::Commit() {
  // A Commit without any Write still opens, and so creates an empty file.
  if (!opened_ && !Open()) return false;
  if (failed_ || !Flush()) return false;
  if (direct_) {
    const int fd = fd_;
    // Cleared before closing, so that Discard does not close the same descriptor again if close
    // fails.
    fd_ = -1;
    if (close(fd) != 0) return Fail(ErrorText(errno));
    return true;
  }
  // A full disk or a failing device is often told only here.
  if (fsync(fd_) != 0) return Fail(ErrorText(errno));
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail(ErrorText(errno));
  if (mode_ == Mode::Keep) {
    // A hard link fails rather than replace a file that came meanwhile.
    if (link(temporary_.c_str(), target_.c_str()) != 0) {
      exists_ = errno == EEXIST;
      return Fail(ErrorText(errno));
    }
    unlink(temporary_.c_str());
  } else if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    return Fail(ErrorText(errno));
  }
  // The temporary name is gone by now; forgetting it keeps the destructor from unlinking it.
  temporary_.clear();
  SyncFolder(std::filesystem::path(target_).parent_path());
  return true;
}

std::string WriteFileWhole(const std::string& path, std::string_view bytes, AtomicFile::Mode mode) {
  AtomicFile file(path, mode);
  if (file.Write(bytes) && file.Commit()) return {};
  return file.Error();
}

std::string StandardOutputProblem() {
  // Cleared so that an error left by an earlier call is not reported as this flush's.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  std::cout.flush();  // the C++ stream writes through the C one; this only reads its state
  const bool cppOk = static_cast<bool>(std::cout);
  if (flushed && cppOk && std::ferror(stdout) == 0) return {};
  return "cannot write to standard output" + (error != 0 ? ": " + ErrorText(error) : std::string());
}
