#pragma once

#include <sys/stat.h>

#include <string>

namespace tessarin {

// Opens a file for reading as data, or gives -1. Only a regular file is opened: a FIFO, a
// device or a directory is refused without blocking and without reading from it, as if it
// could not be opened. The caller closes the descriptor. The file's status, which the check
// reads anyway, goes to `status` when given. With `lastPartLink` Refuse, a path whose last
// part is a symbolic link is not opened either.
enum class LastPartLink { Follow, Refuse };
int OpenRegularFile(const std::string& path, struct stat* status = nullptr,
                    LastPartLink lastPartLink = LastPartLink::Follow);
// The same for the file `name` in the open directory dirFd.
int OpenRegularFileAt(int dirFd, const std::string& name, struct stat* status = nullptr,
                      LastPartLink lastPartLink = LastPartLink::Follow);

// Reads a whole regular file as bytes. False when it cannot be opened or read, or is not a
// regular file; `contents` then holds what was read before the failure, empty when nothing was.
bool ReadWholeFile(const std::string& path, std::string& contents);
// The same from a regular file the caller opened (and closes), read from where its offset
// stands; `size` is what the caller last knew of the file's size, room for one read.
bool ReadOpenFile(int fd, std::size_t size, std::string& contents);

}  // namespace tessarin
