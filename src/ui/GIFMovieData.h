#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/FileData.h"
#include "ui/GifFrame.h"
#include "ui/Movie.h"

struct GifFileType;

// Decodes a GIF held in memory one frame at a time with giflib's record calls, composing each
// frame onto the picture of the frames before it (disposal methods, transparency, background).
//
// GIFs come from downloaded packages, so every size is checked before anything of that size is
// allocated: the file, the logical screen, each frame's rectangle and the pictures of all frames
// together (see the limits below). Only one frame's line is held at a time; frames come in file
// order, each composed once onto the one before.
class GIFMovieData : public Movie {
public:
    static constexpr size_t kMaxFileBytes = size_t(32) << 20;
    static constexpr int kMaxSide = 4096;
    // Frames x screen pixels x 4: the textures all frames of one file become.
    static constexpr uint64_t kMaxFramePictureBytes = uint64_t(256) << 20;

    // The limits a file is held to; tests use smaller ones.
    struct Limits {
        size_t fileBytes;
        int side;
        uint64_t framePictureBytes;
    };
    static constexpr Limits kLimits{kMaxFileBytes, kMaxSide, kMaxFramePictureBytes};

    GIFMovieData() : limits_(kLimits) {}
    explicit GIFMovieData(const Limits& limits) : limits_(limits) {}
    ~GIFMovieData() override;

    // Reads the whole file through the engine's file utilities, then as initWithData.
    bool init(const std::string& fullPath);
    // Copies the bytes and opens them: false when the data is too large, is not a GIF giflib can
    // open, or has a screen of 0 or over the side limit. error() then says why.
    bool initWithData(const unsigned char* data, size_t size);

    // Reads on to the next frame and composes it. Index -1 at the end of the file and on an error;
    // error() is empty at a clean end. After the end or an error the file is closed.
    GifFrame nextFrame();
    // The frames composed so far.
    int frameCount() const { return frameCount_; }
    const std::string& error() const { return error_; }
    bool isOpen() const { return gif_ != nullptr; }
    void close();

private:
    // The graphics control values of the frame being read.
    struct Control {
        int delayMs = 0;       // from the first 0xF9 block of 4 bytes or more
        bool transparent = false;
        int disposal = 0;
        int transparentIndex = -1;
    };
    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool covers(const Rect& other) const {
            return left <= other.left && other.left + other.width <= left + width && top <= other.top &&
                   other.top + other.height <= top + height;
        }
    };

    bool fail(const std::string& reason);
    bool failGif(const char* call);
    void readExtension(bool& firstControlSeen);
    bool readImage(GifFrame& frame);
    void prepareFrame(const Rect& rect);
    bool drawLines(const Rect& rect);

    Limits limits_;
    FileData fileData;
    GifFileType* gif_ = nullptr;
    Bitmap backup;
    uint32_t paintColour = Bitmap::kTransparentBlack;
    Control control_;
    Rect previousRect_;
    int previousDisposal_ = 0;
    int frameCount_ = 0;
    std::vector<unsigned char> line_;
    std::string error_;
};
