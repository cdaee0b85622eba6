/*
 * Holds a fixed table of bundled text fonts and answers lookups in it by family number or by
 * PostScript name. The table is built on first use and stays unchanged for the life of the
 * program. Each kind of lookup has its own hash index, built from the table the first time that
 * lookup runs and holding pointers into the table's rows. Callers get a copy of a row, or a view
 * over the whole table in its written order.
 */
#include "DrawRendering/Fonts/BundledTextFontDescriptors.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace vantiro {
namespace {

using enum TextFontCategory;

constexpr std::string_view googleFontsAsPublished = "of the Google Fonts catalogue";

// Composes the origin phrase of a row whose font came from an npm package. The first row gives
// "from the npm package @expo-google-fonts/mali 0.4.1 of the Google Fonts catalogue
// (400Regular/Mali_400Regular.ttf), TrueType as published". It has no final full stop, because
// provenance() adds one.
std::string fromNpm(std::string_view package, std::string_view catalogue, std::string_view file,
                    std::string_view form) {
    return "from the npm package " + std::string(package) + " " + std::string(catalogue) + " (" +
           std::string(file) + "), " + std::string(form);
}

// The rows must stay at fixed addresses, since both indexes keep pointers to them; a
// function-local static array gives that and is ready whenever an index is first built. The size
// is written in the return type and in the array, so adding a row means raising both. Family
// numbers have gaps: 2 and 4 have no row.
const std::array<BundledTextFontDescriptor, 8>& table() {
    static const std::array<BundledTextFontDescriptor, 8> fonts{{
        {OpenInteger{1}, "Virgil-Regular", "Mali-Regular", "Mali", sans, "OFL-1.1.txt", "Virgil",
         "VantiroVirgil",
         fromNpm("@expo-google-fonts/mali 0.4.1", googleFontsAsPublished, "400Regular/Mali_400Regular.ttf",
                 "TrueType as published")},
        {OpenInteger{3}, "CascadiaCode-Regular", "CascadiaCode-Regular", "Cascadia Code", monospaced,
         "OFL-1.1.txt", "Cascadia", "VantiroCascadiaCode",
         fromNpm("@expo-google-fonts/cascadia-code 0.4.1", googleFontsAsPublished,
                 "400Regular/CascadiaCode_400Regular.ttf", "TrueType as published")},
        {OpenInteger{5}, "Excalifont-Regular", "ComicRelief-Regular", "Comic Relief", sans, "OFL-1.1.txt",
         "Excalifont", "VantiroExcalifont",
         fromNpm("@expo-google-fonts/comic-relief 0.4.0", googleFontsAsPublished,
                 "400Regular/ComicRelief_400Regular.ttf", "TrueType as published")},
        {OpenInteger{6}, "Nunito-Regular", "Nunito-Regular", "Nunito", sans, "OFL-1.1.txt", "Nunito",
         "VantiroNunito",
         fromNpm("@expo-google-fonts/nunito 0.4.2", googleFontsAsPublished,
                 "400Regular/Nunito_400Regular.ttf", "TrueType as published")},
        {OpenInteger{7}, "Lilita-Regular", "LilitaOne", "Lilita One", sans, "OFL-1.1.txt", "Lilita",
         "VantiroLilitaOne",
         fromNpm("@expo-google-fonts/lilita-one 0.4.1", googleFontsAsPublished,
                 "400Regular/LilitaOne_400Regular.ttf", "TrueType as published")},
        {OpenInteger{8}, "ComicShanns-Regular", "ComicMono", "Comic Mono", monospaced,
         "LICENSE-ComicShanns-MIT.txt", "ComicShanns", "VantiroComicShanns",
         fromNpm("@fontsource/comic-mono 5.2.5", "of the Fontsource catalogue",
                 "files/comic-mono-latin-400-normal.woff", "converted from WOFF")},
        {OpenInteger{9}, "LiberationSans-Regular", "LiberationSans", "Liberation Sans", sans,
         "LICENSE-Liberation.txt", "Liberation", "VantiroLiberationSans",
         "from the Debian package fonts-liberation2 2.1.5-1 "
         "(usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf), TrueType as published"},
        {OpenInteger{10}, "Assistant-Regular", "Assistant-Regular", "Assistant", sans, "OFL-1.1.txt",
         "Assistant", "VantiroAssistant",
         fromNpm("@expo-google-fonts/assistant 0.4.1", googleFontsAsPublished,
                 "400Regular/Assistant_400Regular.ttf", "TrueType as published")},
    }};
    return fonts;
}

// Maps a key to a row of the table without owning the row.
template <typename Key> struct Index {
    std::unordered_map<Key, const BundledTextFontDescriptor*> entries;

    // A repeated key is a mistake in the table above, not a condition to handle.
    void add(const Key& key, const BundledTextFontDescriptor& font) {
        // emplace leaves an existing key as it is and reports false, so a duplicate is caught here
        // instead of silently hiding the later row. The check runs when the index is first built,
        // so a repeated PostScript name shows up only once a lookup by name is made.
        if (!entries.emplace(key, &font).second) {
            std::fprintf(stderr, "bundled font table repeats the key of %s\n", font.fileName.c_str());
            std::abort();
        }
    }
};

const Index<std::int64_t>& byFamily() {
    static const Index<std::int64_t> index = [] {
        Index<std::int64_t> made;
        for (const BundledTextFontDescriptor& font : table())
            made.add(font.familyID.rawValue, font);
        return made;
    }();
    return index;
}

const Index<std::string>& byPostScriptName() {
    static const Index<std::string> index = [] {
        Index<std::string> made;
        for (const BundledTextFontDescriptor& font : table())
            made.add(font.postScriptName, font);
        return made;
    }();
    return index;
}

} // namespace

// Reads as one sentence only because each origin starts with "from the" and carries no closing
// full stop.
std::string BundledTextFontDescriptor::provenance() const {
    return familyName + " (" + postScriptName + ") " + origin + ".";
}

namespace BundledTextFontDescriptors {

// The span refers to the static table itself, so it stays valid after the call.
std::span<const BundledTextFontDescriptor> all() {
    return table();
}

// A number without a row, such as 2, gives an empty result; no fallback font is chosen here.
std::optional<BundledTextFontDescriptor> descriptor(OpenInteger familyID) {
    const auto& entries = byFamily().entries;
    if (auto found = entries.find(familyID.rawValue); found != entries.end())
        return *found->second;
    return std::nullopt;
}

// The match is exact, including case. The map is keyed by std::string, so the view is copied into
// one for the search.
std::optional<BundledTextFontDescriptor> descriptorNamed(std::string_view postScriptName) {
    const auto& entries = byPostScriptName().entries;
    if (auto found = entries.find(std::string(postScriptName)); found != entries.end())
        return *found->second;
    return std::nullopt;
}

} // namespace BundledTextFontDescriptors

} // namespace vantiro
