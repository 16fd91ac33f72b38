#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/renderer/Bitmap.h"

namespace engine {

// Font faces through FreeType and the glyphs drawn from them, for the renderer's text.
//
// A label's code point is looked up in the label's own font file when FreeType opens it, then in
// each of the fallback fonts in order; one in no face has none (the renderer draws the missing-glyph
// box). Glyphs are unhinted outlines rendered at the drawn size and cached; the cache is bounded and
// emptied whole when it grows past its bound. A font file that does not open is logged once.
// Owned by the director; main thread only.
class FontCache {
public:
    // DejaVu Sans, then WenQuanYi Micro Hei for Chinese, where their Debian packages put them.
    static const std::vector<std::string>& defaultFonts();
    static constexpr size_t kMaxGlyphBytes = size_t(8) << 20;
    static constexpr size_t kMaxGlyphs = 8192;
    static constexpr size_t kMaxMappings = 65536;
    // Glyphs are rasterised at most this many pixels to the em; larger text is scaled up from it.
    static constexpr float kMaxRasterSize = 512.0f;

    struct Glyph {
        float advance = 0.0f;  // pixels at the size it was made for
        int left = 0;          // bitmap's left edge from the pen, pixels
        int top = 0;           // bitmap's top edge above the baseline, pixels
        bool rendered = false;
        Bitmap coverage;       // ALPHA; empty for blank glyphs and before rendering
    };
    struct Mapped {
        int face = -1;  // -1: no face has the code point
        unsigned index = 0;
    };

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The faces every label falls back on, after its own font.
    void setFallbackFonts(const std::vector<std::string>& files);
    const std::vector<std::string>& getFallbackFonts() const { return fallbackNames_; }

    // The face of a font file, found through the file utilities; -1 when there is none or FreeType
    // does not open it. An empty name is no font.
    int openFace(const std::string& file);
    // The first face of ownFace (-1 for none), then the fallbacks, that has the code point.
    Mapped map(int ownFace, char32_t codePoint);
    // The glyph at a size in 1/64 pixels, rendered when withBitmap. Null for a face that is not open.
    // The pointer holds until the next call.
    const Glyph* glyph(const Mapped& mapped, int size26_6, bool withBitmap);
    // Height above the baseline as a fraction of the em box, from the first face of the chain
    // (ascender / (ascender - descender)); 0.8 without a face.
    float ascent(int ownFace);

    size_t cachedGlyphs() const { return glyphs_.size(); }
    size_t cachedBytes() const { return glyphBytes_; }
    // Back to the default fonts, no faces and no glyphs.
    void reset();

private:
    struct Library;
    struct Face;

    int openPath(const std::string& path, bool logFailure);
    void openFallbacks();
    Face* face(int id) const;

    std::unique_ptr<Library> library_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, int> faceByName_;  // -1 for names that did not open
    std::vector<std::string> fallbackNames_;
    std::vector<int> fallbacks_;
    bool fallbacksOpen_ = false;
    std::unordered_map<uint64_t, Mapped> mappings_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    size_t glyphBytes_ = 0;
};

}  // namespace engine
