#include "lib/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace drelkan {

namespace {

class OpenFile {
public:
    OpenFile(const std::string& path, int flags) : descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(); }

    explicit operator bool() const { return descriptor >= 0; }

    StoreRead<std::string> readAll() const {
        std::string bytes;
        char block[1 << 16];
        while (const ssize_t count = ::read(descriptor, block, sizeof block)) {
            if (count > 0) {
                bytes.append(block, static_cast<std::size_t>(count));
            } else if (errno != EINTR) {
                return StoreRead<std::string>::unreadable(errno);
            }
        }
        return StoreRead<std::string>::content(std::move(bytes));
    }

    bool writeAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
            if (count > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    // An operator who made a file private expects it to stay so. Not every file system has permissions.
    void takePermissionsOf(const std::string& path) const {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) ::fchmod(descriptor, status.st_mode & 0777);
    }

    bool sync() const { return ::fsync(descriptor) == 0; }
    bool close() { return *this && ::close(std::exchange(descriptor, -1)) == 0; }

private:
    int descriptor;
};

// The system would cut the path at a zero byte and so reach another file.
bool isSound(const std::string& path) {
    return path.find('\0') == path.npos;
}

bool isFolderAt(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A name that the system cannot even look for holds no file. A missing folder, or a plain file in the place of one,
// says nothing of the file: the folder may have been taken away for a while, and with it a file that still counts.
bool meansAbsent(const std::string& path, int error) {
    if (error == ENAMETOOLONG) return true;
    if (error != ENOENT && error != ENOTDIR) return false;
    const std::size_t slash = path.rfind('/');
    return isFolderAt(slash == path.npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

// A rename would replace even a file that its owner has protected.
bool isProtected(const std::string& path) {
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

// Makes a rename last. The file is in place either way, so a folder that cannot be synced is no failure.
void syncFolderOf(const std::string& path) {
    const OpenFile folder(path.substr(0, path.rfind('/') + 1) + ".", O_RDONLY | O_DIRECTORY);
    if (folder) folder.sync();
}

}  // namespace

bool StandardFiles::exists(const std::string& path) {
    struct stat status {};
    return isSound(path) && (::lstat(path.c_str(), &status) == 0 || !meansAbsent(path, errno));
}

StoreRead<std::string> StandardFiles::read(const std::string& path) {
    if (!isSound(path)) return StoreRead<std::string>::absent();
    const OpenFile file(path, O_RDONLY);
    if (file) return file.readAll();
    const int error = errno;
    return meansAbsent(path, error) ? StoreRead<std::string>::absent() : StoreRead<std::string>::unreadable(error);
}

bool StandardFiles::write(const std::string& path, std::string_view bytes, Durability durability) {
    if (!isSound(path) || isProtected(path)) return false;
    const std::string temporary = path + ".tmp";
    OpenFile file(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    if (!file) return false;
    file.takePermissionsOf(path);

    const bool synced = durability == Durability::Synced;
    const bool complete = file.writeAll(bytes) && (!synced || file.sync()) && file.close();
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (synced) syncFolderOf(path);
    return true;
}

bool StandardFiles::remove(const std::string& path) {
    return !isSound(path) || ::unlink(path.c_str()) == 0 || meansAbsent(path, errno);
}

bool StandardFiles::createFolders(const std::string& path) {
    if (!isSound(path)) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

bool StandardFiles::isFolder(const std::string& path) {
    return isSound(path) && isFolderAt(path);
}

StoreRead<std::vector<std::string>> StandardFiles::list(const std::string& path) {
    using Listing = StoreRead<std::vector<std::string>>;
    if (!isSound(path)) return Listing::absent();
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_directory(ignored)) names.push_back(entry->path().filename().string());
    }
    if (error) {
        const std::string folder = path.ends_with('/') ? path.substr(0, path.size() - 1) : path;
        return meansAbsent(folder, error.value()) ? Listing::absent() : Listing::unreadable(error.value());
    }
    std::ranges::sort(names);
    return Listing::content(std::move(names));
}

std::string ReadFailure::text() const {
    return reason.empty() ? std::strerror(error) : reason;
}

}  // namespace drelkan
