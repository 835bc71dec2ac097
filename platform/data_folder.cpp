/*
 * Finds the game folder beside the running executable and makes it the current folder when the
 * present one has nothing of it. EnterDataFolder passes "." and the executable's folder to
 * DataFolderToEnter, then calls chdir on a non-empty answer. An empty string means "stay" at every
 * step, so a failed lookup changes nothing.
 */
#include "platform/data_folder.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/paths.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Device and inode together identify a folder, so "." and a full path to the same place compare
// equal.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether dir holds an entry named as one of data's, case aside as the kit
// looks names up.
bool HoldsAnyEntryOf(const std::string& dir, const std::string& data) {
    DIR* d = opendir(data.c_str());
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Dot files are passed over, so one present in both folders does not count as game data.
        if (name == "." || name == ".." || name[0] == '.') continue;
        struct stat st;
        if (stat(ResolveKitPath((dir + "/" + name).c_str()).c_str(), &st) == 0) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    // readlink adds no terminating null, so the string is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string DataFolderToEnter(const std::string& currentDir, const std::string& exeDir) {
    if (exeDir.empty()) return {};
    const std::string data = exeDir + "/game";
    if (!IsFolder(data) || SameFolder(currentDir, data) || HoldsAnyEntryOf(currentDir, data)) return {};
    return data;
}

void EnterDataFolder() {
    const std::string data = DataFolderToEnter(".", ExecutableFolder());
    if (!data.empty() && chdir(data.c_str()) != 0)
        kit::Log("cannot enter the data folder %s: %s", data.c_str(), std::strerror(errno));
}
