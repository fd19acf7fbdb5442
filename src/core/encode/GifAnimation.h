#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "draw/Colour.h"
#include "draw/DrawingRecorder.h"
#include "draw/Raster.h"
#include "encode/PictureEncoders.h"
#include "encode/SafeFileWriter.h"

namespace kelvane {

struct AnimationOptions {
    // Points a frame; 0 makes a frame of each colour block, ending where the colour changes.
    std::int32_t FrameEvery = 0;
    std::int32_t FramesPerSecond = 10;  // 1 to 50: GIF counts delays in hundredths of a second
    std::int32_t HoldLastMs = 3000;     // how long the finished picture stays before the loop
    // Told, after each frame, how many of the recorded points are encoded; returning false gives
    // up: the encoding then throws EAbort and nothing is written. Called on the encoding thread.
    std::function<bool(std::size_t done, std::size_t total)> Progress = nullptr;
};

inline constexpr std::int32_t MinFramesPerSecond = 1;
inline constexpr std::int32_t MaxFramesPerSecond = 50;

// A looping animated GIF of the recorded drawing, through giflib: one global palette of the
// pictures' colours plus one transparent entry; the first frame is the picture the points start
// from, each further frame holds only the rectangle its points changed, every other pixel in it
// transparent. The last frame is always the finished picture: a recording that kept fewer points
// than were drawn (or none) ends with a frame of whatever still differs. Throws "GIF error: ..."
// when giflib fails and when the pictures hold more than 255 colours, EAbort when Progress says
// to give up.
Bytes EncodeGifAnimation(const DrawingRecorder& recording, const Raster& finished,
                         const AnimationOptions& options);

// The same animation encoded a part at a time, for a caller that must go on answering between
// the parts (the web page, which has one thread for everything): the bytes are those of
// EncodeGifAnimation, however the work is cut. The options' Progress is not called; the caller
// asks PointsDone instead. The recording and the picture must stay as they are, and alive, until
// Finish; dropping the encoder before then gives up.
class GifAnimationEncoder {
  public:
    GifAnimationEncoder(const DrawingRecorder& recording, const Raster& finished,
                        const AnimationOptions& options);
    ~GifAnimationEncoder();
    GifAnimationEncoder(const GifAnimationEncoder&) = delete;
    GifAnimationEncoder& operator=(const GifAnimationEncoder&) = delete;

    // Encodes whole frames until at least `points` more of the recorded points are in the file
    // (one frame at the least), or all of them.
    void Encode(std::size_t points);
    std::size_t PointsDone() const;
    std::size_t PointCount() const;  // the recorded points the animation plays
    // Encodes what is left and gives the whole file; once only.
    Bytes Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// An animation of whole pictures, a frame each, for a drawing that is not a sequence of points
// (a picture redrawn at a new scale): each frame holds only the rectangle that changed since
// the last, every other pixel in it transparent; the last picture is held HoldLastMs. The
// palette is written first: the first picture's colours and `colours`, every colour a later
// picture may hold. Throws "GIF error: ..." for a colour outside them or more than 255 colours.
// FrameEvery and Progress are not read.
class GifPictureAnimation {
  public:
    GifPictureAnimation(const Raster& first, std::span<const TColor> colours,
                        const AnimationOptions& options);
    ~GifPictureAnimation();
    GifPictureAnimation(const GifPictureAnimation&) = delete;
    GifPictureAnimation& operator=(const GifPictureAnimation&) = delete;

    // The next frame: what differs in `picture`, of the first one's size, from the last.
    void Add(const Raster& picture);
    // The whole file; once only.
    Bytes Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Encodes the animation and writes it to path as every picture is written: whole, or not at all.
void SaveAnimation(const DrawingRecorder& recording, const Raster& finished,
                   const std::string& path, const AnimationOptions& options,
                   WriteFunction write = nullptr);

}  // namespace kelvane
