// The files the loader opens because an option names them (the operator
// password, the tick record, the listing) and the ones it writes under the
// root folder. Only a regular file is opened, and never in a way that could
// wait: what stands at the path is looked at first (a FIFO, a device, a
// directory or a socket is refused with what it is, before anything is
// opened), the open does not block (a FIFO put there meanwhile is opened at
// once, or not at all) and what was opened is looked at again. A FIFO opened
// the ordinary way waits for its other end for good, with the stop signals
// blocked.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/file_kind.h"

namespace loader {

// Whether the path names no file yet or a regular file (a link to one
// included); false with the reason ("'PATH' is a FIFO (named pipe), not a
// file") when it is anything else. `what` names the file for the reason.
inline bool path_is_a_file_or_free(const std::string& path, const std::string& what, std::string* why) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return true;  // missing, or unreachable: the open says why
  if (S_ISREG(st.st_mode)) return true;
  *why = what + " '" + path + "' is " + host::file_kind(st.st_mode) + ", not a file";
  return false;
}

// Opens a regular file without waiting: for reading (write false), or for
// writing, made or emptied (write true). The descriptor, or -1 with the reason.
inline int open_regular_file(const std::string& path, const std::string& what, bool write, std::string* why) {
  if (!path_is_a_file_or_free(path, what, why)) return -1;
  const int flags = (write ? O_WRONLY | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // ENXIO: a FIFO without a reader put there since the look.
    *why = std::string("cannot ") + (write ? "write " : "read ") + what + " '" + path + "': " +
           (errno == ENXIO ? "a FIFO (named pipe), not a file" : std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *why = "cannot " + std::string(write ? "write " : "read ") + what + " '" + path + "': " + std::strerror(errno);
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = what + " '" + path + "' is " + host::file_kind(st.st_mode) + ", not a file";
    close(fd);
    return -1;
  }
  // Emptied only once it is known to be a regular file.
  if (write && ftruncate(fd, 0) != 0) {
    *why = "cannot write " + what + " '" + path + "': " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

// Writes all of `text` at the descriptor's position; false on a failed write.
inline bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces the contents of a regular file with `text`: false with the reason
// when the path holds anything else or a write fails.
inline bool write_regular_file(const std::string& path, const std::string& what, const std::string& text,
                               std::string* why) {
  const int fd = open_regular_file(path, what, true, why);
  if (fd < 0) return false;
  const bool written = write_all(fd, text);
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    *why = "cannot write " + what + " '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace loader
