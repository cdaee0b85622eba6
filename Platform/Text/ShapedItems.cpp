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

// One character (extended grapheme cluster) of a direction run, with the face its own characters choose
// (none when none of them decides) and their script.
struct Cluster {
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<std::size_t> face;
    hb_script_t script = HB_SCRIPT_COMMON;
};

// Walks the characters of one direction run in order; the run's characters are never all held at once.
template <class Visit>
void forEachCluster(std::u16string_view text, const DirectionRun& run, CharacterBoundaryWalk& boundaries,
                    const std::vector<const FontFace*>& chain, Visit visit) {
    const std::size_t runEnd = run.start + run.length;
    for (std::size_t start = run.start; start < runEnd;) {
        Cluster cluster;
        cluster.start = start;
        cluster.end = std::min(boundaries.following(start), runEnd);
        cluster.face = chooseFace(text.substr(start, cluster.end - start), chain, cluster.script);
        start = cluster.end;
        if (!visit(cluster))
            return;
    }
}

// The items of one direction run in logical order, appended to `items`: a character that does not decide
// its face takes the face of the last one before it that does, and a character of a neutral script the
// last script before it that is not; characters before the first that decide take what the first gives
// (the font's own face and the common script when none does). Neighbours with the same face and script
// make one item.
void itemsOfRun(std::u16string_view text, const DirectionRun& run, CharacterBoundaryWalk& boundaries,
                const Font& font, const std::vector<const FontFace*>& chain, std::vector<TextItem>& items) {
    auto faceAt = [&](std::size_t index) -> const std::shared_ptr<const FontFace>& {
        return index == 0 ? font.sharedFace() : font.cascade()[index - 1];
    };
    // What the first deciding character gives, looked for first; most runs give both at once.
    std::optional<std::size_t> firstFace;
    std::optional<hb_script_t> firstScript;
    forEachCluster(text, run, boundaries, chain, [&](const Cluster& cluster) {
        if (!firstFace && cluster.face)
            firstFace = cluster.face;
        if (!firstScript && !isNeutralScript(cluster.script))
            firstScript = cluster.script;
        return !(firstFace && firstScript);
    });
    const std::size_t runStart = items.size();
    std::optional<std::size_t> lastFace;
    std::optional<hb_script_t> lastScript;
    forEachCluster(text, run, boundaries, chain, [&](const Cluster& cluster) {
        if (cluster.face)
            lastFace = cluster.face;
        if (!isNeutralScript(cluster.script))
            lastScript = cluster.script;
        const std::shared_ptr<const FontFace>& face = faceAt(lastFace.value_or(firstFace.value_or(0)));
        const hb_script_t script = lastScript.value_or(firstScript.value_or(HB_SCRIPT_COMMON));
        if (items.size() > runStart && items.back().face == face && items.back().script == script) {
            items.back().length = cluster.end - items.back().start;
            return true;
        }
        items.push_back(
            TextItem{face, font.size(), cluster.start, cluster.end - cluster.start, run.rightToLeft, script});
        return true;
    });
}

// What shaping a line needs besides its result, kept per thread from line to line: a HarfBuzz buffer
// (making one and growing it costs more than shaping a short line; each item clears it, which resets
// everything shaping sets) and the working lists, which keep their room.
struct ShapingScratch {
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<const FontFace*> chain;
    std::vector<DirectionRun> runs;
    std::vector<ShapedGlyph> glyphs;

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

// Items up to this many units are shaped whole; longer ones a stretch of about half as many at a time.
constexpr std::size_t wholeItemUnits = std::size_t{16} << 10;
constexpr std::size_t stretchUnits = wholeItemUnits / 2;

// Units [start, end) of an item shaped into the buffer, the whole line around them as context.
void shapeStretch(hb_buffer_t* buffer, std::u16string_view text, const TextItem& item, std::size_t start,
                  std::size_t end) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(end - start));
    hb_buffer_set_direction(buffer, item.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, isNeutralScript(item.script) ? HB_SCRIPT_LATIN : item.script);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(item.face->internals().shaper, buffer, nullptr, 0);
}

// In a stretch shaped left to right and followed by more of its item, the last glyph of its second half
// before which the item may be cut: the first glyph of a character that follows white space, which
// HarfBuzz does not mark unsafe to break (shaping the two sides apart gives the same glyphs). Nothing
// when there is none.
std::optional<unsigned> cutInStretch(std::u16string_view text, const hb_glyph_info_t* infos, unsigned count,
                                     std::size_t start) {
    if (count < 2)
        return std::nullopt;
    for (unsigned i = count - 1; i > count / 2; --i) {
        const std::size_t cluster = infos[i].cluster;
        if (cluster <= start || infos[i - 1].cluster == infos[i].cluster)
            continue;
        if ((hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0)
            continue;
        const char16_t before = text[cluster - 1];
        if (!U16_IS_SURROGATE(before) && isWhiteSpace(before))
            return i;
    }
    return std::nullopt;
}

} // namespace

void itemsOf(std::u16string_view text, const Font& font, std::vector<TextItem>& items) {
    items.clear();
    if (text.empty())
        return;
    ShapingScratch& scratch = shapingScratch();
    std::vector<const FontFace*>& chain = scratch.chain;
    chain.clear();
    chain.push_back(&font.face());
    for (const auto& face : font.cascade())
        chain.push_back(face.get());
    CharacterBoundaryWalk boundaries(text);
    directionRuns(text, scratch.runs);
    for (const DirectionRun& run : scratch.runs) {
        const std::size_t runStart = items.size();
        itemsOfRun(text, run, boundaries, font, chain, items);
        // A right-to-left run's items are drawn from its end.
        if (run.rightToLeft)
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(runStart), items.end());
    }
}

double shapeItem(std::u16string_view text, const TextItem& item,
                 const std::function<void(std::span<const ShapedGlyph>)>& take) {
    ShapingScratch& scratch = shapingScratch();
    hb_buffer_t* buffer = scratch.buffer;
    std::vector<ShapedGlyph>& glyphs = scratch.glyphs;
    const double scale = item.size / item.face->internals().unitsPerEm;
    double pen = 0;
    const std::size_t end = item.start + item.length;
    // Right-to-left items come out of HarfBuzz from their end, and are shaped whole.
    bool whole = item.rightToLeft || item.length <= wholeItemUnits;
    for (std::size_t start = item.start; start < end;) {
        const std::size_t stretchEnd = whole || end - start <= wholeItemUnits ? end : start + stretchUnits;
        shapeStretch(buffer, text, item, start, stretchEnd);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        unsigned kept = count;
        std::size_t next = stretchEnd;
        if (stretchEnd < end) {
            if (const std::optional<unsigned> cut = cutInStretch(text, infos, count, start)) {
                kept = *cut;
                next = infos[*cut].cluster;
            } else {
                // Nowhere safe to cut: the rest of the item is shaped whole.
                whole = true;
                continue;
            }
        }
        glyphs.clear();
        glyphs.reserve(kept);
        for (unsigned i = 0; i < kept; ++i) {
            const double advance = positions[i].x_advance * scale;
            glyphs.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster,
                                         pen + positions[i].x_offset * scale, positions[i].y_offset * scale,
                                         advance});
            pen += advance;
        }
        take(glyphs);
        start = next;
    }
    // A buffer grown by a long item shaped whole is not kept for the thread's later lines.
    if (hb_buffer_get_length(buffer) > wholeItemUnits * 2) {
        hb_buffer_destroy(buffer);
        scratch.buffer = hb_buffer_create();
    }
    if (glyphs.capacity() > wholeItemUnits * 2)
        std::vector<ShapedGlyph>().swap(glyphs);
    return pen;
}

std::size_t shapeItemsInto(std::u16string_view text, const Font& font, std::vector<ShapedItem>& items) {
    thread_local std::vector<TextItem> unshaped;
    itemsOf(text, font, unshaped);
    if (items.size() < unshaped.size())
        items.resize(unshaped.size());
    for (std::size_t i = 0; i < unshaped.size(); ++i) {
        ShapedItem& item = items[i];
        item.face = unshaped[i].face;
        item.size = unshaped[i].size;
        item.start = unshaped[i].start;
        item.length = unshaped[i].length;
        item.rightToLeft = unshaped[i].rightToLeft;
        item.glyphs.clear();
        item.advance = shapeItem(text, unshaped[i], [&item](std::span<const ShapedGlyph> glyphs) {
            item.glyphs.insert(item.glyphs.end(), glyphs.begin(), glyphs.end());
        });
    }
    // The kept items hold no face past the line.
    for (TextItem& item : unshaped)
        item.face.reset();
    return unshaped.size();
}

std::vector<ShapedItem> shapeItems(std::u16string_view text, const Font& font) {
    std::vector<ShapedItem> items;
    items.resize(shapeItemsInto(text, font, items));
    return items;
}

} // namespace Text

} // namespace vantiro
