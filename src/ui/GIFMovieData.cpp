#include "ui/GIFMovieData.h"

#include <gif_lib.h>

#include <algorithm>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace {

constexpr int kGraphicsControl = GRAPHICS_EXT_FUNC_CODE;  // 0xF9
constexpr int kShortestDelayMs = 50;

int readFromFileData(GifFileType* gif, GifByteType* dst, int n) {
    if (n <= 0) return 0;
    return static_cast<int>(static_cast<FileData*>(gif->UserData)->ReadData(dst, static_cast<size_t>(n)));
}

}  // namespace

GIFMovieData::~GIFMovieData() { close(); }

void GIFMovieData::close() {
    if (!gif_) return;
    int ignored = 0;
    DGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
}

bool GIFMovieData::fail(const std::string& reason) {
    error_ = reason;
    close();
    return false;
}

bool GIFMovieData::failGif(const char* call) {
    const char* text = GifErrorString(gif_ ? gif_->Error : 0);
    return fail(std::string(call) + ": " + (text ? text : "unknown error"));
}

bool GIFMovieData::init(const std::string& fullPath) {
    auto* files = engine::FileUtils::getInstance();
    const long size = files->getFileSize(fullPath);
    if (size < 0) return fail("cannot be read");
    if (static_cast<unsigned long>(size) > limits_.fileBytes) return fail("file of " + std::to_string(size) + " bytes");
    engine::FileUtils::Data data = files->getDataFromFile(fullPath);
    if (data.empty()) return fail("cannot be read");
    return initWithData(data.data(), data.size());
}

bool GIFMovieData::initWithData(const unsigned char* data, size_t size) {
    close();
    error_.clear();
    frameCount_ = 0;
    if (size > limits_.fileBytes) return fail("file of " + std::to_string(size) + " bytes");
    fileData = FileData(data, size);
    int code = 0;
    gif_ = DGifOpen(&fileData, readFromFileData, &code);
    if (!gif_) {
        const char* text = GifErrorString(code);
        return fail(std::string("DGifOpen: ") + (text ? text : "unknown error"));
    }
    const int width = gif_->SWidth;
    const int height = gif_->SHeight;
    if (width <= 0 || height <= 0 || width > limits_.side || height > limits_.side) {
        return fail("screen of " + std::to_string(width) + " x " + std::to_string(height));
    }
    info_.width = width;
    info_.height = height;
    return true;
}

GifFrame GIFMovieData::nextFrame() {
    bool firstControlSeen = false;
    while (gif_) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif_, &type) == GIF_ERROR) {
            failGif("DGifGetRecordType");
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            readExtension(firstControlSeen);
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            GifFrame frame;
            if (readImage(frame)) return frame;
        } else if (type == TERMINATE_RECORD_TYPE) {
            close();
            if (frameCount_ == 0) fail("no frame");
        } else {
            fail("unknown record");
        }
    }
    return GifFrame();
}

// The blocks of one extension: only the first sub-block of a graphics control extension counts.
// Its delay comes from the first such block of the frame; transparency and disposal from the last
// one of exactly 4 bytes.
void GIFMovieData::readExtension(bool& firstControlSeen) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) {
        failGif("DGifGetExtension");
        return;
    }
    if (block && code == kGraphicsControl) {
        const int length = block[0];
        const GifByteType* bytes = block + 1;
        if (!firstControlSeen) {
            firstControlSeen = true;
            control_.delayMs = length >= 4 ? (bytes[1] | bytes[2] << 8) * 10 : 0;
        }
        if (length == 4) {
            control_.transparent = (bytes[0] & 0x01) != 0;
            control_.disposal = (bytes[0] >> 2) & 0x07;
            control_.transparentIndex = bytes[3];
        }
    }
    while (block) {
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) {
            failGif("DGifGetExtensionNext");
            return;
        }
    }
}

bool GIFMovieData::readImage(GifFrame& frame) {
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return failGif("DGifGetImageDesc");
    // giflib keeps a record of every frame's header; nothing here reads it, so it does not grow.
    GifFreeSavedImages(gif_);
    gif_->SavedImages = nullptr;
    gif_->ImageCount = 0;

    const GifImageDesc& desc = gif_->Image;
    const Rect rect{desc.Left, desc.Top, desc.Width, desc.Height};
    if (rect.width <= 0 || rect.height <= 0 || rect.width > limits_.side || rect.height > limits_.side) {
        return fail("frame " + std::to_string(frameCount_) + " of " + std::to_string(rect.width) + " x " +
                    std::to_string(rect.height));
    }
    const uint64_t pictureBytes = uint64_t(frameCount_ + 1) * uint64_t(info_.width) * uint64_t(info_.height) * 4;
    if (pictureBytes > limits_.framePictureBytes) return fail(std::to_string(frameCount_ + 1) + " frames too large");

    prepareFrame(rect);
    if (!gif_) return false;
    if (!drawLines(rect)) return false;

    frame.bitmap = &bitmap_;
    frame.delayMs = std::max(control_.delayMs, kShortestDelayMs);
    frame.frameIndex = frameCount_;
    previousRect_ = rect;
    previousDisposal_ = control_.disposal;
    control_ = Control();
    ++frameCount_;
    return true;
}

// What happens to the picture before a frame is drawn: the first frame starts from the painting
// colour; a later one first disposes of the frame before it (restore to the painting colour, or to
// the picture kept before it was drawn), unless it is opaque and covers it, and keeps the picture
// as it is when it will itself be restored.
void GIFMovieData::prepareFrame(const Rect& rect) {
    if (frameCount_ == 0) {
        if (!bitmap_.allocate(info_.width, info_.height) || !backup.allocate(info_.width, info_.height)) {
            fail("no memory for a screen of " + std::to_string(info_.width) + " x " + std::to_string(info_.height));
            return;
        }
        const ColorMapObject* global = gif_->SColorMap;
        if (!control_.transparent && global && gif_->SBackGroundColor < global->ColorCount) {
            const GifColorType& c = global->Colors[gif_->SBackGroundColor];
            paintColour = Bitmap::rgba(c.Red, c.Green, c.Blue, 255);
        }
        bitmap_.fill(paintColour);
        backup.fill(paintColour);
        return;
    }
    const bool restores = previousDisposal_ == 2 || previousDisposal_ == 3;
    if (restores && !(!control_.transparent && rect.covers(previousRect_))) {
        if (previousDisposal_ == 2) {
            bitmap_.fillRect(previousRect_.left, previousRect_.top, previousRect_.width, previousRect_.height,
                             paintColour);
        } else {
            bitmap_.swap(backup);
        }
    }
    if (control_.disposal == 3) backup.copyPixelsFrom(bitmap_);
}

// Reads every line of the frame (in interlaced order when the frame says so) and draws the part
// that lies on the screen. A frame without a usable colour table is read but not drawn; an index
// that the table does not have, or the transparent one, leaves its pixel.
bool GIFMovieData::drawLines(const Rect& rect) {
    const ColorMapObject* map = gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
    const bool usable = map && map->ColorCount > 0 && map->BitsPerPixel >= 1 && map->BitsPerPixel <= 8 &&
                        map->ColorCount == (1 << map->BitsPerPixel);
    // Drawn colours are opaque, so 0 marks an index that leaves its pixel.
    uint32_t palette[256] = {};
    if (usable) {
        for (int i = 0; i < map->ColorCount; ++i) {
            const GifColorType& c = map->Colors[i];
            palette[i] = Bitmap::rgba(c.Red, c.Green, c.Blue, 255);
        }
        if (control_.transparent && control_.transparentIndex >= 0) palette[control_.transparentIndex] = 0;
    }
    const int rows = usable ? std::min(rect.height, info_.height - rect.top) : 0;
    const int columns = std::min(rect.width, info_.width - rect.left);

    line_.resize(static_cast<size_t>(rect.width));
    auto readRow = [&](int y) {
        if (DGifGetLine(gif_, line_.data(), rect.width) == GIF_ERROR) return failGif("DGifGetLine");
        if (y < rows && columns > 0) {
            uint32_t* dst = bitmap_.pixelAt(rect.left, rect.top + y);
            for (int x = 0; x < columns; ++x) {
                const uint32_t colour = palette[line_[static_cast<size_t>(x)]];
                if (colour) dst[x] = colour;
            }
        }
        return true;
    };
    if (gif_->Image.Interlace) {
        static constexpr int kOffsets[] = {0, 4, 2, 1};
        static constexpr int kJumps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kOffsets[pass]; y < rect.height; y += kJumps[pass]) {
                if (!readRow(y)) return false;
            }
        }
    } else {
        for (int y = 0; y < rect.height; ++y) {
            if (!readRow(y)) return false;
        }
    }
    return true;
}
