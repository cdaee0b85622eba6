/*
 * Checks how the import registry picks one of the offered clipboard representations and what it
 * makes of it. Each result is flattened by a describe helper into one line of text, so tables can
 * hold fragments, plain text, failures and no match in a single column. The first tests use the
 * registry's standard decoders; the last one uses scripted decoders that log into a shared list,
 * to show who was asked and in which order.
 */
#include "DrawPersistence/Clipboard/ClipboardImportRegistry.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using Reason = ClipboardDecodeFailureReason;
using Result = std::expected<ClipboardImportResult, ClipboardImportError>;

// Held as std::string so that the expected lines below can be put together with the plus operator.
const std::string sceneFragment(ClipboardRepresentation::sceneFragmentIdentifier);
const std::string excalidrawType(ExcalidrawClipboardCodec::pasteboardType);
const std::string plainText(ClipboardRepresentation::plainTextIdentifier);

std::string clipboardText(std::string_view elements) {
    return R"({"type":"excalidraw/clipboard","elements":[)" + std::string(elements) + "]}";
}

// "fragment <identifier> <ids>", "text <text>", "invalid <identifier> <reason>", "none".
std::string describe(const Result& result) {
    if (!result) {
        // This case is answered first because the lines after it dereference the reason and use
        // the identifier.
        if (result.error().kind() == ClipboardImportError::Kind::noSupportedRepresentation)
            return "none";
        const Reason& reason = *result.error().reason();
        std::string out =
            "invalid " + result.error().identifier() + " " + std::to_string(static_cast<int>(reason.kind()));
        // A limit failure adds a slash and the limit's number, so that exceeding two different
        // limits does not give the same line.
        if (reason.limit())
            out += "/" + std::to_string(static_cast<int>(*reason.limit()));
        return out;
    }
    // Text is tried first; what remains after it is taken to be a fragment and dereferenced
    // unchecked.
    if (const ClipboardImportResult::Text* text = result->asText())
        return "text " + text->text;
    std::string out = "fragment " + result->asFragment()->identifier;
    for (const Element& element : result->asFragment()->decoded.fragment.elements())
        out += " " + element.id().rawValue();
    return out;
}

// Goes through describe as well, so the tables never spell out the numeric value of a reason, and
// reordering that enumeration would not break them.
std::string invalid(const std::string& identifier, Reason reason) {
    return describe(std::unexpected(ClipboardImportError::recognizedPayloadInvalid(identifier, reason)));
}

TEST(ClipboardImportRegistry, ReadsTheTypesOfItsDecodersThenPlainText) {
    const ClipboardImportRegistry registry(ExcalidrawRestoreLimits::defaults());
    // Plain text comes last, so a typed payload is preferred to the text offered beside it.
    EXPECT_EQ(registry.readableIdentifiers(),
              (std::vector<std::string>{sceneFragment, excalidrawType, plainText}));
}

TEST(ClipboardImportRegistry, TheFirstPresentAcceptedRepresentationDecides) {
    // The limit of 32 still leaves room for the 20 byte type name inside each payload.
    const ClipboardImportRegistry registry(DocumentTest::limits({.stringBytes = 32}));
    const std::string valid = clipboardText(R"({"id":"a"})");
    const std::string other = clipboardText(R"({"id":"b"})");
    struct Case {
        const char* label;
        std::vector<ClipboardRepresentation> offered;
        std::string expected;
    };
    // The registry's order decides, not the order in which representations are offered. The string
    // limit applies to text taken as ordinary text: 32 letters pass and 33 fail, yet the valid
    // payload of 55 bytes is accepted as plain text, since no string inside it is too long. Text
    // that is not UTF-8 counts as nothing offered and gives no error.
    const Case cases[] = {
        {"nothing offered", {}, "none"},
        {"only types nobody reads", {{"public.png", "x"}, {"public.html", valid}}, "none"},
        {"the scene fragment beside text",
         {{plainText, "hello"}, {sceneFragment, valid}},
         "fragment " + sceneFragment + " a"},
        {"the own type before the Excalidraw type",
         {{excalidrawType, other}, {sceneFragment, valid}},
         "fragment " + sceneFragment + " a"},
        {"a broken first choice is not passed over",
         {{sceneFragment, "{"}, {excalidrawType, valid}},
         invalid(sceneFragment, Reason::malformedJSON())},
        {"the Excalidraw type alone", {{excalidrawType, other}}, "fragment " + excalidrawType + " b"},
        {"of repeated types only the first counts",
         {{excalidrawType, other}, {excalidrawType, "{"}},
         "fragment " + excalidrawType + " b"},
        {"ordinary text", {{plainText, "hello"}}, "text hello"},
        {"text holding a payload", {{plainText, valid}}, "fragment " + plainText + " a"},
        {"text holding an empty payload",
         {{plainText, clipboardText("")}},
         invalid(plainText, Reason::emptyFragment())},
        {"text of the string limit", {{plainText, std::string(32, 't')}}, "text " + std::string(32, 't')},
        {"text over the string limit",
         {{plainText, std::string(33, 't')}},
         invalid(plainText, Reason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::stringBytes))},
        {"text that is not UTF-8", {{plainText, "caf\xe9"}}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(describe(registry.importContents(c.offered, FixedProviders::deterministic())), c.expected);
    }
}

// A decoder that answers with a fixed outcome and records what it was asked.
class ScriptedDecoder final : public ClipboardImportDecoder {
public:
    // The call list is kept by reference, so it must outlive the decoder. Passing the same list to
    // several decoders records their calls in one common order.
    ScriptedDecoder(std::string name, std::vector<std::string> accepted, ClipboardDecodeOutcome outcome,
                    ClipboardDecodeOutcome textOutcome, std::vector<std::string>& calls)
        : name_(std::move(name)), accepted_(std::move(accepted)), outcome_(std::move(outcome)),
          textOutcome_(std::move(textOutcome)), calls_(calls) {}

    const std::vector<std::string>& acceptedIdentifiers() const override { return accepted_; }
    ClipboardDecodeOutcome decode(const ClipboardRepresentation& representation,
                                  const ElementProviders&) const override {
        // Allowed in a const method because the member is a reference: the list it refers to is
        // not const.
        calls_.push_back(name_ + " " + representation.identifier);
        return outcome_;
    }
    ClipboardDecodeOutcome decodeText(std::string_view, const ElementProviders&) const override {
        // Leaves the text itself out, so an entry reads "first text" whatever was offered.
        calls_.push_back(name_ + " text");
        return textOutcome_;
    }

private:
    std::string name_;
    std::vector<std::string> accepted_;
    ClipboardDecodeOutcome outcome_;
    ClipboardDecodeOutcome textOutcome_;
    std::vector<std::string>& calls_;
};

TEST(ClipboardImportRegistry, TriesDecodersInTheirOrderAndEachInItsPreference) {
    // Declared before the registry so that it is destroyed after the decoders that refer to it.
    std::vector<std::string> calls;
    const auto notRecognized = ClipboardDecodeOutcome::notRecognized();
    const auto invalidPayload = ClipboardDecodeOutcome::recognizedInvalid(Reason::deletedMember());
    // Both decoders accept "a", and each answers typed data and text alike: the first recognizes
    // nothing, the second calls everything invalid.
    const ClipboardImportRegistry registry(
        {std::make_shared<ScriptedDecoder>("first", std::vector<std::string>{"a", "b"}, notRecognized,
                                           notRecognized, calls),
         std::make_shared<ScriptedDecoder>("second", std::vector<std::string>{"c", "a"}, invalidPayload,
                                           invalidPayload, calls)},
        ExcalidrawRestoreLimits::defaults());
    // The lists are joined decoder by decoder, and the "a" accepted by both stays in twice.
    EXPECT_EQ(registry.readableIdentifiers(), (std::vector<std::string>{"a", "b", "c", "a", plainText}));

    struct Case {
        const char* label;
        std::vector<ClipboardRepresentation> offered;
        std::vector<std::string> calls;
        std::string expected;
    };
    // In the first row "b" goes to the first decoder, which does not recognize it. The registry
    // reports that as an invalid structure and does not go on to the second decoder, although "c"
    // was offered too. Only plain text moves on from one decoder to the next.
    const Case cases[] = {
        {"the first decoder's second choice before the second decoder's first",
         {{"c", "1"}, {"b", "2"}},
         {"first b"},
         invalid("b", Reason::invalidStructure())},
        {"the second decoder when the first has nothing",
         {{"c", "1"}},
         {"second c"},
         invalid("c", Reason::deletedMember())},
        {"text goes to each decoder until one claims it",
         {{plainText, "words"}},
         {"first text", "second text"},
         invalid(plainText, Reason::deletedMember())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both decoders write to this list for the whole test, so entries from the row before have
        // to go first.
        calls.clear();
        EXPECT_EQ(describe(registry.importContents(c.offered, FixedProviders::deterministic())), c.expected);
        // Must come after the import above, which is what fills the list.
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace

} // namespace vantiro
