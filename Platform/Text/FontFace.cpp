/*
 * Loads a font file into a face that can be measured, shaped and drawn. fromFile reads names and
 * metrics through FreeType and builds a HarfBuzz font from the same path; if either step fails
 * there is no face. The Cairo face for drawing is made only when first asked for, with a FreeType
 * face of its own. Opening and closing FreeType faces goes through the shared library's lock.
 */
#include "Platform/Text/FontFace.hpp"

#include "Platform/Text/FontFaceInternals.hpp"
#include "Platform/Text/FreeTypeLibrary.hpp"

#include <cairo-ft.h>
#include <hb-ot.h>

#include <algorithm>

namespace vantiro {

namespace Text {
namespace {

FT_Face openFreeTypeFace(const std::filesystem::path& path, int faceIndex) {
    FreeTypeLibrary& freeType = FreeTypeLibrary::shared();
    const std::lock_guard guard(freeType.lock);
    if (freeType.library == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(freeType.library, path.c_str(), faceIndex, &face) != 0)
        return nullptr;
    return face;
}

// Takes a void pointer so that it can also serve as Cairo's destroy callback, which may run on
// whichever thread drops the last reference.
void closeFreeTypeFace(void* face) {
    FreeTypeLibrary& freeType = FreeTypeLibrary::shared();
    const std::lock_guard guard(freeType.lock);
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Names and metrics come from a FreeType face that is closed again at once; only Cairo keeps one.
bool readNamesAndMetrics(const std::filesystem::path& path, int faceIndex, FontFace::Internals& into) {
    FT_Face face = openFreeTypeFace(path, faceIndex);
    if (face == nullptr)
        return false;
    // Both names point into memory owned by the FreeType face, so they are copied before it
    // closes. A missing name becomes empty.
    const char* postScriptName = FT_Get_Postscript_Name(face);
    into.postScriptName = postScriptName != nullptr ? postScriptName : "";
    into.familyName = face->family_name != nullptr ? face->family_name : "";
    into.unitsPerEm = face->units_per_EM;
    into.ascent = face->ascender;
    // FreeType gives the descender as negative below the baseline; it is stored as a positive
    // distance.
    into.descent = -static_cast<double>(face->descender);
    // Leading is what the line height adds to ascent and descent: height 1300 with 950 and -250
    // leaves 100. A smaller height than their sum counts as no leading.
    into.leading = std::max(0.0, static_cast<double>(face->height) - (face->ascender - face->descender));
    closeFreeTypeFace(face);
    return true;
}

// Returns a font the caller must destroy, or null. HarfBuzz objects are reference counted: the
// face keeps the blob and the font keeps the face, so the local references are dropped as soon as
// they have been passed on.
hb_font_t* makeShaper(const std::filesystem::path& path, int faceIndex) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr)
        return nullptr;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    hb_blob_destroy(blob);
    // hb_face_create does not return null for unusable data but an empty face, so the glyph count
    // is what reveals a bad file or index.
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(font);
    // Once immutable, the font can be read from several threads without a lock.
    hb_font_make_immutable(font);
    return font;
}

// Only the address of this key matters; it identifies the user data attached to the Cairo face.
const cairo_user_data_key_t freeTypeFaceKey{};

} // namespace

// Fetches a glyph's extents from HarfBuzz once and answers from the cache afterwards. The result
// says whether the glyph has extents, and a negative answer is remembered too.
bool GlyphExtentsCache::Held::get(hb_font_t* shaper, hb_codepoint_t glyph, hb_glyph_extents_t& into) {
    // An OpenType face has at most 65,536 glyphs; anything past that is not kept.
    if (glyph > 0xFFFF)
        return hb_font_get_glyph_extents(shaper, glyph, &into) != 0;
    // Pages of 256 entries are allocated on first use, so a text that uses few glyphs fills few
    // pages. Glyph 1000 is slot 232 of page 3.
    const std::size_t page = glyph / 256;
    const std::size_t slot = glyph % 256;
    std::vector<std::unique_ptr<Page>>& pages = cache_.pages_;
    if (pages.size() <= page)
        pages.resize(page + 1);
    if (!pages[page])
        pages[page] = std::make_unique<Page>();
    Entry& entry = (*pages[page])[slot];
    if (!entry.known) {
        entry.present = hb_font_get_glyph_extents(shaper, glyph, &entry.extents) != 0;
        entry.known = true;
    }
    into = entry.extents;
    return entry.present;
}

cairo_font_face_t* FontFace::Internals::cairoFace() const {
    // Threads that arrive together wait for a single attempt. A failed attempt returns normally
    // and so counts as done: later calls do not try again.
    std::call_once(drawingFaceOnce, [&] {
        FT_Face face = openFreeTypeFace(path, faceIndex);
        if (face == nullptr)
            return;
        cairo_font_face_t* created = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Cairo keeps using the FreeType face until its own face is gone; the face closes with it.
        if (cairo_font_face_set_user_data(created, &freeTypeFaceKey, face, closeFreeTypeFace) !=
            CAIRO_STATUS_SUCCESS) {
            // The callback was not attached, so destroying the Cairo face does not close the
            // FreeType face; that is done by hand, after its user is gone.
            cairo_font_face_destroy(created);
            closeFreeTypeFace(face);
            return;
        }
        drawingFace = created;
    });
    return drawingFace;
}

std::shared_ptr<const FontFace> FontFace::fromFile(const std::filesystem::path& path, int faceIndex) {
    auto internals = std::make_unique<Internals>();
    internals->path = path;
    internals->faceIndex = faceIndex;
    if (!readNamesAndMetrics(path, faceIndex, *internals))
        return nullptr;
    internals->shaper = makeShaper(path, faceIndex);
    if (internals->shaper == nullptr)
        return nullptr;
    // Filled before the face is shared and only read afterwards, so hasGlyph can use the table
    // without a lock.
    for (char32_t character = 0; character < internals->latinGlyphs.size(); ++character) {
        hb_codepoint_t glyph = 0;
        internals->latinGlyphs[character] =
            hb_font_get_nominal_glyph(internals->shaper, character, &glyph) != 0;
    }
    // The per-em getters divide by this value, so a zero from FreeType, as for a bitmap-only font,
    // is replaced by HarfBuzz's figure.
    if (!(internals->unitsPerEm > 0))
        internals->unitsPerEm = hb_face_get_upem(hb_font_get_face(internals->shaper));
    return std::shared_ptr<const FontFace>(new FontFace(std::move(internals)));
}

FontFace::FontFace(std::unique_ptr<Internals> internals) : internals_(std::move(internals)) {}

FontFace::~FontFace() {
    hb_font_destroy(internals_->shaper);
    // Null when nothing was drawn or the attempt failed. This drops only the face's own reference;
    // Cairo may hold others, and the FreeType face closes with the last.
    if (internals_->drawingFace != nullptr)
        cairo_font_face_destroy(internals_->drawingFace);
}

const std::string& FontFace::postScriptName() const {
    return internals_->postScriptName;
}
const std::string& FontFace::familyName() const {
    return internals_->familyName;
}
const std::filesystem::path& FontFace::path() const {
    return internals_->path;
}
int FontFace::faceIndex() const {
    return internals_->faceIndex;
}
double FontFace::ascentPerEm() const {
    return internals_->ascent / internals_->unitsPerEm;
}
double FontFace::descentPerEm() const {
    return internals_->descent / internals_->unitsPerEm;
}
double FontFace::leadingPerEm() const {
    return internals_->leading / internals_->unitsPerEm;
}

// Characters past the table are looked up in HarfBuzz on every call.
bool FontFace::hasGlyph(char32_t character) const {
    if (character < internals_->latinGlyphs.size())
        return internals_->latinGlyphs[character];
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(internals_->shaper, character, &glyph) != 0;
}

} // namespace Text

} // namespace vantiro
