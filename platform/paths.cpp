/*
 * Finds the file meant by a path whose separators or letter case differ from the disk's, and says
 * why a file cannot be read. ResolveKitPath normalises the path and returns it at once if it
 * exists; otherwise it rebuilds it component by component, searching a folder only where the exact
 * name is missing. It reports no failure itself, so callers learn of a missing file from a later
 * check such as IsReadableFile.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

std::string NormalizeKitPath(const char* path) {
    std::string out;
    if (!path) return out;
    for (const char* p = path; *p; ++p) {
        char c = *p == '\\' ? '/' : *p;
        // Tested after the conversion, so a mixed pair of separators shrinks to one as well.
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

static bool SameIgnoringCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can become.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return a[i] == 0 && i == b.size();
}

// The entry of folder dir whose name equals name but for case, or "".
static std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (struct dirent* e = readdir(d)) {
        if (SameIgnoringCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string ResolveKitPath(const char* path) {
    std::string norm = NormalizeKitPath(path);
    if (norm.empty() || Exists(norm)) return norm;

    // Walk the components, keeping the exact name where it exists.
    std::string out;
    size_t pos = 0;
    if (norm[0] == '/') {
        out = "/";
        pos = 1;
    }
    while (pos <= norm.size()) {
        size_t end = norm.find('/', pos);
        if (end == std::string::npos) end = norm.size();
        std::string part = norm.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string dir = out;
        if (!dir.empty() && dir.back() == '/' && dir.size() > 1) dir.pop_back();
        std::string candidate = out + part;
        // With Data/Img/a.png on disk, data/img/A.PNG grows through Data/ and Data/Img/ to the
        // real name.
        if (!Exists(candidate) && part != "." && part != "..") {
            std::string match = FindIgnoringCase(dir, part);
            // One component without a match ends the search, and the caller gets the path as asked
            // for, so messages name that.
            if (match.empty()) return norm;
            candidate = out + match;
        }
        out = candidate;
        if (end < norm.size()) out += '/';
    }
    return out;
}

// The system's own reason where there is one: a missing file, a loop of
// links and a folder one may not enter all fail the same stat.
bool IsReadableFile(const std::string& path, std::string& why) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (access(path.c_str(), R_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}
