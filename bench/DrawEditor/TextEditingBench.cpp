// One keystroke of an in-place text edit: the source spliced and normalised, the whole text laid out
// again with the real engine over the bundled fonts, and its edit map rebuilt; for an auto-resizing text,
// a fixed-width text that wraps and a container's label, at 100, 1,000 and 10,000 characters. Each
// iteration types a letter at the end and deletes it again: two keystrokes, reported per keystroke.
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vantiro {

namespace {

// Measures edits at the end of a text for three layout situations. Each registered benchmark names
// a target and hands over to one keystroke routine, which asks for a session already holding
// generated text of the requested length. The session comes from an empty element begun in the way
// its target needs, then filled by one update, so setup stays outside the timed loop. Failures
// during setup throw, while results inside the loop are only kept from being optimised away.
const bool textEditBenchBundleFromSource = [] {
    // Runs during static initialisation, ahead of the first request for the layout engine in a
    // benchmark body. The final 0 keeps a value the caller has already put in the environment.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

ElementProviders textEditBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// Words of two to nine letters; with line breaks every 60 characters or so when `breaks` is set.
std::string textEditBenchSource(std::int64_t length, bool breaks) {
    // The text depends only on the arguments, so runs are comparable. Word lengths repeat every
    // eight words: 2, 9, 8, 7, 6, 5, 4, 3.
    std::string text;
    std::int64_t word = 0;
    std::int64_t column = 0;
    while (static_cast<std::int64_t>(text.size()) < length) {
        const std::int64_t letters = 2 + (word * 7) % 8;
        for (std::int64_t i = 0; i < letters; ++i)
            text.push_back(static_cast<char>('a' + (word + i) % 26));
        column += letters + 1;
        // The separator is chosen before the column is reset, since both tests read the same
        // value. The first ten words bring the column to 65, so the first line break follows the
        // tenth.
        text.push_back(breaks && column > 60 ? '\n' : ' ');
        if (column > 60)
            column = 0;
        ++word;
    }
    // The loop stops after a whole word and may overshoot; the cut gives the exact length,
    // possibly in mid-word.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Element textEditBenchText(std::optional<ElementID> container, bool autoResize, double width) {
    ElementFactory::TextContent content{
        .frame = *Rect::make(0, 0, width, 25),
        .text = "",
        .originalText = std::string(),
        .fontSize = *Scalar::make(20),
        .fontFamily = OpenInteger{5},
        .textAlign = TextAlign(container ? TextAlign::Kind::center : TextAlign::Kind::left),
        .verticalAlign = VerticalAlign(container ? VerticalAlign::Kind::middle : VerticalAlign::Kind::top),
        .lineHeight = std::nullopt,
        .containerID = std::move(container),
        .baseline = *Scalar::make(18),
        .autoResize = autoResize,
        .extraProperties = JSONObject(),
    };
    auto made = ElementFactory(textEditBenchProviders()).makeText(content, ElementFactoryOptions{});
    if (!made)
        throw std::logic_error("bench text refused");
    return *made;
}

enum class TextEditBenchTarget { intrinsic, constrained, label };

std::shared_ptr<TextEditingSession> textEditBenchSession(TextEditBenchTarget target, std::int64_t length) {
    const auto engine = TextLayoutEngineProducer::shared();
    // The lambda is called at once, so each case can return its own way of beginning, and a value
    // outside the enumeration becomes an error caught below.
    TextEditingSession::Begun begun = [&] {
        switch (target) {
        case TextEditBenchTarget::intrinsic:
            return TextEditingSession::beginNewText(textEditBenchText(std::nullopt, true, 0),
                                                    textEditBenchProviders(), engine);
        case TextEditBenchTarget::constrained:
            // A fixed-width text is edited as an existing one; begun empty, then given its text.
            return TextEditingSession::beginExistingText(textEditBenchText(std::nullopt, false, 400),
                                                         textEditBenchProviders(), engine);
        case TextEditBenchTarget::label: {
            ElementCommon common =
                BenchElements::plainCommon("box", {*Rect::make(0, 0, 420, 200), Angle::zero()});
            common.relationships.boundElements =
                std::vector<BoundElement>{{*ElementID::fromRawValue("t"), OpenString{"text"}, {}}};
            const Element box(std::move(common), ElementKind::rectangle(), JSONObject());
            return TextEditingSession::beginNewLabel(box, textEditBenchText(box.id(), true, 0),
                                                     textEditBenchProviders(), engine);
        }
        }
        return TextEditingSession::Begun(std::unexpected(TextEditFailure::ineligibleTarget));
    }();
    // Only the intrinsic text gets its own line breaks; the others receive one long paragraph. The
    // result is tested before it is dereferenced.
    if (!begun || !(*begun)->update(textEditBenchSource(length, target == TextEditBenchTarget::intrinsic)))
        throw std::logic_error("bench session did not begin");
    return *begun;
}

void textEditKeystroke(benchmark::State& state, TextEditBenchTarget target) {
    const auto session = textEditBenchSession(target, state.range(0));
    // Taken once, because each pair of edits restores the length: at 100 characters, the insertion
    // gives 101 and the deletion at offset 100 returns to 100.
    const auto end = static_cast<std::int64_t>(session->source().size());
    // An untimed trial of both edits, the only place their success is checked.
    if (!session->replaceSource({end, 0}, "x") || !session->replaceSource({end, 1}, ""))
        throw std::logic_error("bench keystroke refused");
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->replaceSource({end, 0}, "x"));
        benchmark::DoNotOptimize(session->replaceSource({end, 1}, ""));
    }
    // Inverting the rate gives seconds per keystroke: 500 iterations in 2 seconds are 1,000
    // keystrokes, or 0.002.
    state.counters["keystroke"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TextEditKeystrokeIntrinsic(benchmark::State& state) {
    textEditKeystroke(state, TextEditBenchTarget::intrinsic);
}
void BM_TextEditKeystrokeConstrained(benchmark::State& state) {
    textEditKeystroke(state, TextEditBenchTarget::constrained);
}
void BM_TextEditKeystrokeLabel(benchmark::State& state) {
    textEditKeystroke(state, TextEditBenchTarget::label);
}

// The argument is the character count. The millisecond unit applies to the iteration time, which
// covers two keystrokes.
BENCHMARK(BM_TextEditKeystrokeIntrinsic)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextEditKeystrokeConstrained)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextEditKeystrokeLabel)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
