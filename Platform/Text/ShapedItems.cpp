#include "Platform/Text/ShapedItems.hpp"

#include "Platform/Text/FontFaceInternals.hpp"
#include "Platform/Text/TextBoundaries.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace vantiro {

namespace Text {
namespace {

struct DirectionRun {
    std::size_t start = 0;
    std::size_t length = 0;
    bool rightToLeft = false;
};

// Bidirectional runs in visual order, into `runs`. Text without any right-to-left character is one run.
void directionRuns(std::u16string_view text, std::vector<DirectionRun>& runs) {
    runs.clear();
    const bool maybeRightToLeft = std::ranges::any_of(text, [](char16_t unit) { return unit >= 0x0590; });
    if (!maybeRightToLeft) {
        runs.push_back(DirectionRun{0, text.size(), false});
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status);
    ubidi_setPara(bidi, text.data(), static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr, &status);
    const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        int32_t start = 0;
        int32_t length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &start, &length);
        runs.push_back(DirectionRun{static_cast<std::size_t>(start), static_cast<std::size_t>(length),
                                    direction == UBIDI_RTL});
    }
    ubidi_close(bidi);
    if (U_FAILURE(status) || runs.empty()) {
        runs.clear();
        runs.push_back(DirectionRun{0, text.size(), false});
    }
}

// Characters that do not decide which face draws a cluster: format controls, variation selectors,
// joiners and other invisible characters, and line and paragraph separators.
bool decidesFace(char32_t character) {
    if (character >= 0x20 && character < 0x7F)
        return true;
    if (u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return false;
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    return type != U_CONTROL_CHAR && type != U_LINE_SEPARATOR && type != U_PARAGRAPH_SEPARATOR;
}

// The script of a character; ASCII from a table the same function filled once, as most text is ASCII.
hb_script_t scriptOf(char32_t character) {
    static const std::array<hb_script_t, 128> ascii = [] {
        std::array<hb_script_t, 128> table{};
        for (std::size_t c = 0; c < table.size(); ++c)
            table[c] = hb_unicode_script(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(c));
        return table;
    }();
    if (character < ascii.size())
        return ascii[character];
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

struct Cluster {
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<std::size_t> face; // index into the face chain; none for a cluster that does not decide
    hb_script_t script = HB_SCRIPT_COMMON;
};

bool isNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// The first face of the chain that has every deciding character of the cluster, else the first that
// has its first deciding character, else the font's own face. (The longest clusters, such as family
// emoji, have a handful of deciding characters; past the first eight they are not checked.)
std::optional<std::size_t> chooseFace(std::u16string_view cluster, const std::vector<const FontFace*>& chain,
                                      hb_script_t& script) {
    std::array<char32_t, 8> deciding{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < cluster.size() && count < deciding.size();) {
        UChar32 character = 0;
        U16_NEXT(cluster.data(), i, cluster.size(), character);
        if (decidesFace(static_cast<char32_t>(character)))
            deciding[count++] = static_cast<char32_t>(character);
    }
    if (count == 0)
        return std::nullopt;
    const std::span<const char32_t> characters(deciding.data(), count);
    script = scriptOf(characters.front());
    for (std::size_t face = 0; face < chain.size(); ++face)
        if (std::ranges::all_of(characters, [&](char32_t c) { return chain[face]->hasGlyph(c); }))
            return face;
    for (std::size_t face = 0; face < chain.size(); ++face)
        if (chain[face]->hasGlyph(characters.front()))
            return face;
    return 0;
}

// Clusters of one direction run, each with its face and script; neutral ones take their neighbours'.
void clustersOf(std::u16string_view text, const DirectionRun& run, const std::vector<std::size_t>& boundaries,
                const std::vector<const FontFace*>& chain, std::vector<Cluster>& clusters) {
    clusters.clear();
    clusters.reserve(run.length);
    const std::size_t runEnd = run.start + run.length;
    auto next = std::ranges::upper_bound(boundaries, run.start);
    for (std::size_t start = run.start; start < runEnd;) {
        const std::size_t end = next == boundaries.end() ? runEnd : std::min(*next, runEnd);
        // Filled in place: a cluster built apart and copied in costs more than choosing its face.
        Cluster& cluster = clusters.emplace_back();
        cluster.start = start;
        cluster.end = end;
        cluster.face = chooseFace(text.substr(start, end - start), chain, cluster.script);
        start = end;
        if (next != boundaries.end())
            ++next;
    }
    std::optional<std::size_t> face;
    hb_script_t script = HB_SCRIPT_COMMON;
    for (Cluster& cluster : clusters) {
        if (cluster.face)
            face = cluster.face;
        else
            cluster.face = face;
        if (!isNeutralScript(cluster.script))
            script = cluster.script;
        else
            cluster.script = script;
    }
    // Leading neutral clusters take what follows them.
    face.reset();
    script = HB_SCRIPT_COMMON;
    for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
        if (cluster->face)
            face = cluster->face;
        else
            cluster->face = face.value_or(0);
        if (!isNeutralScript(cluster->script))
            script = cluster->script;
        else
            cluster->script = script;
    }
}

// What shaping a line needs besides its result, kept per thread from line to line: a HarfBuzz buffer
// (making one and growing it costs more than shaping a short line; each item clears it, which resets
// everything shaping sets) and the working lists, which keep their room.
struct ShapingScratch {
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<const FontFace*> chain;
    std::vector<std::size_t> boundaries;
    std::vector<DirectionRun> runs;
    std::vector<Cluster> clusters;
    std::vector<hb_script_t> scripts;

    ShapingScratch() = default;
    ShapingScratch(const ShapingScratch&) = delete;
    ShapingScratch& operator=(const ShapingScratch&) = delete;
    ~ShapingScratch() { hb_buffer_destroy(buffer); }
};

ShapingScratch& shapingScratch() {
    // The first buffer that guesses its properties makes HarfBuzz look up the default language, through
    // setlocale, which is unsafe while other threads do the same: looked up once, before any thread shapes.
    [[maybe_unused]] static const hb_language_t defaultLanguage = hb_language_get_default();
    thread_local ShapingScratch scratch;
    return scratch;
}

void shapeInto(ShapedItem& item, std::u16string_view text, hb_script_t script, hb_buffer_t* buffer) {
    const FontFace::Internals& face = item.face->internals();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(item.start),
                        static_cast<int>(item.length));
    hb_buffer_set_direction(buffer, item.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, isNeutralScript(script) ? HB_SCRIPT_LATIN : script);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shaper, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const double scale = item.size / face.unitsPerEm;
    double pen = 0;
    item.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const double advance = positions[i].x_advance * scale;
        item.glyphs.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster,
                                          pen + positions[i].x_offset * scale, positions[i].y_offset * scale,
                                          advance});
        pen += advance;
    }
    item.advance = pen;
}

} // namespace

std::size_t shapeItemsInto(std::u16string_view text, const Font& font, std::vector<ShapedItem>& items) {
    std::size_t used = 0;
    if (text.empty())
        return used;
    // The next item, reusing a left-over one (and its glyph list's room) before making another.
    const auto nextItem = [&items, &used]() -> ShapedItem& {
        if (used < items.size()) {
            ShapedItem& item = items[used++];
            std::vector<ShapedGlyph> glyphs = std::move(item.glyphs);
            glyphs.clear();
            item = ShapedItem{};
            item.glyphs = std::move(glyphs);
            return item;
        }
        ++used;
        return items.emplace_back();
    };
    ShapingScratch& scratch = shapingScratch();
    std::vector<const FontFace*>& chain = scratch.chain;
    chain.clear();
    chain.push_back(&font.face());
    for (const auto& face : font.cascade())
        chain.push_back(face.get());
    auto faceAt = [&](std::size_t index) -> const std::shared_ptr<const FontFace>& {
        return index == 0 ? font.sharedFace() : font.cascade()[index - 1];
    };

    characterBoundaries(text, scratch.boundaries);
    directionRuns(text, scratch.runs);
    std::vector<hb_script_t>& scripts = scratch.scripts;
    for (const DirectionRun& run : scratch.runs) {
        clustersOf(text, run, scratch.boundaries, chain, scratch.clusters);
        // The run's items go straight into the line's, reversed in place for a right-to-left run.
        const std::size_t runStart = used;
        scripts.clear();
        for (const Cluster& cluster : scratch.clusters) {
            const std::size_t face = cluster.face.value_or(0);
            if (used > runStart && items[used - 1].face == faceAt(face) && scripts.back() == cluster.script) {
                items[used - 1].length = cluster.end - items[used - 1].start;
                continue;
            }
            ShapedItem& item = nextItem();
            item.face = faceAt(face);
            item.size = font.size();
            item.start = cluster.start;
            item.length = cluster.end - cluster.start;
            item.rightToLeft = run.rightToLeft;
            scripts.push_back(cluster.script);
        }
        for (std::size_t i = runStart; i < used; ++i)
            shapeInto(items[i], text, scripts[i - runStart], scratch.buffer);
        if (run.rightToLeft)
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(runStart),
                         items.begin() + static_cast<std::ptrdiff_t>(used));
    }
    return used;
}

std::vector<ShapedItem> shapeItems(std::u16string_view text, const Font& font) {
    std::vector<ShapedItem> items;
    items.resize(shapeItemsInto(text, font, items));
    return items;
}

} // namespace Text

} // namespace vantiro
