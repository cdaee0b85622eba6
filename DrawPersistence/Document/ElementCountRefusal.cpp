/*
 * Decides whether a document can be refused for its element count alone. It first compares the
 * number of entries in the layout with the limit, then reads the text around the entries in one
 * pass and the entries themselves in batches, each through a handler that keeps no values. A
 * failure in either pass gives nothing, so the error is returned only after every piece has been
 * read through.
 */
#include "DrawPersistence/Document/ElementCountRefusal.hpp"

#include "Platform/Concurrency/Executor.hpp"
#include "Platform/JSON/JSONReader.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace vantiro {

namespace ElementCountRefusal {

namespace {

// The entries of "elements" lie inside the root object and its array.
constexpr std::size_t entryDepth = 2;
// Entries checked per batch, about this much text.
constexpr std::size_t batchBytes = std::size_t{1} << 20;

// Builds nothing; stops at the first string or key over the limit or number that is not finite, the
// cases the whole read refuses before it counts.
class CheckingHandler final : public JSON::ReadHandler {
public:
    explicit CheckingHandler(std::uint64_t longestAllowed) : longestAllowed_(longestAllowed) {}

    bool beginArray() override { return true; }
    bool endArray(std::size_t) override { return true; }
    bool beginObject() override { return true; }
    bool endObject(std::size_t) override { return true; }
    bool key(std::string_view key) override { return key.size() <= longestAllowed_; }
    bool string(std::string_view text) override { return text.size() <= longestAllowed_; }
    bool number(double value) override { return std::isfinite(value); }
    bool boolean(bool) override { return true; }
    bool null() override { return true; }

private:
    std::uint64_t longestAllowed_;
};

} // namespace

std::optional<ExcalidrawCodecError> check(std::string_view bytes, const ElementsArrayLayout& layout,
                                          const ExcalidrawRestoreLimits& limits, std::size_t maximumDepth,
                                          Executor* executor, int width) {
    const auto count = static_cast<std::int64_t>(layout.entries.size());
    // With a maximum depth of 2 the root object and the array use up every level, so no entry
    // could fit and the count would not be the first error.
    if (count <= limits.maximumElements() || maximumDepth <= entryDepth)
        return std::nullopt;
    const auto longestAllowed = static_cast<std::uint64_t>(limits.maximumStringBytes());

    // The rest of the document, with an empty array in place of the entries.
    {
        CheckingHandler handler(longestAllowed);
        // The first piece ends with the opening bracket and the second starts at the closing one:
        // {"elements":[{},{}],"a":1} has open 12 and close 18 and is read as {"elements":[
        // followed by ],"a":1}.
        const std::array<std::string_view, 2> pieces{bytes.substr(0, layout.open + 1),
                                                     bytes.substr(layout.close)};
        JSON::ReadOptions options;
        options.maximumDepth = maximumDepth;
        if (!JSON::readPieces(pieces, options, handler))
            return std::nullopt;
    }

    // Index of each batch's first entry. Entries of 400 KiB go two to a batch, as a third would
    // bring the span to about 1200 KiB; an entry larger than a batch gets one alone.
    std::vector<std::size_t> firsts{0};
    for (std::size_t i = 1; i < layout.entries.size(); ++i)
        if (layout.entries[i].end - layout.entries[firsts.back()].begin > batchBytes)
            firsts.push_back(i);
    // Relaxed order is enough inside the batches: the flag guards no other data, and a late view
    // of it costs only some needless parsing.
    std::atomic<bool> clean{true};
    Executor::run(
        executor, firsts.size(),
        [&](std::size_t batch) {
            const std::size_t last = batch + 1 < firsts.size() ? firsts[batch + 1] : layout.entries.size();
            CheckingHandler handler(longestAllowed);
            JSON::ReadOptions options;
            options.maximumDepth = maximumDepth;
            // Counts the root and the array as already open, so an entry meets the same nesting
            // limit as in the whole document.
            options.enclosingDepth = entryDepth;
            for (std::size_t entry = firsts[batch]; entry < last; ++entry) {
                if (!clean.load(std::memory_order_relaxed))
                    return;
                const ElementsArrayLayout::Entry& range = layout.entries[entry];
                if (!JSON::read(bytes.substr(range.begin, range.end - range.begin), options, handler)) {
                    clean.store(false, std::memory_order_relaxed);
                    return;
                }
            }
        },
        width);
    if (!clean.load())
        return std::nullopt;
    return ExcalidrawCodecError::restoreLimitExceeded(
        {ExcalidrawRestoreLimitKind::elementCount, limits.maximumElements(), count,
         DocumentLocation{DocumentLocation::Component::field("elements")}});
}

} // namespace ElementCountRefusal

} // namespace vantiro
