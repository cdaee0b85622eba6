/*
 * Looks up system fonts through fontconfig and turns the files it names into shared FontFace
 * objects. The free functions at the end forward to one process-wide Registry, which takes its
 * lock, tries a cache and on a miss builds a pattern, matches or sorts it and loads the resulting
 * files. Single matches and fallback lists load through the same face cache. Methods ending in
 * Locked rely on the caller holding the lock, which is not recursive.
 */
#include "Platform/Text/SystemFonts.hpp"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature, which needs a nested
// #if because a preprocessor lacking it could not parse the call.
#define VANTIRO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTIRO_LEAK_CHECKER 1
#endif
#endif
#ifdef VANTIRO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace vantiro {

namespace Text {

namespace SystemFonts {
namespace {

const char* genericName(GenericFamily generic) {
    return generic == GenericFamily::monospace ? "monospace" : "sans-serif";
}

// The process's registry of system faces. fontconfig is thread-safe on its own; the lock guards the
// caches, so that each file is loaded once and each answer is worked out once.
class Registry {
public:
    static Registry& shared() {
        // Made once on first use, even when threads race, and never deleted, so it stays usable
        // while static objects are destroyed at exit.
        static Registry* const instance = new Registry;
        return *instance;
    }

    Registry() {
        // fontconfig's start-up drops a few blocks it never frees; they are its, not ours.
#ifdef VANTIRO_LEAK_CHECKER
        __lsan::ScopedDisabler notLeaksOfOurs;
#endif
        FcInit();
    }

    std::shared_ptr<const FontFace> named(std::string_view name, GenericFamily generic) {
        const std::lock_guard guard(lock_);
        // The generic name is in the key because one missing family can resolve to different
        // faces. It contains no line break, so the last one in the key ends the family.
        std::string key = std::string(name) + '\n' + genericName(generic);
        if (auto found = byName_.find(key); found != byName_.end())
            return found->second;
        std::shared_ptr<const FontFace> face = matchLocked({std::string(name), genericName(generic)});
        byName_.emplace(std::move(key), face);
        return face;
    }

    std::vector<std::shared_ptr<const FontFace>> cascade(const FontFace& face) {
        const std::lock_guard guard(lock_);
        const std::string key = face.familyName();
        if (auto found = cascades_.find(key); found != cascades_.end())
            return found->second;
        std::vector<std::shared_ptr<const FontFace>> faces = sortLocked(key);
        // Compared by file and index rather than by pointer, so a face loaded outside this
        // registry is recognised too.
        std::erase_if(faces, [&](const std::shared_ptr<const FontFace>& candidate) {
            return candidate->path() == face.path() && candidate->faceIndex() == face.faceIndex();
        });
        cascades_.emplace(key, faces);
        return faces;
    }

private:
    // Families are added in order of preference, so a generic name given second serves when the
    // first is not installed. Both substitutions must run before matching or sorting: they apply
    // the configuration's rules, then fill in unset properties. The caller destroys the pattern.
    static FcPattern* substitutedPattern(std::initializer_list<std::string> families) {
        FcPattern* pattern = FcPatternCreate();
        for (const std::string& family : families)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        return pattern;
    }

    // The path belongs to `match`, so the caller may destroy the pattern only after this returns;
    // the key holds its own copy. Without an index the file's face 0 is meant. The index tells
    // apart the faces of a collection, which share one path.
    std::shared_ptr<const FontFace> faceOfLocked(FcPattern* match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
            return nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
        if (auto found = faces_.find(key); found != faces_.end())
            return found->second;
        std::shared_ptr<const FontFace> face = FontFace::fromFile(key.first, index);
        faces_.emplace(std::move(key), face);
        return face;
    }

    std::shared_ptr<const FontFace> matchLocked(std::initializer_list<std::string> families) {
        FcPattern* pattern = substitutedPattern(families);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr)
            return nullptr;
        std::shared_ptr<const FontFace> face = faceOfLocked(match);
        FcPatternDestroy(match);
        return face;
    }

    // Upright, regular faces in fontconfig's order for the family, each adding coverage.
    std::vector<std::shared_ptr<const FontFace>> sortLocked(const std::string& family) {
        std::vector<std::shared_ptr<const FontFace>> faces;
        FcPattern* pattern = substitutedPattern({family});
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        if (sorted != nullptr) {
            for (int i = 0; i < sorted->nfont; ++i) {
                // Makes a new pattern that must be destroyed separately; the set frees only its
                // own.
                FcPattern* candidate = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
                if (candidate == nullptr)
                    continue;
                // A font that gives no integer for a property keeps the value set here and passes.
                // Weights lighter than regular pass as well, while bold and italic faces are left
                // out.
                int slant = FC_SLANT_ROMAN;
                int weight = FC_WEIGHT_REGULAR;
                FcPatternGetInteger(sorted->fonts[i], FC_SLANT, 0, &slant);
                FcPatternGetInteger(sorted->fonts[i], FC_WEIGHT, 0, &weight);
                if (slant == FC_SLANT_ROMAN && weight <= FC_WEIGHT_MEDIUM) {
                    std::shared_ptr<const FontFace> face = faceOfLocked(candidate);
                    // The face cache gives one object per path and index, so comparing pointers
                    // finds repeats.
                    if (face != nullptr && std::ranges::find(faces, face) == faces.end())
                        faces.push_back(std::move(face));
                }
                FcPatternDestroy(candidate);
            }
            FcFontSetDestroy(sorted);
        }
        FcPatternDestroy(pattern);
        return faces;
    }

    std::mutex lock_;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces_;
    std::map<std::string, std::shared_ptr<const FontFace>> byName_;
    std::map<std::string, std::vector<std::shared_ptr<const FontFace>>> cascades_;
};

} // namespace

std::shared_ptr<const FontFace> named(std::string_view name, GenericFamily generic) {
    return Registry::shared().named(name, generic);
}

std::shared_ptr<const FontFace> interfaceFace() {
    return Registry::shared().named("system-ui", GenericFamily::sansSerif);
}

std::vector<std::shared_ptr<const FontFace>> defaultCascade(const FontFace& face) {
    return Registry::shared().cascade(face);
}

} // namespace SystemFonts

} // namespace Text

} // namespace vantiro
