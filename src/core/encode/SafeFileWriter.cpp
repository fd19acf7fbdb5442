#include "encode/SafeFileWriter.h"

#include "Exception.h"

namespace kelvane {

namespace {

// Removes the temporary file unless the save got as far as putting it in place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) : file_(platform::CreateFileBeside(target)) {}
    ~TemporaryFile() {
        // Closed before it is removed, which Windows needs.
        file_.file = platform::OutputFile();
        if (!file_.path.empty()) platform::RemoveFile(file_.path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return file_.file.IsOpen(); }
    platform::OutputFile& File() { return file_.file; }
    bool Close() { return platform::CloseWritten(file_.file); }
    const std::string& Path() const { return file_.path; }
    void Keep() { file_.path.clear(); }

  private:
    platform::NewFile file_;
};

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
    if (write == nullptr) write = platform::Write;
    const auto cannotCreate = [&] { return Exception("Cannot create file " + path); };
    if (path.empty()) throw cannotCreate();

    // Replace what a symbolic link points to, not the link.
    std::string target = path;
    switch (platform::KindOf(path)) {
        case platform::PathKind::Other:
            throw cannotCreate();
        case platform::PathKind::RegularFile:
            target = platform::FollowLinks(path);
            break;
        case platform::PathKind::Missing:
            break;
    }

    TemporaryFile temporary(target);
    if (!temporary.Created()) throw cannotCreate();
    const unsigned char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const std::int64_t written = write(temporary.File(), next, left);
        if (written <= 0) throw Exception("Stream write error");
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // A full disk may show only when the data reaches it.
    if (!platform::FlushToDisk(temporary.File())) throw Exception("Stream write error");
    if (!temporary.Close()) throw Exception("Stream write error");
    if (!platform::ReplaceWith(temporary.Path(), target)) throw cannotCreate();
    temporary.Keep();
}

void SavePicture(const Raster& raster, const std::string& path, PictureFormat format,
                 WriteFunction write) {
    WriteFileReplacing(path, Encode(raster, format), write);
}

}  // namespace kelvane
