/*
 * Gives tests a small tmpfs of their own. The constructor makes a folder under the test's
 * temporary directory and mounts a tmpfs of the requested size there, keeping strerror's text when
 * mounting fails. Fill writes a filler file until the disk refuses more, and MakeReadOnly remounts
 * it read-only. The destructor detaches the mount only if it was mounted. TinyDiskRequired reads
 * the environment to decide whether a failed mount fails the test or skips it.
 */
#include "support/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/QtConv.h"
#include "support/TestSupport.h"

namespace vxtest {

TinyDisk::TinyDisk(size_t bytes) : path_(TempDir() + "/disk") {
    QDir().mkpath(vx::ToQString(path_));
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) mounted_ = true;
    else problem_ = std::strerror(errno);
}

TinyDisk::~TinyDisk() {
    // MNT_DETACH unmounts lazily, so the destructor does not fail while files on the disk are
    // still open.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

void TinyDisk::Fill() {
    const std::string filler = path_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    // Large pieces first, then single bytes, until nothing more fits.
    static const char block[4096] = {};
    // Each piece size, 4096, 2048, down to 1, is written until a write comes back short, so the
    // last bytes get filled too; with 100 bytes free, 4096 down to 128 fail, then 64, 32 and 4
    // each succeed once.
    for (size_t piece = sizeof block; piece > 0; piece /= 2)
        while (::write(fd, block, piece) == ssize_t(piece)) {
        }
    ::fsync(fd);
    ::close(fd);
}

bool TinyDisk::MakeReadOnly() {
    return mounted_ &&
           ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace vxtest

namespace vxtest {

bool TinyDiskRequired() {
    const char* v = std::getenv("VX_REQUIRE_TINY_DISK");
    // Unset, empty and "0" all count as not required.
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace vxtest
