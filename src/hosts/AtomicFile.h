// Files written whole or not at all. The bytes go to a temporary file of a unique name in the
// target's own folder (the target's name, ".tmp-", the writing process's id, a unique tail);
// only when every byte is written and flushed to the disk is it renamed to the target, in
// one step. On any failure the temporary is removed and an older file of that name stays as
// it was. A process killed while it wrote leaves its temporary; the next write of the same
// target removes the temporaries whose writer is no longer alive. Two programs saving the same file
// at once each leave a whole file; the later rename wins.
//
// A target that exists and is no regular file (a device such as /dev/stdout or /dev/full, a
// pipe) is written straight through: there is nothing to replace, and a device is never
// renamed over. A symbolic link is followed: the file it names is replaced, the link kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  enum class Mode {
    Replace,  // the new file replaces one of the same name
    Keep,     // an existing file of the name is never replaced: Commit fails with Exists()
  };
  explicit AtomicFile(std::string path, Mode mode = Mode::Replace);
  ~AtomicFile();  // without a successful Commit the temporary is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends bytes (buffered). After a failure every later call fails too.
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Writes out the buffer, flushes the file to the disk and gives it its name.
  bool Commit();

  const std::string& Path() const { return path_; }
  // "" while all is well, else one line: "cannot write "PATH": reason", the path quoted.
  const std::string& Error() const { return error_; }
  // The reason alone ("No space left on device"), for a message that names the file itself.
  const std::string& Reason() const { return reason_; }
  // Commit failed in Mode::Keep because a file of the name exists.
  bool Exists() const { return exists_; }

 private:
  bool Open();
  bool Flush();
  bool Fail(const std::string& reason);
  void Discard();

  std::string path_;    // the name the caller gave, for messages
  std::string target_;  // the file to replace (a link followed)
  std::string temporary_;
  Mode mode_;
  int fd_ = -1;
  bool direct_ = false;  // writing straight into a device or pipe
  bool opened_ = false;
  bool failed_ = false;
  bool exists_ = false;
  std::string buffer_;
  std::string error_;
  std::string reason_;
};

// Writes `bytes` to `path` whole or not at all; "" or the one-line error.
std::string WriteFileWhole(const std::string& path, std::string_view bytes,
                           AtomicFile::Mode mode = AtomicFile::Mode::Replace);

// Flushes standard output (C and C++ streams) at the end of a program: "" when everything
// written to it arrived, else one line naming the failure, for a program that must exit with
// an error then.
std::string StandardOutputProblem();
