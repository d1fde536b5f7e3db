#include "files/output_target_posix.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links in one name.
constexpr int kMaxHops = 40;

bool sharedSticky(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Where the link leads, relative to its own folder; none with error set.
std::optional<ByteString> readLink(const ByteString& link, FileCause& error) {
    ByteString to(PATH_MAX, '\0');
    const ssize_t got = readlink(link.c_str(), to.data(), to.size());
    if (got < 0 || size_t(got) >= to.size()) {
        error = FileCause::system(FileCall::ReadLink, got < 0 ? errno : ENAMETOOLONG);
        return std::nullopt;
    }
    to.resize(size_t(got));
    return to.starts_with('/') ? to : folderOf(link) + "/" + to;
}

// In a sticky folder only the file's owner, the folder's owner or root may
// replace a file; the rename at the end would fail after all the work.
bool mayReplace(const ByteString& path, const struct stat& file) {
    struct stat folder {};
    if (geteuid() == 0 || ::stat(folderOf(path).c_str(), &folder) != 0 ||
        (folder.st_mode & S_ISVTX) == 0) {
        return true;
    }
    return file.st_uid == geteuid() || folder.st_uid == geteuid();
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Running as root, access() says yes to anything; the mode bits still tell
// a read-only file.
FileCause refusalOf(const ByteString& path, const struct stat& st) {
    const auto refused = [](FileRefusal why) { return FileCause::refused(FileCall::Open, why); };
    if (S_ISDIR(st.st_mode)) {
        return refused(FileRefusal::Folder);
    }
    if (!S_ISREG(st.st_mode)) {
        return refused(FileRefusal::NotRegular);
    }
    if ((st.st_mode & 0222) == 0) {
        return refused(FileRefusal::ReadOnly);
    }
    if (access(path.c_str(), W_OK) != 0) {
        return FileCause::system(FileCall::Stat, errno);
    }
    return mayReplace(path, st) ? FileCause{} : refused(FileRefusal::NotOwned);
}

FileCause linkToForeign() {
    return FileCause::refused(FileCall::Open, FileRefusal::LinkToForeign);
}

} // namespace

ByteString folderOf(const ByteString& path) {
    const size_t slash = path.rfind('/');
    if (slash == ByteString::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

OutputTarget checkOutputTarget(const ByteString& name, std::optional<uint32_t> inputMode) {
    OutputTarget target;
    target.path = name;
    struct stat st {};
    int hops = 0;
    for (;; ++hops) {
        if (lstat(target.path.c_str(), &st) != 0) {
            // A link to nothing would have the output made where another chose.
            target.error = errno != ENOENT ? FileCause::system(FileCall::Stat, errno)
                           : hops > 0      ? linkToForeign()
                                           : FileCause{};
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.exists = true;
            // Reached through a link: only the user's own file.
            target.error =
                hops > 0 && st.st_uid != geteuid() ? linkToForeign() : refusalOf(target.path, st);
            break;
        }
        if (hops == kMaxHops) {
            target.error = FileCause::system(FileCall::Open, ELOOP);
            break;
        }
        // Another user's link, in any folder, could lead anywhere that
        // user chose: only the running user's own are followed.
        if (st.st_uid != geteuid()) {
            target.error = FileCause::refused(FileCall::Open, FileRefusal::ForeignLink);
            target.linkOwner = st.st_uid;
            break;
        }
        const auto next = readLink(target.path, target.error);
        if (!next) {
            break;
        }
        target.path = *next;
    }
    const uint32_t modelled = inputMode.value_or(0666) & 0777;
    const uint32_t own = st.st_mode & 07777;
    // Set-id bits are never the input's, so they always count as wider.
    const bool keepOwn = target.exists && (own & ~modelled) == 0;
    target.mode = keepOwn ? own : modelled & ~currentUmask();
    return target;
}

// fs.protected_symlinks, applied whether or not the machine enables it: in a
// sticky, world-writable folder a link is followed only when it is the
// user's or the folder owner's. A name in such a folder may change between
// the walk and the open; the file opened must be the one the walk reached.
int openInputFile(const ByteString& name, FileCause& error, int64_t& linkOwner) {
    ByteString path = name;
    struct stat last {};
    bool shared = false;
    bool reached = false;
    for (int hops = 0; hops <= kMaxHops; ++hops) {
        struct stat folder {};
        const bool inShared = ::stat(folderOf(path).c_str(), &folder) == 0 && sharedSticky(folder);
        shared = shared || inShared;
        if (lstat(path.c_str(), &last) != 0) {
            break; // the open tells why
        }
        if (!S_ISLNK(last.st_mode)) {
            reached = true;
            break;
        }
        if (inShared && last.st_uid != geteuid() && last.st_uid != folder.st_uid) {
            error = FileCause::refused(FileCall::Open, FileRefusal::ForeignLink);
            linkOwner = last.st_uid;
            return -1;
        }
        FileCause ignored;
        const auto next = readLink(path, ignored);
        if (!next) {
            break; // a link of the system's own, as in /proc: the open follows it
        }
        path = *next;
    }
    const int made = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (made < 0) {
        error = FileCause::system(FileCall::Open, errno);
        return -1;
    }
    struct stat opened {};
    if (shared && (!reached || fstat(made, &opened) != 0 || opened.st_dev != last.st_dev ||
                   opened.st_ino != last.st_ino)) {
        ::close(made);
        error = FileCause::system(FileCall::Open, EAGAIN);
        return -1;
    }
    return made;
}
