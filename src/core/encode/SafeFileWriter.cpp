/*
 * Saves bytes through a temporary file that takes the target's place only at the end. The
 * constructor settles the real target and creates the temporary, Write appends to it, and Commit
 * flushes, closes and renames it. A failure at any stage throws, and unwinding then destroys the
 * Temporary, which removes its file unless Keep has run. SavePicture encodes the whole picture
 * first, so an encoding error throws before any file is created.
 */
#include "encode/SafeFileWriter.h"

#include "Exception.h"

namespace kelvane {

// Removes the temporary file unless the save got as far as putting it in place.
class ReplacingFile::Temporary {
  public:
    explicit Temporary(const std::string& target) : file_(platform::CreateFileBeside(target)) {}
    ~Temporary() {
        // Closed before it is removed, which Windows needs.
        file_.file = platform::OutputFile();
        // Keep empties the path after the rename, when nothing is left to remove.
        if (!file_.path.empty()) platform::RemoveFile(file_.path);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool Created() const { return file_.file.IsOpen(); }
    platform::OutputFile& File() { return file_.file; }
    bool Close() { return platform::CloseWritten(file_.file); }
    const std::string& Path() const { return file_.path; }
    void Keep() { file_.path.clear(); }

  private:
    platform::NewFile file_;
};

namespace {

Bytes Encode(const Raster& raster, PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return EncodeBmp(raster);
        case PictureFormat::Png:
            return EncodePng(raster);
        case PictureFormat::Jpeg:
            break;
    }
    // Jpeg, and any value outside the enum, ends here, so each path returns a picture.
    return EncodeJpeg(raster);
}

}  // namespace

// path_ stays as the caller gave it, for the messages; target_ may become the file a link leads
// to.
ReplacingFile::ReplacingFile(const std::string& path, WriteFunction write)
    : path_(path), target_(path), write_(write == nullptr ? platform::Write : write) {
    const auto cannotCreate = [&] { return Exception("Cannot create file " + path); };
    if (path.empty()) throw cannotCreate();

    // Replace what a symbolic link points to, not the link.
    switch (platform::KindOf(path)) {
        case platform::PathKind::Other:
            throw cannotCreate();
        case platform::PathKind::RegularFile:
            target_ = platform::FollowLinks(path);
            break;
        case platform::PathKind::Missing:
            break;
    }

    // Beside target_, not path: the link may lie on another file system, which a rename cannot
    // cross.
    temporary_ = std::make_unique<Temporary>(target_);
    if (!temporary_->Created()) throw cannotCreate();
}

// Defined here because unique_ptr needs the complete Temporary to delete it.
ReplacingFile::~ReplacingFile() = default;

void ReplacingFile::Write(const void* data, std::size_t size) {
    const auto* next = static_cast<const unsigned char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const std::int64_t written = write_(temporary_->File(), next, left);
        // A short write is no error: 4 of 10 bytes taken leaves 6 for the next pass. Zero counts
        // as failure, or the loop might never end.
        if (written <= 0) throw Exception("Stream write error");
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

void ReplacingFile::Commit() {
    // A full disk may show only when the data reaches it.
    if (!platform::FlushToDisk(temporary_->File())) throw Exception("Stream write error");
    if (!temporary_->Close()) throw Exception("Stream write error");
    if (!platform::ReplaceWith(temporary_->Path(), target_))
        throw Exception("Cannot create file " + path_);
    // Only after the rename, so that a throw above still has the temporary removed.
    temporary_->Keep();
}

void WriteFileReplacing(const std::string& path, const Bytes& data, WriteFunction write) {
    ReplacingFile file(path, write);
    file.Write(data.data(), data.size());
    file.Commit();
}

void SavePicture(const Raster& raster, const std::string& path, PictureFormat format,
                 WriteFunction write) {
    WriteFileReplacing(path, Encode(raster, format), write);
}

}  // namespace kelvane
