/*
 * Exercises the clipboard codec and the decoder built on it with payloads written inline and one
 * fixture. Bytes go through decode into a scene fragment, whose element IDs and file entries are
 * compared as text, and one test sends the fragment back through encode and decode. Tables of
 * malformed payloads check that each gives its exact failure reason under deliberately small
 * limits. The decoder tests then show how the same failures are reported when the bytes arrive
 * under a declared type and when they arrive as plain text.
 */
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardDecoder.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantiro {

namespace {

using Reason = ClipboardDecodeFailureReason;

// Shared by the tests that need no special limits; those that test a limit build their own codec.
const ExcalidrawClipboardCodec clipboardCodec{ExcalidrawRestoreLimits::defaults()};

// Keeps the fragment's order, so comparing the result also checks the order of the elements.
std::vector<std::string> ids(const SceneTransferFragment& fragment) {
    std::vector<std::string> out;
    for (const Element& element : fragment.elements())
        out.push_back(element.id().rawValue());
    return out;
}

// ASSERT macros cannot be used in a function that returns a value, so a failed decode is recorded
// with EXPECT and a stand-alone fragment of one rectangle is returned. The calling test goes on
// with that fragment, and its later failures then follow from the first.
DecodedClipboardFragment decoded(std::string_view bytes) {
    const auto result = clipboardCodec.decode(bytes, FixedProviders::deterministic());
    EXPECT_TRUE(result.has_value()) << bytes;
    return result ? *result
                  : DecodedClipboardFragment{
                        *SceneTransferFragment::make(
                            {ElementFactory(FixedProviders::deterministic()).makeRectangle(Rect(), {})},
                            JSONObject()),
                        {}};
}

// The rest is pasted in after the elements array as it is, so further members must bring their own
// leading comma, and plain spaces merely lengthen the payload. With no elements and no rest the
// result is 45 bytes long.
std::string payload(std::string_view elements, std::string_view rest = "") {
    return R"({"type":"excalidraw/clipboard","elements":[)" + std::string(elements) + "]" +
           std::string(rest) + "}";
}

TEST(ClipboardCodec, EncodesCompactSortedWithOnlyTheReferencedFiles) {
    const DecodedClipboardFragment read = decoded(CodecTest::fixture("documents/clipboard.json"));
    // f3 is referenced by nothing and was left behind on read.
    EXPECT_EQ(CodecTest::text(read.fragment.files()), R"({"f1":{"id":"f1"},"f2":{"id":"f2"}})");

    // A fragment holding an unreferenced file too writes only the referenced ones.
    const SceneTransferFragment withSpare = *SceneTransferFragment::make(
        read.fragment.elements(), read.fragment.files().merging(CodecTest::object(R"({"f0":{"id":"f0"}})")));
    // value() throws when encoding fails, which ends the test here.
    const std::string bytes = clipboardCodec.encode(withSpare).value();
    // No line break and no space after a colon means compact output. The second check holds only
    // while no string in the fixture contains a colon followed by a space.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.find(": "), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(bytes.rfind(R"({"elements":[{)", 0), 0u) << bytes;
    // The members come out in key order: elements, files, type. The file list goes straight from
    // its opening brace to f1, which shows that the added f0 was dropped.
    EXPECT_NE(bytes.find(R"(],"files":{"f1":{"id":"f1"},"f2":{"id":"f2"}},"type":"excalidraw/clipboard"})"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.back(), '}');

    // Reading the codec's own output must give back the same identities in the same order.
    const DecodedClipboardFragment again = decoded(bytes);
    EXPECT_EQ(ids(again.fragment), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(again.fragment.elements()[0].kind(), read.fragment.elements()[0].kind());
    // Images have no kind of their own here; the element is carried as unsupported with its type
    // text intact.
    EXPECT_EQ(again.fragment.elements()[1].kind().asUnsupported()->type, "image");
    // Both references survive the round trip, including any held by the unsupported element.
    EXPECT_EQ(ExcalidrawClipboardCodec::referencedFileIDs(again.fragment.elements()),
              (std::set<std::string>{"f1", "f2"}));
}

TEST(ClipboardCodec, DecodesStrictly) {
    // One byte more than the string limit of 20 set below.
    const std::string longText(21, 'x');
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<Reason> failure; // none: decodes
        std::vector<std::string> ids;
        const char* files;
    };
    // Two rows are easy to misread. A reference to the absent file "gone" is tolerated, and f2 is
    // kept because an element names it although that element is no image. In the depth row the
    // root, the elements array and the element are three levels and the seven inner arrays make
    // ten, against a limit of 8.
    const Case cases[] = {
        {"no elements", payload(""), Reason::emptyFragment(), {}, ""},
        {"an entry that is not an object", payload("5"), Reason::invalidStructure(), {}, ""},
        {"files an array", payload(R"({"id":"a"})", R"(,"files":[])"), Reason::invalidStructure(), {}, ""},
        {"files null", payload(R"({"id":"a"})", R"(,"files":null)"), std::nullopt, {"a"}, "{}"},
        {"files absent", payload(R"({"id":"a"})"), std::nullopt, {"a"}, "{}"},
        {"one of two files referenced",
         payload(R"({"id":"a","fileId":"f2"},{"id":"b","type":"image","fileId":"gone"})",
                 R"(,"files":{"f1":{"n":1},"f2":{"n":2}})"),
         std::nullopt,
         {"a", "b"},
         R"({"f2":{"n":2}})"},
        {"a repeated identity",
         payload(R"({"id":"a"},{"id":"a"})"),
         Reason::duplicateSourceIdentity(),
         {},
         ""},
        {"a repeated identity spelled decomposed, the second deleted",
         payload("{\"id\":\"caf\u00e9\"},{\"id\":\"cafe\u0301\",\"isDeleted\":true}"),
         Reason::duplicateSourceIdentity(),
         {},
         ""},
        {"entries without identity get fresh ones",
         payload(R"({"type":"rectangle"},{"id":""})"),
         std::nullopt,
         {"id-1", "id-2"},
         "{}"},
        {"a deleted member",
         payload(R"({"id":"a"},{"id":"b","isDeleted":true})"),
         Reason::deletedMember(),
         {},
         ""},
        {"a document is not a payload",
         R"({"type":"excalidraw","elements":[{"id":"a"}]})",
         Reason::invalidStructure(),
         {},
         ""},
        {"no type", R"({"elements":[{"id":"a"}]})", Reason::invalidStructure(), {}, ""},
        {"no elements array",
         R"({"type":"excalidraw/clipboard","elements":{}})",
         Reason::invalidStructure(),
         {},
         ""},
        {"not an object", "[]", Reason::invalidStructure(), {}, ""},
        {"not JSON", "{\"type\"", Reason::malformedJSON(), {}, ""},
        {"a string over the limit",
         payload(R"({"id":")" + longText + R"("})"),
         Reason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::stringBytes),
         {},
         ""},
        {"too many elements",
         payload("{},{},{}"),
         Reason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::elementCount),
         {},
         ""},
        {"too deep",
         payload(R"({"k":[[[[[[[0]]]]]]]})"),
         Reason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::nestingDepth),
         {},
         ""},
        {"too long",
         payload("{}", std::string(300, ' ')),
         Reason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::documentBytes),
         {},
         ""},
    };
    // "excalidraw/clipboard" is 20 bytes long.
    const ExcalidrawClipboardCodec small{
        DocumentTest::limits({.documentBytes = 300, .elements = 2, .stringBytes = 20, .nestingDepth = 8})};
    // Providers are made anew for each row, so generated identities start again at id-1 whatever
    // the rows before used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = small.decode(c.bytes, FixedProviders::deterministic());
        // Failing rows leave the ids and files columns unused. The whole reason is compared, so a
        // limit failure must also name the right limit.
        if (c.failure) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.failure) << static_cast<int>(result.error().kind());
        } else {
            ASSERT_TRUE(result.has_value()) << static_cast<int>(result.error().kind());
            EXPECT_EQ(ids(result->fragment), c.ids);
            EXPECT_EQ(CodecTest::text(result->fragment.files()), c.files);
        }
    }
}

// The first element has no identity and would need a fresh one, so a provider that counts its
// calls shows whether any element was read before the duplicate was refused.
TEST(ClipboardCodec, RefusesRepeatedIdentitiesBeforeReadingAnyElement) {
    int minted = 0;
    // The counter is captured by reference, so the test sees calls made through the providers
    // handed to the codec.
    const ElementProviders providers{ElementIDProvider([&minted] {
                                         ++minted;
                                         return *ElementID::fromRawValue("new-" + std::to_string(minted));
                                     }),
                                     FixedProviders::fixedClock(1), FixedProviders::counting(1)};
    const auto result = clipboardCodec.decode(payload(R"({},{"id":"a"},{"id":"a"})"), providers);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), Reason::duplicateSourceIdentity());
    EXPECT_EQ(minted, 0);
}

// Recognition is a weaker question than decoding: a payload whose elements member is the number 5
// is still recognized, though decoding would refuse it.
TEST(ClipboardCodec, RecognizesOnlyPayloadsWithinTheLimits) {
    const ExcalidrawClipboardCodec small{DocumentTest::limits({.documentBytes = 64, .nestingDepth = 4})};
    struct Case {
        const char* label;
        std::string bytes;
        bool recognized;
    };
    // Against the 64 byte limit the bare payload has 45 bytes and passes, while 40 more spaces
    // make 85. In the depth row the root object, three arrays and the number inside them are five
    // levels against 4.
    const Case cases[] = {
        {"a payload", payload(""), true},
        {"a payload that will not decode", R"({"type":"excalidraw/clipboard","elements":5})", true},
        {"a document", R"({"type":"excalidraw"})", false},
        {"plain text", "hello", false},
        {"too long", payload("", std::string(40, ' ')), false},
        {"too deep", R"({"type":"excalidraw/clipboard","k":[[[1]]]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(small.recognizes(c.bytes), c.recognized);
    }
}

TEST(ExcalidrawClipboardDecoder, DecodesItsTypesAndPayloadsInText) {
    const ExcalidrawClipboardDecoder decoder(clipboardCodec);
    // The order is part of the contract: the application's own type comes before the general
    // Excalidraw type.
    EXPECT_EQ(decoder.acceptedIdentifiers(),
              (std::vector<std::string>{"com.vantiro.mac.scene-fragment",
                                        "application/vnd.excalidraw.clipboard+json"}));
    const ElementProviders providers = FixedProviders::deterministic();
    const std::string valid = payload(R"({"id":"a"})");

    // The representation's identifier is not looked at.
    const ClipboardDecodeOutcome fromAnyType = decoder.decode({"public.png", valid}, providers);
    // Has to stop the test on failure, because the next line dereferences the fragment.
    ASSERT_EQ(fromAnyType.kind(), ClipboardDecodeOutcome::Kind::decoded);
    EXPECT_EQ(ids(fromAnyType.fragment()->fragment), std::vector<std::string>{"a"});
    // Under a declared type even plain words count as a broken payload. The same words passed as
    // text are merely not recognized, as checked further down.
    EXPECT_EQ(decoder.decode({"x", "plain words"}, providers),
              ClipboardDecodeOutcome::recognizedInvalid(Reason::malformedJSON()));

    // Both calls get fresh providers, so that values drawn during decoding cannot make the two
    // outcomes differ.
    const ClipboardDecodeOutcome fromText = decoder.decodeText(valid, FixedProviders::deterministic());
    EXPECT_EQ(fromText,
              decoder.decode({"com.vantiro.mac.scene-fragment", valid}, FixedProviders::deterministic()));
    EXPECT_EQ(decoder.decodeText("plain words", providers), ClipboardDecodeOutcome::notRecognized());
    EXPECT_EQ(decoder.decodeText(R"({"type":"excalidraw"})", providers),
              ClipboardDecodeOutcome::notRecognized());
    // Once text is recognized as a payload its failure is reported, and it no longer passes for
    // ordinary text.
    EXPECT_EQ(decoder.decodeText(payload(""), providers),
              ClipboardDecodeOutcome::recognizedInvalid(Reason::emptyFragment()));
}

} // namespace

} // namespace vantiro
