/*
 * Finds the application's other programs: it resolves the running executable's folder from
 * /proc/self/exe, then checks candidate folders for an executable file of the given name.
 */
#include "app/Programs.h"

#include <climits>

#include <unistd.h>

namespace vx {

std::string ProgramDir() {
    char buf[PATH_MAX];
    // readlink does not add a terminator, so its returned length builds the string; n of 0 or -1
    // gives an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string exe(buf, size_t(n));
    const size_t slash = exe.rfind('/');
    // e.g. /opt/vx/bin/vexelwork gives /opt/vx/bin; a path without a slash gives empty.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string FindProgram(const std::string& name) {
    const std::string dir = ProgramDir();
    if (dir.empty()) return {};
    // VX_HELPER_DIR_FROM_BIN: the installed helper folder relative to bin.
    for (const std::string& folder : {dir, dir + "/" VX_HELPER_DIR_FROM_BIN}) {
        const std::string path = folder + "/" + name;
        // X_OK requires the file to be executable, not merely present.
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

}  // namespace vx
