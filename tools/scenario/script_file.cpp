/*
 * Loads a script into memory, leaving the reason in `why` when it fails. Standard input goes
 * straight to the bounded read loop; a named file must first pass a check of its type by name,
 * then checks of type and size on the opened descriptor.
 */
#include "tools/scenario/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scenario {
namespace {

std::string NotARegularFile(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

std::string TooLarge() { return std::string("the script is larger than ") + MaxScriptSize; }

// To the end, but no further than the bound: the file may still be growing.
bool ReadAll(int fd, std::string* text, std::string* why) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            // A signal arrived before any data was read, so the read is simply tried again.
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            return false;
        }
        // Tested before appending, so the text never grows past the bound: exactly 16 MiB passes,
        // one byte more fails.
        if (text->size() + static_cast<size_t>(n) > MaxScriptBytes) {
            *why = TooLarge();
            return false;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

bool ReadScript(const std::string& path, std::string* text, std::string* why) {
    text->clear();
    // No type check here, so a script may be piped in.
    if (path == "-") return ReadAll(STDIN_FILENO, text, why);

    // Tested before opening, as opening a device may itself do something.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = NotARegularFile(info.st_mode);
        return false;
    }
    // Not blocking, and tested again, in case the name now leads to a pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    // The branches set a result instead of returning, so that all of them reach the close below.
    bool ok = false;
    if (fstat(fd, &info) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *why = NotARegularFile(info.st_mode);
    } else if (static_cast<unsigned long long>(info.st_size) > MaxScriptBytes) {
        *why = TooLarge();
    } else {
        ok = ReadAll(fd, text, why);
    }
    close(fd);
    return ok;
}

}  // namespace scenario
