// Runs a shell command and takes what it prints, for the tests that run the
// tools as their own programs.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace shell_test {

struct CommandOutput {
    int status = -1;  // the exit status, -1 when it did not exit by itself
    std::string text;  // its standard output
};

inline CommandOutput RunCommand(const std::string& command) {
    CommandOutput result;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) result.text.append(buffer, n);
    const int status = pclose(out);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace shell_test
