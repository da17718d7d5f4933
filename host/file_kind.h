// What a file's mode makes it, for refusing anything but a regular file where
// a file is asked for (the account file, the files the loader's options name).
#pragma once
#include <sys/stat.h>

namespace host {

inline const char* file_kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace host
