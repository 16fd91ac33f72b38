/*
 * Finds which font face has a character and keeps its measured or rendered glyph, using FreeType.
 * openFace gives a face id, map tries that face and then the fallbacks for a code point, and glyph
 * turns the result into an advance and, on request, a coverage bitmap. Ids are indexes into faces_
 * and form part of the mapping and glyph keys, so faces are dropped only together with both
 * caches. Failed lookups are remembered too, which avoids repeated work and repeated log lines.
 */
#include "engine/renderer/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// If FreeType does not start, the handle stays null; openPath then opens nothing and every lookup
// ends without a face.
struct FontCache::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            log("FontCache: FreeType does not start; text draws as missing-glyph boxes");
            handle = nullptr;
        }
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

struct FontCache::Face {
    FT_Face handle = nullptr;
    // Lets glyph skip FT_Set_Char_Size while consecutive requests use the same size.
    int size26_6 = 0;  // the size set on the face
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

const std::vector<std::string>& FontCache::defaultFonts() {
    static const std::vector<std::string> fonts = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                   "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    return fonts;
}

FontCache::FontCache() : library_(std::make_unique<Library>()), fallbackNames_(defaultFonts()) {}

FontCache::~FontCache() {
    // Faces go before the library that made them.
    faces_.clear();
    // FT_Done_FreeType also destroys faces that are still open, so closing one afterwards would
    // free it twice.
    library_.reset();
}

// Face ids handed out earlier are void after this, since numbering starts again from 0. The
// library itself stays open.
void FontCache::reset() {
    mappings_.clear();
    glyphs_.clear();
    glyphBytes_ = 0;
    faces_.clear();
    faceByName_.clear();
    fallbacks_.clear();
    fallbacksOpen_ = false;
    fallbackNames_ = defaultFonts();
}

void FontCache::setFallbackFonts(const std::vector<std::string>& files) {
    fallbackNames_ = files;
    fallbacks_.clear();
    fallbacksOpen_ = false;
    // Mappings depend on the fallback order and must go. Glyphs are keyed by face and index, so
    // they remain valid, as do the open faces.
    mappings_.clear();
}

FontCache::Face* FontCache::face(int id) const {
    return id >= 0 && size_t(id) < faces_.size() ? faces_[size_t(id)].get() : nullptr;
}

int FontCache::openPath(const std::string& path, bool logFailure) {
    auto known = faceByName_.find(path);
    if (known != faceByName_.end()) return known->second;
    int id = -1;
    if (library_->handle) {
        auto entry = std::make_unique<Face>();
        // Index 0 takes the first face of the file, which matters for collections such as .ttc.
        if (FT_New_Face(library_->handle, path.c_str(), 0, &entry->handle) == 0) {
            id = int(faces_.size());
            faces_.push_back(std::move(entry));
        } else {
            entry->handle = nullptr;
        }
    }
    if (id < 0 && logFailure) log("FontCache: cannot open font \"%s\"", path.c_str());
    // A failure is stored as -1, so the file is neither tried nor logged again until reset.
    faceByName_.emplace(path, id);
    return id;
}

int FontCache::openFace(const std::string& file) {
    if (file.empty()) return -1;
    auto known = faceByName_.find(file);
    if (known != faceByName_.end()) return known->second;
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->isAbsolutePath(file) ? file : files->fullPathForFilename(file);
    int id = -1;
    if (!full.empty()) {
        id = openPath(full, true);
    } else if (file.find_first_of("./") != std::string::npos) {
        // A system font name ("Arial") is no file here and quietly has no face; a file name is missing.
        log("FontCache: cannot find font \"%s\"", file.c_str());
    }
    // The result is stored under the given name as well as the resolved path, so two names for one
    // file share a face.
    faceByName_.emplace(file, id);
    return id;
}

void FontCache::openFallbacks() {
    if (fallbacksOpen_) return;
    fallbacksOpen_ = true;
    fallbacks_.clear();
    for (const std::string& name : fallbackNames_) {
        int id = openFace(name);
        // Fonts that do not open are left out, and the rest keep their order of preference.
        if (id >= 0) fallbacks_.push_back(id);
    }
}

FontCache::Mapped FontCache::map(int ownFace, char32_t codePoint) {
    openFallbacks();
    // Adding 1 turns "no own face" (-1) into 0, so the upper half of the key is never negative.
    // Face 2 with code point 65 gives 3 in the upper half and 65 in the lower.
    uint64_t key = (uint64_t(uint32_t(ownFace + 1)) << 32) | uint64_t(codePoint);
    auto it = mappings_.find(key);
    if (it != mappings_.end()) return it->second;
    Mapped found;
    auto tryFace = [&](int id) {
        Face* f = face(id);
        if (!f || found.face >= 0) return;
        FT_UInt index = FT_Get_Char_Index(f->handle, FT_ULong(codePoint));
        // FreeType returns index 0 when the face lacks the character. The first face that has it
        // wins, as later calls return early.
        if (index != 0) found = Mapped{id, index};
    };
    tryFace(ownFace);
    for (int id : fallbacks_) tryFace(id);
    if (mappings_.size() >= kMaxMappings) mappings_.clear();
    mappings_.emplace(key, found);
    return found;
}

float FontCache::ascent(int ownFace) {
    openFallbacks();
    Face* f = face(ownFace);
    if (!f && !fallbacks_.empty()) f = face(fallbacks_.front());
    if (!f) return 0.8f;
    float asc = float(f->handle->ascender);
    float desc = float(f->handle->descender);
    if (!(asc > 0.0f) || !(asc - desc > 0.0f)) return 0.8f;
    // The descender is normally negative, so the difference is the full height: 900 and -300 give
    // 900 / 1200 = 0.75.
    return asc / (asc - desc);
}

const FontCache::Glyph* FontCache::glyph(const Mapped& mapped, int size26_6, bool withBitmap) {
    Face* f = face(mapped.face);
    if (!f || size26_6 <= 0) return nullptr;
    // Sizes stay below 2^20 (kMaxRasterSize x 64) and TrueType glyph indexes below 2^28.
    uint64_t key = (uint64_t(uint32_t(mapped.face)) << 48) | (uint64_t(mapped.index & 0x0FFFFFFFu) << 20) |
                   uint64_t(uint32_t(size26_6) & 0xFFFFFu);
    auto it = glyphs_.find(key);
    // An entry that was only measured answers requests for the advance; when a bitmap is wanted,
    // it falls through and is completed in place.
    if (it != glyphs_.end() && (it->second.rendered || !withBitmap)) return &it->second;
    // The cache is emptied only before a new entry is added, which invalidates the glyph pointers
    // returned earlier.
    if (it == glyphs_.end() && (glyphs_.size() >= kMaxGlyphs || glyphBytes_ >= kMaxGlyphBytes)) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    if (f->size26_6 != size26_6) {
        // At 72 dots per inch a point is one pixel, so the size in 1/64 points is also the em size
        // in 1/64 pixels.
        if (FT_Set_Char_Size(f->handle, 0, FT_F26Dot6(size26_6), 72, 72) != 0) return nullptr;
        f->size26_6 = size26_6;
    }
    Glyph& g = glyphs_[key];
    if (FT_Load_Glyph(f->handle, mapped.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        g.rendered = true;  // nothing to draw, nothing to try again
        return &g;
    }
    FT_GlyphSlot slot = f->handle->glyph;
    // FreeType gives the unhinted advance in 16.16 fixed point, hence the division by 65536.
    g.advance = float(slot->linearHoriAdvance) / 65536.0f;
    if (!withBitmap) return &g;
    // Set before rendering, so a glyph that fails or is blank, such as a space, keeps its advance
    // and is not rendered again.
    g.rendered = true;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return &g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return &g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.coverage = Bitmap(int(bm.width), int(bm.rows), Bitmap::Format::ALPHA);
    for (unsigned y = 0; y < bm.rows; ++y) {
        // The pitch is the distance in bytes between rows and may differ from the width, so rows
        // are copied one at a time.
        const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
        std::memcpy(g.coverage.row(int(y)), src, bm.width);
    }
    // Counted once per glyph, because a rendered entry returns early on later calls.
    glyphBytes_ += g.coverage.byteSize();
    return &g;
}

}  // namespace engine
