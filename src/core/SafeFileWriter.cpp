/*
 * Encodes a raster in memory and puts the bytes in place of the destination in one step: they go
 * to a temporary file beside the target, are synced, and a rename swaps them in. Until that rename
 * an existing file keeps its old content, and a failure before it throws while the temporary
 * file's destructor cleans up.
 */
#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Exception.h"

namespace kelvane {

namespace {

// Removes the temporary file unless the save got as far as renaming it.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Create() {
        fd_ = ::mkstemp(name_.data());
        // No file was made, so the destructor must have no name to unlink.
        if (fd_ < 0) name_.clear();
        return fd_ >= 0;
    }
    int Fd() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        // Forgotten before the close, so that the destructor cannot close the descriptor again
        // even when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    const std::string& Name() const { return name_; }
    void Keep() { name_.clear(); }

  private:
    std::string name_;
    int fd_ = -1;
};

// The permissions a newly created file gets: 0666 less the umask.
mode_t NewFileMode() {
    // The umask can be read only by setting it, so it is put straight back; 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

Bytes Encode(const Raster& raster, PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return EncodeBmp(raster);
        case PictureFormat::Png:
            return EncodePng(raster);
        case PictureFormat::Jpeg:
            break;
    }
    return EncodeJpeg(raster);
}

}  // namespace

void WriteFileReplacing(const std::string& path, const Bytes& data, WriteFunction write) {
    if (write == nullptr) write = ::write;
    const auto cannotCreate = [&] { return Exception("Cannot create file " + path); };
    if (path.empty()) throw cannotCreate();

    // Replace what a symbolic link points to, not the link.
    std::string target = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        // The rename would replace a device or FIFO itself with a plain file.
        if (!S_ISREG(info.st_mode)) throw cannotCreate();
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    // Same directory as the target, because rename cannot cross file systems.
    TemporaryFile temporary(target + ".XXXXXX");
    if (!temporary.Create()) throw cannotCreate();
    // mkstemp creates the file as 0600, so the replaced file's permissions must be carried over.
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    ::fchmod(temporary.Fd(), mode);

    const unsigned char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = write(temporary.Fd(), next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw Exception("Stream write error");
        // A write may take only part of the data; the loop goes on with the rest.
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // A full disk may show only when the data reaches it.
    if (::fsync(temporary.Fd()) != 0 && errno != EINVAL) throw Exception("Stream write error");
    if (!temporary.Close()) throw Exception("Stream write error");
    if (::rename(temporary.Name().c_str(), target.c_str()) != 0) throw cannotCreate();
    temporary.Keep();
}

void SavePicture(const Raster& raster, const std::string& path, PictureFormat format,
                 WriteFunction write) {
    WriteFileReplacing(path, Encode(raster, format), write);
}

}  // namespace kelvane
