#include <gif_lib.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Exception.h"
#include "encode/GifAnimation.h"

namespace kelvane {

namespace {

constexpr int MaxColours = 255;  // the 256th index is the transparent one

// The pictures' colours, each raster word once, numbered in the order met.
class Palette {
  public:
    // The word's index, numbered anew if it was not met yet. Whole rasters pass through here, in
    // runs of one colour: the last word answers most calls.
    GifPixelType IndexOf(std::uint32_t word) {
        if (word != lastWord_) Look(word);
        return lastIndex_;
    }
    GifPixelType Transparent() const { return static_cast<GifPixelType>(words_.size()); }
    const std::vector<std::uint32_t>& Words() const { return words_; }

  private:
    void Look(std::uint32_t word) {
        auto found = std::find(words_.begin(), words_.end(), word);
        if (found == words_.end()) {
            if (words_.size() == MaxColours) throw Exception("GIF error: more than 255 colours");
            found = words_.insert(words_.end(), word);
        }
        lastWord_ = word;
        lastIndex_ = static_cast<GifPixelType>(found - words_.begin());
    }

    std::vector<std::uint32_t> words_;
    std::uint32_t lastWord_ = 0;  // no raster word: those are opaque, 0xFF in the top byte
    GifPixelType lastIndex_ = 0;
};

// A frame waiting to be written: its rectangle of the screen and one palette index a pixel.
struct Frame {
    PixelRect rect;
    std::vector<GifPixelType> pixels;
    bool hasTransparency = false;
};

// Collects giflib's output in memory; a failure to grow is reported as a short write.
struct MemoryOutput {
    Bytes data;
    bool outOfMemory = false;

    static int Write(GifFileType* gif, const GifByteType* bytes, int size) {
        auto* output = static_cast<MemoryOutput*>(gif->UserData);
        try {
            output->data.insert(output->data.end(), bytes, bytes + size);
        } catch (const std::bad_alloc&) {
            output->outOfMemory = true;
            return 0;
        }
        return size;
    }
};

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// One giflib encoder writing into memory.
class GifWriter {
  public:
    GifWriter() {
        int error = 0;
        gif_.reset(EGifOpen(&output_, &MemoryOutput::Write, &error));
        if (!gif_) throw Exception(std::string("GIF error: ") + GifErrorString(error));
        // Frame delays and transparency need the 89a format.
        EGifSetGifVersion(gif_.get(), true);
    }

    // The header with the global palette, and for the file itself the block that loops it.
    void PutScreen(int width, int height, const Palette& palette, bool loop) {
        const int entries = palette.Transparent() + 1;
        const int bits = GifBitSize(entries);
        std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < palette.Words().size(); ++i) {
            const std::uint32_t word = palette.Words()[i];
            colours[i] = {static_cast<GifByteType>(word >> 16), static_cast<GifByteType>(word >> 8),
                          static_cast<GifByteType>(word)};
        }
        ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
        if (!map) throw std::bad_alloc();
        const int result = EGifPutScreenDesc(gif_.get(), width, height, bits, 0, map);
        GifFreeMapObject(map);
        Check(result);
        if (!loop) return;

        static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                                  'P', 'E', '2', '.', '0'};
        static const GifByteType forever[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_.get(), sizeof application, application));
        Check(EGifPutExtensionBlock(gif_.get(), sizeof forever, forever));
        Check(EGifPutExtensionTrailer(gif_.get()));
    }

    // The frame's control extension, image descriptor and LZW data.
    void PutFrame(const Frame& frame, int delayCs, GifPixelType transparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the ones before
        control.UserInputFlag = false;
        control.DelayTime = delayCs;
        control.TransparentColor = frame.hasTransparency ? transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));

        const PixelRect& r = frame.rect;
        const int width = r.right - r.left;
        Check(EGifPutImageDesc(gif_.get(), r.left, r.top, width, r.bottom - r.top, false, nullptr));
        // giflib takes the line as not const but only reads it.
        auto* pixels = const_cast<GifPixelType*>(frame.pixels.data());
        for (int row = 0; row < r.bottom - r.top; ++row)
            Check(EGifPutLine(gif_.get(), pixels + std::size_t(row) * width, width));
    }

    // What was written since the last call.
    Bytes TakeOutput() { return std::exchange(output_.data, {}); }
    void Append(const Bytes& bytes) {
        output_.data.insert(output_.data.end(), bytes.begin(), bytes.end());
    }

    // Ends the file and returns all of it.
    Bytes Finish() {
        int error = 0;
        const int result = EGifCloseFile(gif_.release(), &error);
        if (output_.outOfMemory) throw Exception("Out of memory while expanding memory stream");
        if (result == GIF_ERROR)
            throw Exception(std::string("GIF error: ") + GifErrorString(error));
        return std::move(output_.data);
    }

  private:
    void Check(int result) {
        if (result != GIF_ERROR) return;
        if (output_.outOfMemory) throw Exception("Out of memory while expanding memory stream");
        throw Exception(std::string("GIF error: ") + GifErrorString(gif_->Error));
    }

    MemoryOutput output_;
    GifFile gif_;
};

// The frame of the pixels that changed: their bounding rectangle, transparent elsewhere. With no
// change, one transparent pixel, so that the frame still takes its time.
Frame ChangedFrame(const std::vector<std::size_t>& changed, const std::vector<GifPixelType>& shown,
                   int width, GifPixelType transparent) {
    Frame frame;
    frame.hasTransparency = true;
    if (changed.empty()) {
        frame.rect = {0, 0, 1, 1};
        frame.pixels.assign(1, transparent);
        return frame;
    }
    PixelRect& r = frame.rect;
    r = {width, static_cast<int>(changed.front() / width), 0, 0};
    for (const std::size_t p : changed) {
        const int x = static_cast<int>(p % width), y = static_cast<int>(p / width);
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x + 1);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y + 1);
    }
    const int frameWidth = r.right - r.left;
    frame.pixels.assign(std::size_t(frameWidth) * (r.bottom - r.top), transparent);
    for (const std::size_t p : changed) {
        const int x = static_cast<int>(p % width), y = static_cast<int>(p / width);
        frame.pixels[std::size_t(y - r.top) * frameWidth + (x - r.left)] = shown[p];
    }
    return frame;
}

// Frames in file order with their delays, compressed as one piece of work.
struct FrameGroup {
    std::vector<Frame> frames;
    std::vector<int> delaysCs;
    std::size_t cost = 0;  // pixels, and a fixed amount a frame for giflib's set-up of each
};

// A giflib encoder of its own with the file's palette, whose header is thrown away: it gives the
// bytes of one group of frames after another, to be joined to the file.
class FrameCompressor {
  public:
    FrameCompressor(int width, int height, const Palette& palette)
        : transparent_(palette.Transparent()) {
        gif_.PutScreen(width, height, palette, false);
        gif_.TakeOutput();
    }
    Bytes Compress(const FrameGroup& group) {
        for (std::size_t i = 0; i < group.frames.size(); ++i)
            gif_.PutFrame(group.frames[i], group.delaysCs[i], transparent_);
        return gif_.TakeOutput();
    }

  private:
    GifWriter gif_;
    GifPixelType transparent_;
};

// Compresses groups of frames on a thread of its own, one group at a time.
class CompressorThread {
  public:
    CompressorThread(int width, int height, const Palette& palette)
        : compressor_(width, height, palette), thread_([this] { Work(); }) {}
    ~CompressorThread() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    bool Busy() const { return busy_; }
    // Starts on the group; only when not Busy().
    void Start(FrameGroup group) {
        {
            const std::lock_guard lock(mutex_);
            group_ = std::move(group);
            done_ = false;
        }
        busy_ = true;
        wake_.notify_all();
    }
    // Waits for the group started last and gives its bytes; rethrows what it failed with.
    Bytes Take() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return done_; });
        busy_ = false;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        return std::move(bytes_);
    }

  private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || group_.has_value(); });
            if (stop_) return;
            FrameGroup group = std::move(*group_);
            group_.reset();
            lock.unlock();
            Bytes bytes;
            std::exception_ptr failure;
            try {
                bytes = compressor_.Compress(group);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            bytes_ = std::move(bytes);
            failure_ = failure;
            done_ = true;
            wake_.notify_all();
        }
    }

    FrameCompressor compressor_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<FrameGroup> group_;
    Bytes bytes_;
    std::exception_ptr failure_;
    bool done_ = false;
    bool stop_ = false;
    bool busy_ = false;  // only the calling thread reads and writes it
    std::thread thread_;
};

// Compresses the frames and joins them to the file in order. LZW takes most of an animation's
// time, and once a frame's pixels are known its compression stands alone; so frames gather into
// groups of some size, and a group goes to a second thread when that one is free while this one
// goes on with the next. The last frame waits until the end, since it alone is held long.
class FrameSequence {
  public:
    // GIF counts delays in hundredths of a second: each frame's is the nearest to the options'
    // frame rate (held to 1 to 50 a second), the last one's their hold, never shorter than a
    // frame.
    FrameSequence(GifWriter& file, int width, int height, const Palette& palette,
                  const AnimationOptions& options)
        : file_(file),
          width_(width),
          height_(height),
          palette_(palette),
          delayCs_(FrameDelayCs(options)),
          lastDelayCs_(std::max(delayCs_, options.HoldLastMs / 10)),
          local_(width, height, palette) {}

    void Add(Frame frame) {
        if (pending_) Put(std::move(*pending_), delayCs_);
        pending_ = std::move(frame);
    }

    void Finish() {
        if (pending_) Put(std::move(*pending_), lastDelayCs_);
        pending_.reset();
        Dispatch();
        if (helper_ && helper_->Busy()) file_.Append(helper_->Take());
    }

  private:
    // What giflib's set-up of a frame costs, in pixels compressed: it clears a 32 KB table.
    static constexpr std::size_t FrameSetUpCost = 4096;
    // A group worth handing over: far more work than the hand-over, and little memory.
    static constexpr std::size_t GroupCost = std::size_t{1} << 20;

    static int FrameDelayCs(const AnimationOptions& options) {
        const int fps = std::clamp(options.FramesPerSecond, MinFramesPerSecond, MaxFramesPerSecond);
        return std::max(2, (100 + fps / 2) / fps);
    }

    void Put(Frame frame, int delayCs) {
        group_.cost += frame.pixels.size() + FrameSetUpCost;
        group_.frames.push_back(std::move(frame));
        group_.delaysCs.push_back(delayCs);
        if (group_.cost >= GroupCost) Dispatch();
    }

    void Dispatch() {
        if (group_.frames.empty()) return;
        FrameGroup group = std::exchange(group_, {});
        if (!(helper_ && helper_->Busy()) && std::thread::hardware_concurrency() > 1) {
            if (!helper_) helper_.emplace(width_, height_, palette_);
            helper_->Start(std::move(group));
            return;
        }
        const Bytes bytes = local_.Compress(group);
        // The helper's group came first.
        if (helper_ && helper_->Busy()) file_.Append(helper_->Take());
        file_.Append(bytes);
    }

    GifWriter& file_;
    int width_, height_;
    const Palette& palette_;
    const int delayCs_, lastDelayCs_;
    FrameCompressor local_;
    std::optional<CompressorThread> helper_;
    FrameGroup group_;
    std::optional<Frame> pending_;
};

}  // namespace

// Everything an encoding holds between its parts. It stays where it is made: the frame sequence
// refers to the palette and to the file.
struct GifAnimationEncoder::State {
    State(const DrawingRecorder& recording, const Raster& finished, const AnimationOptions& options)
        : recording(recording),
          finished(finished),
          width(finished.Width()),
          height(finished.Height()),
          pixelCount(std::size_t(width) * height),
          started(recording.Started() && recording.StartPicture().Width() == width &&
                  recording.StartPicture().Height() == height),
          pointCount(started ? recording.PointCount() : 0),
          frameEvery(options.FrameEvery) {
        // Every colour is numbered before the palette is written: the first picture's as the
        // screen shows them, the points' and the finished picture's.
        const Raster& first = started ? recording.StartPicture() : finished;
        shown.resize(pixelCount);
        for (std::size_t p = 0; p < pixelCount; ++p) shown[p] = palette.IndexOf(first.Bits()[p]);
        if (started)
            for (const DrawingRecorder::ColourRun& run : recording.ColourRuns())
                palette.IndexOf(Raster::WordOf(run.Colour));
        for (std::size_t p = 0; p < pixelCount; ++p) palette.IndexOf(finished.Bits()[p]);
        transparent = palette.Transparent();

        file.PutScreen(width, height, palette, true);
        frames.emplace(file, width, height, palette, options);
        frames->Add(Frame{{0, 0, width, height}, shown, false});
    }

    // The next frame of points: up to where the colour changes, or FrameEvery points.
    void EncodeFrame() {
        const auto& runs = recording.ColourRuns();
        while (run + 1 < runs.size() && runs[run + 1].First <= next) ++run;
        std::size_t end = run + 1 < runs.size() ? runs[run + 1].First : pointCount;
        if (frameEvery > 0) end = std::min(pointCount, next + static_cast<std::size_t>(frameEvery));
        changed.clear();
        for (; next < end; ++next) {
            while (run + 1 < runs.size() && runs[run + 1].First <= next) ++run;
            const std::size_t p = recording.Position(next);
            if (p >= pixelCount) continue;
            const GifPixelType index = palette.IndexOf(Raster::WordOf(runs[run].Colour));
            if (shown[p] == index) continue;
            shown[p] = index;
            changed.push_back(p);
        }
        frames->Add(ChangedFrame(changed, shown, width, transparent));
    }

    Bytes Finish() {
        // Whatever the recording did not hold: points past its limit, or a picture changed
        // since.
        changed.clear();
        for (std::size_t p = 0; p < pixelCount; ++p) {
            const GifPixelType index = palette.IndexOf(finished.Bits()[p]);
            if (shown[p] == index) continue;
            shown[p] = index;
            changed.push_back(p);
        }
        if (!changed.empty()) frames->Add(ChangedFrame(changed, shown, width, transparent));
        frames->Finish();
        return file.Finish();
    }

    const DrawingRecorder& recording;
    const Raster& finished;
    const int width, height;
    const std::size_t pixelCount;
    const bool started;
    const std::size_t pointCount;
    const std::int32_t frameEvery;
    Palette palette;
    std::vector<GifPixelType> shown;
    GifPixelType transparent = 0;
    GifWriter file;
    std::optional<FrameSequence> frames;
    std::vector<std::size_t> changed;
    std::size_t next = 0;  // the first point not yet in a frame
    std::size_t run = 0;   // the colour run that point is in
};

GifAnimationEncoder::GifAnimationEncoder(const DrawingRecorder& recording, const Raster& finished,
                                         const AnimationOptions& options)
    : state_(std::make_unique<State>(recording, finished, options)) {}

GifAnimationEncoder::~GifAnimationEncoder() = default;

void GifAnimationEncoder::Encode(std::size_t points) {
    State& s = *state_;
    const std::size_t left = s.pointCount - s.next;
    const std::size_t until =
        s.next + std::clamp<std::size_t>(points, 1, std::max<std::size_t>(left, 1));
    while (s.next < s.pointCount && s.next < until) s.EncodeFrame();
}

std::size_t GifAnimationEncoder::PointsDone() const { return state_->next; }
std::size_t GifAnimationEncoder::PointCount() const { return state_->pointCount; }

Bytes GifAnimationEncoder::Finish() {
    Encode(state_->pointCount);
    return state_->Finish();
}

Bytes EncodeGifAnimation(const DrawingRecorder& recording, const Raster& finished,
                         const AnimationOptions& options) {
    GifAnimationEncoder encoder(recording, finished, options);
    while (encoder.PointsDone() < encoder.PointCount()) {
        encoder.Encode(1);  // one frame
        if (options.Progress && !options.Progress(encoder.PointsDone(), encoder.PointCount()))
            throw EAbort();
    }
    return encoder.Finish();
}

struct GifPictureAnimation::State {
    State(const Raster& first, std::span<const TColor> colours, const AnimationOptions& options)
        : width(first.Width()), height(first.Height()), pixelCount(std::size_t(width) * height) {
        shown.resize(pixelCount);
        for (std::size_t p = 0; p < pixelCount; ++p) shown[p] = palette.IndexOf(first.Bits()[p]);
        for (const TColor colour : colours) palette.IndexOf(Raster::WordOf(colour));
        transparent = palette.Transparent();
        file.PutScreen(width, height, palette, true);
        frames.emplace(file, width, height, palette, options);
        frames->Add(Frame{{0, 0, width, height}, shown, false});
    }

    void Add(const Raster& picture) {
        if (picture.Width() != width || picture.Height() != height)
            throw Exception("GIF error: a picture of another size");
        changed.clear();
        const std::size_t known = palette.Words().size();
        for (std::size_t p = 0; p < pixelCount; ++p) {
            const GifPixelType index = palette.IndexOf(picture.Bits()[p]);
            if (shown[p] == index) continue;
            shown[p] = index;
            changed.push_back(p);
        }
        // The palette is in the file already: a colour numbered now would be no colour there.
        if (palette.Words().size() != known)
            throw Exception("GIF error: a colour outside the palette");
        frames->Add(ChangedFrame(changed, shown, width, transparent));
    }

    const int width, height;
    const std::size_t pixelCount;
    Palette palette;
    std::vector<GifPixelType> shown;
    GifPixelType transparent = 0;
    GifWriter file;
    std::optional<FrameSequence> frames;
    std::vector<std::size_t> changed;
};

GifPictureAnimation::GifPictureAnimation(const Raster& first, std::span<const TColor> colours,
                                         const AnimationOptions& options)
    : state_(std::make_unique<State>(first, colours, options)) {}

GifPictureAnimation::~GifPictureAnimation() = default;

void GifPictureAnimation::Add(const Raster& picture) { state_->Add(picture); }

Bytes GifPictureAnimation::Finish() {
    State& s = *state_;
    s.frames->Finish();
    return s.file.Finish();
}

void SaveAnimation(const DrawingRecorder& recording, const Raster& finished,
                   const std::string& path, const AnimationOptions& options, WriteFunction write) {
    WriteFileReplacing(path, EncodeGifAnimation(recording, finished, options), write);
}

}  // namespace kelvane
