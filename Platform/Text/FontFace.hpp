// One face of a font file, loaded once and shared by every font, line and thread that uses it. It knows
// its names, its metrics per em and which characters it has; shaping and drawing reach its glyphs
// through the text layer's own functions. Every member may be used from any thread at the same time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vantiro {

namespace Text {

class FontFace {
public:
    // The face at `faceIndex` of a font file (0 for a file with one face); nothing when the file cannot
    // be read or holds no usable face.
    static std::shared_ptr<const FontFace> fromFile(const std::filesystem::path& path, int faceIndex = 0);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    const std::string& postScriptName() const;
    const std::string& familyName() const;
    const std::filesystem::path& path() const;
    int faceIndex() const;

    // Typographic metrics as fractions of the em: ascent above and descent below the baseline (both
    // positive for an ordinary face) and the extra line gap.
    double ascentPerEm() const;
    double descentPerEm() const;
    double leadingPerEm() const;

    // Whether the face maps the character to a glyph of its own.
    bool hasGlyph(char32_t character) const;

    struct Internals;
    const Internals& internals() const { return *internals_; }

private:
    explicit FontFace(std::unique_ptr<Internals> internals);

    std::unique_ptr<Internals> internals_;
};

} // namespace Text

} // namespace vantiro
