/*
 * Builds one large drawing document as indented JSON from fixed-seed random draws, mixing element
 * kinds, missing fields and member orders as older and newer writers leave them. The public
 * realisticText at the end writes the document compactly, element by element, then indents it in
 * one pass. RealisticState travels through the element writers with the random stream and the IDs,
 * frames and image files so far, so later parts can refer to earlier ones. That one stream feeds
 * every choice, so adding, removing or moving a draw changes what follows. The helpers pass
 * finished JSON text around, so strings must be escaped before they are quoted.
 */
#include "tests/Common/RealisticDocument.hpp"

#include "tests/Common/FixedDraws.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

namespace SyntheticDocument {

namespace {

// The realistic style's own seed, and the draws its figures are made of.
class RealisticDraws : public FixedDraws {
public:
    // A xorshift state of zero stays zero for good, so this seed must not be zero. Changing it
    // changes every generated document.
    RealisticDraws() : FixedDraws(0xD1B54A32D192ED03ULL) {}
    // True `perThousand` times in a thousand.
    bool chance(int perThousand) { return static_cast<int>((*this)() % 1000) < perThousand; }
    // In [low, high].
    int between(int low, int high) { return low + static_cast<int>((*this)() % (high - low + 1)); }
    // In [0, 1).
    double unit() { return static_cast<double>((*this)() >> 11) * 0x1p-53; }
};

// The shortest text that reads back as the same double, as the web writer prints numbers.
std::string realisticNumber(double value) {
    // The shortest round-trip form of a double takes at most 24 characters, so 32 leaves room and
    // the error result needs no handling. Whole values print without a fraction: 20.0 becomes 20.
    // The value must be finite, as JSON has no infinity or NaN.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

// Adds the quotes and escapes nothing, so the text must already be valid inside a JSON string.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A coordinate as drawing leaves it: whole, halves, or a full double from a zoomed pointer.
double realisticCoordinate(RealisticDraws& draw, int range) {
    // The cast to a signed type comes before the subtraction; in unsigned arithmetic a small
    // remainder would wrap round to a huge number. With a range of 600 the remainder is 0 to 1199
    // and the result -600 to 599.
    const double whole = static_cast<double>(static_cast<std::int64_t>(draw() % (2 * range)) - range);
    // Two of the four outcomes fall to the default, so half the coordinates carry a long fraction,
    // a quarter are whole and a quarter end in .5.
    switch (draw() % 4) {
    case 0:
        return whole;
    case 1:
        return whole + 0.5;
    default:
        return whole + draw.unit();
    }
}

// Identifiers as the web writer makes them: 21 characters of letters, digits, '_' and '-'.
std::string realisticID(RealisticDraws& draw) {
    static constexpr std::string_view alphabet =
        "useandom-26T198340PX75pxJACKVERYMINDBUSHWOLF_GQZbfghjklqvwyzrict";
    // Takes one draw per character. Nothing checks for duplicates; with 21 characters a repeat is
    // not to be expected.
    std::string id(21, ' ');
    for (char& c : id)
        c = alphabet[draw() % alphabet.size()];
    return id;
}

// Text as people type it: words, line breaks, quotes, accents, other scripts and emoji (written raw,
// as the web writer leaves non-ASCII characters).
std::string realisticText(RealisticDraws& draw) {
    // Each word is the inside of a JSON string: the quoted one already carries its backslashes,
    // and the line break below is a backslash followed by n, not a newline character. A new word
    // containing a quote or backslash needs the same treatment.
    static constexpr std::array<std::string_view, 24> words{
        "the",   "plan",   "API",    "server", "user",       "flow",   "todo:",  "café",
        "naïve", "review", "deploy", "cache",  "\\\"ok\\\"", "→",      "日本語", "données",
        "🙂",  "step",   "queue",  "and",    "client",     "Straße", "v2",     "(draft)"};
    // One text in ten is a long note of 40 to 120 words; the others have 1 to 14.
    const int count = draw.chance(100) ? draw.between(40, 120) : draw.between(1, 14);
    std::string text;
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            text += draw.chance(120) ? "\\n" : " ";
        text += words[draw() % words.size()];
    }
    return text;
}

// Walks from the origin, adding a random offset to the previous point each time. The lopsided x
// offset makes the path drift to the right: with a step of 180, x moves by -54 to 126 and y by -90
// to 90. A count of 1 gives the origin alone.
std::string realisticPoints(RealisticDraws& draw, int count, double step) {
    std::string points = "[[0,0]";
    double x = 0, y = 0;
    for (int p = 1; p < count; ++p) {
        x += (draw.unit() - 0.3) * step;
        y += (draw.unit() - 0.5) * step;
        points += ",[" + realisticNumber(x) + "," + realisticNumber(y) + "]";
    }
    return points + "]";
}

// Lives for one document and must be passed on by reference, since a copy would repeat the same
// draws. The ids list holds finished elements of every kind, frames just those of type "frame",
// and fileIDs one entry per image in the order written.
struct RealisticState {
    RealisticDraws draw;
    std::vector<std::string> ids;
    std::vector<std::string> frames;
    std::vector<std::string> fileIDs;
    int ordered = 0; // order keys written so far
};

// One member, its value already JSON text.
using RealisticMember = std::pair<std::string_view, std::string>;

// The next order key: "a0" … "az", then "b10" … "bzz", "c100" … (base 62 digits, ascending). One in ten
// repeats the one before it, as merged drawings do.
std::string realisticOrderKey(RealisticState& state) {
    // The digits stand in ascending byte order, so comparing two keys as plain bytes orders them
    // as their numbers do.
    static constexpr std::string_view digits =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Stepping the counter back makes the next number equal the last one. The first key has
    // nothing to repeat and takes no draw.
    if (state.ordered > 0 && !state.draw.chance(900))
        --state.ordered;
    int n = state.ordered++;
    std::string key;
    char head = 'a';
    // Takes off the numbers that shorter keys use up, moving the head letter on for each width.
    // For n = 100 it takes off 62, leaving 38 with head b and two digits, so the key is b0c. The
    // head letter rises with the width, so longer keys sort after shorter ones.
    for (int width = 1, span = 62; n >= span; ++width, span *= 62, ++head)
        n -= span;
    // Digits come out lowest first, so each is inserted at the front. Running for the full width
    // pads with zeros, which keeps keys with the same head equally long and therefore comparable.
    for (int width = head - 'a' + 1; width > 0; --width, n /= 62)
        key.insert(key.begin(), digits[static_cast<std::size_t>(n % 62)]);
    return head + key;
}

// Picks an earlier element whatever its kind, so a text's container may well be another text.
// Before anything is written it returns a fresh ID that names no element, which also avoids a
// remainder by zero.
std::string realisticReference(RealisticState& state) {
    return state.ids.empty() ? realisticID(state.draw) : state.ids[state.draw() % state.ids.size()];
}

// Gives null 45 times in 100, otherwise an object with focus in [-1, 1) and gap in [1, 9). The two
// trailing members are drawn separately, so a binding may have both, either or neither.
std::string realisticBinding(RealisticState& state) {
    RealisticDraws& draw = state.draw;
    if (draw.chance(450))
        return "null";
    std::string binding = R"({"elementId":")" + realisticReference(state) + R"(","focus":)" +
                          realisticNumber(draw.unit() * 2 - 1) + R"(,"gap":)" +
                          realisticNumber(1 + draw.unit() * 8);
    if (draw.chance(400))
        binding += R"(,"fixedPoint":null)";
    if (draw.chance(150))
        binding += R"(,"mode":null)";
    return binding + "}";
}

// The members an element of this kind adds after the common ones, in the web writer's order.
std::vector<RealisticMember> realisticKindMembers(RealisticState& state, std::string_view type,
                                                  bool olderWriter) {
    // Rectangles, ellipses and diamonds match no branch and get an empty list. Skipped branches
    // take no draws, so the kind and the writer also decide how far the random stream advances.
    RealisticDraws& draw = state.draw;
    std::vector<RealisticMember> members;
    if (type == "text") {
        // Built once because text and originalText must agree; a second call would draw different
        // words.
        const std::string text = quoted(realisticText(draw));
        members.emplace_back("text", text);
        members.emplace_back("fontSize", realisticNumber(draw.chance(700) ? 20 : 16 + draw.between(0, 20)));
        members.emplace_back("fontFamily", std::to_string(draw.between(1, 8)));
        members.emplace_back("textAlign", draw.chance(700) ? "\"left\"" : "\"center\"");
        if (!olderWriter)
            members.emplace_back("verticalAlign", draw.chance(700) ? "\"top\"" : "\"middle\"");
        // Newer writers include containerId without a draw, older ones 30 times in 100. Three in
        // four of those written are null.
        if (!olderWriter || draw.chance(300))
            members.emplace_back("containerId",
                                 draw.chance(750) ? "null" : quoted(realisticReference(state)));
        if (!olderWriter) {
            members.emplace_back("originalText", text);
            members.emplace_back("autoResize", "true");
            members.emplace_back("lineHeight", "1.25");
        } else {
            members.emplace_back("baseline", std::to_string(draw.between(14, 40)));
        }
    } else if (type == "arrow" || type == "line") {
        const int count = draw.chance(800) ? 2 : draw.between(3, 7);
        members.emplace_back("points", realisticPoints(draw, count, 180));
        members.emplace_back("lastCommittedPoint", "null");
        // A line gets null at both ends and takes no draws for its bindings; an arrow draws each
        // end separately.
        members.emplace_back("startBinding", type == "arrow" ? realisticBinding(state) : "null");
        members.emplace_back("endBinding", type == "arrow" ? realisticBinding(state) : "null");
        members.emplace_back("startArrowhead", draw.chance(900) ? "null" : "\"dot\"");
        if (!olderWriter) {
            members.emplace_back("endArrowhead", type == "arrow" ? "\"arrow\"" : "null");
            members.emplace_back(type == "arrow" ? "elbowed" : "polygon", "false");
        }
    } else if (type == "freedraw") {
        // One stroke in five is long, at 200 to 500 points. The count is kept in a variable
        // because the pressures below need exactly one entry per point.
        const int count = draw.chance(200) ? draw.between(200, 500) : draw.between(30, 150);
        members.emplace_back("points", realisticPoints(draw, count, 6));
        if (!olderWriter) {
            std::string pressures = "[";
            // Rounds each pressure to a multiple of 1/4096; the result lies between 0 and 1, both
            // ends included.
            for (int p = 0; p < count; ++p)
                pressures += (p > 0 ? "," : "") + realisticNumber(std::round(draw.unit() * 4096) / 4096);
            members.emplace_back("pressures", pressures + "]");
            members.emplace_back("simulatePressure", "false");
        }
        members.emplace_back("lastCommittedPoint", "[" + realisticNumber(draw.unit() * 40) + "," +
                                                       realisticNumber(draw.unit() * 40) + "]");
    } else if (type == "image") {
        std::string fileID;
        for (int k = 0; k < 40; ++k)
            fileID += "0123456789abcdef"[draw() % 16];
        // Remembered so that realisticFiles can write an entry under the same ID; without it the
        // image would name a file the document lacks.
        state.fileIDs.push_back(fileID);
        members.emplace_back("status", "\"saved\"");
        members.emplace_back("fileId", quoted(fileID));
        members.emplace_back("scale", "[1,1]");
        members.emplace_back("crop", "null");
    } else if (type == "frame" || type == "magicframe") {
        members.emplace_back("name",
                             draw.chance(500) ? "null" : quoted("Frame " + std::to_string(draw() % 90)));
    } else if (type == "embeddable" || type == "iframe") {
        members.emplace_back("validated", draw.chance(500) ? "true" : "null");
    }
    return members;
}

// The order of common members for one of the writers. A listed key the element lacks is passed
// over, and a member not listed goes after the listed ones, which is how index gets its place with
// this order.
constexpr std::array<std::string_view, 25> typeFirstOrder{
    "type",        "version",     "versionNonce",    "isDeleted",     "id",      "fillStyle",
    "strokeWidth", "strokeStyle", "roughness",       "opacity",       "angle",   "x",
    "y",           "strokeColor", "backgroundColor", "width",         "height",  "seed",
    "groupIds",    "frameId",     "roundness",       "boundElements", "updated", "link",
    "locked"};
// This list names every common member, so nothing is left over when it is used. A new common
// member should be added here too, or it lands at the end.
constexpr std::array<std::string_view, 26> idFirstOrder{"id",        "type",          "x",
                                                        "y",         "width",         "height",
                                                        "angle",     "strokeColor",   "backgroundColor",
                                                        "fillStyle", "strokeWidth",   "strokeStyle",
                                                        "roughness", "opacity",       "groupIds",
                                                        "frameId",   "index",         "roundness",
                                                        "seed",      "version",       "versionNonce",
                                                        "isDeleted", "boundElements", "updated",
                                                        "link",      "locked"};

std::string_view realisticType(RealisticDraws& draw) {
    const int roll = static_cast<int>(draw() % 1000);
    // The numbers are running upper bounds out of 1000. A roll of 400 is not below 290 or 370 but
    // is below 410, so it gives a diamond; text covers 410 to 639, or 23 in 100. The last row
    // hands the remainder to rectangles and covers the highest roll, 999, so the loop always finds
    // a row.
    static constexpr std::array<std::pair<int, std::string_view>, 12> kinds{{
        {290, "rectangle"},
        {370, "ellipse"},
        {410, "diamond"},
        {640, "text"},
        {820, "arrow"},
        {880, "line"},
        {902, "freedraw"},
        {915, "image"},
        {935, "frame"},
        {945, "embeddable"},
        {950, "magicframe"},
        {1000, "rectangle"},
    }};
    for (const auto& [below, type] : kinds)
        if (roll < below)
            return type;
    return "rectangle";
}

// Appends one compact object to out in three steps: settle which fields are lacking, collect the
// members in a fixed order, then rearrange them as the chosen writer would. The position i affects
// just the group names.
void writeRealistic(std::string& out, int i, RealisticState& state, bool withoutOrderKeys) {
    RealisticDraws& draw = state.draw;
    const std::string_view type = realisticType(draw);
    const std::string id = realisticID(draw);
    // Older writers left out the newer fields; the rates are those of real documents.
    // Drawn in every style so that the realistic one's bytes stay as they were.
    const bool lacksIndex = draw.chance(670) || withoutOrderKeys;
    const bool lacksLocked = draw.chance(300);
    const bool lacksUpdated = draw.chance(220);
    const bool lacksFrameID = draw.chance(440);
    const bool lacksRoundness = draw.chance(380);
    const bool lacksLink = draw.chance(270);
    const bool lacksBoundElements = draw.chance(230);
    // About half the elements come from older writers, which also left out fields of their kind (and the
    // oldest a few style fields), each defaulted with a diagnostic.
    const bool olderWriter = draw.chance(600);
    // Drawn for older writers alone, so about a third of all elements (55% of 60%) also lack
    // strokeStyle and roughness.
    const bool oldestWriter = olderWriter && draw.chance(550);

    std::vector<RealisticMember> common;
    common.emplace_back("id", quoted(id));
    common.emplace_back("type", quoted(type));
    common.emplace_back("x", realisticNumber(realisticCoordinate(draw, 30000)));
    common.emplace_back("y", realisticNumber(realisticCoordinate(draw, 30000)));
    // The absolute value plus 1 keeps sizes at 1 or more: a drawn -600 gives a width of 601.
    common.emplace_back("width", realisticNumber(std::abs(realisticCoordinate(draw, 600)) + 1));
    common.emplace_back("height", realisticNumber(std::abs(realisticCoordinate(draw, 400)) + 1));
    common.emplace_back("angle", draw.chance(950) ? "0" : realisticNumber(draw.unit() * 6.283185307179586));
    static constexpr std::array<std::string_view, 6> colours{"\"#1e1e1e\"", "\"#e03131\"", "\"#2f9e44\"",
                                                             "\"#1971c2\"", "\"#f08c00\"", "\"#000000\""};
    common.emplace_back("strokeColor", std::string(colours[draw() % colours.size()]));
    common.emplace_back("backgroundColor", draw.chance(600) ? "\"transparent\"" : "\"#ffc9c9\"");
    static constexpr std::array<std::string_view, 4> fills{"\"solid\"", "\"hachure\"", "\"cross-hatch\"",
                                                           "\"zigzag\""};
    common.emplace_back("fillStyle", std::string(fills[draw() % fills.size()]));
    common.emplace_back("strokeWidth", draw.chance(700) ? "2" : draw.chance(500) ? "1" : "4");
    if (!oldestWriter) {
        common.emplace_back("strokeStyle", draw.chance(850) ? "\"solid\"" : "\"dashed\"");
        common.emplace_back("roughness", std::to_string(draw.between(0, 2)));
    }
    common.emplace_back("opacity", draw.chance(900) ? "100" : std::to_string(draw.between(10, 90)));
    std::string groups = "[";
    if (draw.chance(300)) {
        // Nested groups: the innermost first, each enclosing one a few elements wider.
        const int depth = draw.between(1, 3);
        // Six neighbours share an innermost number, and each level outwards is five times wider.
        // For i = 100 the numbers are 16, 3 and 0, giving g0-16, g1-3 and g2-0. Elements that
        // share a number at one level share it at every level further out, so the groups nest.
        std::uint64_t group = static_cast<std::uint64_t>(i / 6);
        for (int level = 0; level < depth; ++level, group /= 5)
            groups +=
                (level > 0 ? ",\"g" : "\"g") + std::to_string(level) + "-" + std::to_string(group) + "\"";
    }
    common.emplace_back("groupIds", groups + "]");
    // Frames are listed once written, so this names an earlier one. The emptiness test must come
    // first: it avoids a remainder by zero, and it skips the draw while there is no frame.
    if (!lacksFrameID)
        common.emplace_back("frameId", !state.frames.empty() && draw.chance(80)
                                           ? quoted(state.frames[draw() % state.frames.size()])
                                           : "null");
    // The key is made only when it is written, so elements without one leave no gap in the
    // sequence.
    if (!lacksIndex)
        common.emplace_back("index", quoted(realisticOrderKey(state)));
    if (!lacksRoundness)
        common.emplace_back("roundness", draw.chance(350)   ? "null"
                                         : draw.chance(500) ? R"({"type":3})"
                                                            : R"({"type":2})");
    common.emplace_back("seed", std::to_string(draw() % 2147483647));
    common.emplace_back("version", std::to_string(draw.between(1, 400)));
    common.emplace_back("versionNonce", std::to_string(draw() % 2147483647));
    common.emplace_back("isDeleted", draw.chance(30) ? "true" : "false");
    if (!lacksBoundElements) {
        // This element's own ID is not in the list yet, so it is never bound to itself.
        std::string bound = "null";
        if (draw.chance(450)) {
            bound = "[";
            const int count = draw.between(1, 3);
            for (int b = 0; b < count; ++b)
                bound += std::string(b > 0 ? "," : "") + R"({"id":")" + realisticReference(state) +
                         R"(","type":)" + (draw.chance(700) ? "\"arrow\"}" : "\"text\"}");
            bound += "]";
        }
        common.emplace_back("boundElements", bound);
    }
    if (!lacksUpdated)
        common.emplace_back("updated", std::to_string(1640995200000 + draw() % 94608000000));
    if (!lacksLink)
        common.emplace_back(
            "link", draw.chance(950) ? "null" : quoted("https://example.com/doc/" + realisticID(draw)));
    if (!lacksLocked)
        common.emplace_back("locked", draw.chance(980) ? "false" : "true");

    std::vector<RealisticMember> kind = realisticKindMembers(state, type, olderWriter);
    if (olderWriter && type != "text" && draw.chance(500))
        kind.emplace_back("strokeSharpness", draw.chance(500) ? "\"sharp\"" : "\"round\"");

    // The member order of one of the two writers.
    const bool typeFirst = draw.chance(500);
    std::vector<RealisticMember> ordered;
    ordered.reserve(common.size() + kind.size());
    // Moves one common member to the ordered list and empties its value to mark it as taken. The
    // explicit clear is needed because a moved-from string may still hold something, and the
    // member would then be written twice. The mark relies on no common member having an empty
    // value; missing ones are written as null or left out altogether.
    const auto take = [&](std::string_view key) {
        const auto found = std::find_if(common.begin(), common.end(),
                                        [&](const RealisticMember& member) { return member.first == key; });
        if (found != common.end() && !found->second.empty()) {
            ordered.push_back(std::move(*found));
            found->second.clear();
        }
    };
    if (typeFirst)
        for (const std::string_view key : typeFirstOrder)
            take(key);
    else
        for (const std::string_view key : idFirstOrder)
            take(key);
    for (RealisticMember& member : common) // the order key, where the first writer puts it: last
        if (!member.second.empty())
            ordered.push_back(std::move(member));
    for (RealisticMember& member : kind)
        ordered.push_back(std::move(member));

    out += '{';
    for (std::size_t m = 0; m < ordered.size(); ++m) {
        out += m > 0 ? ",\"" : "\"";
        out += ordered[m].first;
        out += "\":";
        out += ordered[m].second;
    }
    out += '}';
    // Recorded last, so references made while writing this element could reach only earlier ones.
    // A magicframe joins the ids but is not offered as a frameId.
    state.ids.push_back(id);
    if (type == "frame")
        state.frames.push_back(id);
}

// Dozens of settings in no particular order, as the web writer keeps them.
std::string realisticSettings(RealisticDraws& draw) {
    std::vector<std::string> members{
        R"("gridSize":20)",
        R"("gridStep":5)",
        R"("gridModeEnabled":false)",
        R"("viewBackgroundColor":"#ffffff")",
        R"("currentItemStrokeColor":"#1e1e1e")",
        R"("currentItemBackgroundColor":"transparent")",
        R"("currentItemFillStyle":"solid")",
        R"("currentItemStrokeWidth":2)",
        R"("currentItemStrokeStyle":"solid")",
        R"("currentItemRoughness":1)",
        R"("currentItemOpacity":100)",
        R"("currentItemFontFamily":5)",
        R"("currentItemFontSize":20)",
        R"("currentItemTextAlign":"left")",
        R"("currentItemStartArrowhead":null)",
        R"("currentItemEndArrowhead":"arrow")",
        R"("currentItemArrowType":"round")",
        R"("currentItemRoundness":"round")",
        R"("currentChartType":"bar")",
        R"("scrollX":-1234.5678901234)",
        R"("scrollY":876.25)",
        R"("zoom":{"value":0.7000000000000001})",
        R"("theme":"light")",
        R"("name":"Untitled-2024-03-05-1412")",
        R"("exportBackground":true)",
        R"("exportEmbedScene":false)",
        R"("exportWithDarkMode":false)",
        R"("exportScale":1)",
        R"("objectsSnapModeEnabled":false)",
        R"("zenModeEnabled":false)",
        R"("viewModeEnabled":false)",
        R"("penMode":false)",
        R"("penDetected":false)",
        R"("showStats":false)",
        R"("lastPointerDownWith":"mouse")",
        R"("selectedElementIds":{})",
        R"("selectedGroupIds":{})",
        R"("editingGroupId":null)",
        R"("openSidebar":null)",
        R"("frameRendering":{"enabled":true,"name":true,"outline":true,"clip":true})",
        R"("previousSelectedElementIds":{})",
        R"("collaborators":[])",
        R"("isBindingEnabled":true)",
        R"("scrolledOutside":false)",
    };
    // A Fisher-Yates shuffle from the back: position k - 1 is swapped with one of the first k,
    // itself included. Swapping keeps each setting present exactly once.
    for (std::size_t k = members.size(); k > 1; --k)
        std::swap(members[k - 1], members[draw() % k]);
    std::string settings = "{";
    for (std::size_t k = 0; k < members.size(); ++k)
        settings += (k > 0 ? "," : "") + members[k];
    return settings + "}";
}

// Writes one entry per image in the order the images were written, so it must run after the last
// element. A document without images gets an empty object.
std::string realisticFiles(RealisticState& state) {
    RealisticDraws& draw = state.draw;
    static constexpr std::string_view base64 =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string files = "{";
    for (std::size_t f = 0; f < state.fileIDs.size(); ++f) {
        const std::string& fileID = state.fileIDs[f];
        // Base64 turns three bytes into four characters, so a length divisible by four needs no
        // padding. The 250 to 2000 groups give 1000 to 8000 characters, which are random and not
        // an encoded picture.
        std::string data(static_cast<std::size_t>(draw.between(250, 2000)) * 4, 'A');
        for (char& c : data)
            c = base64[draw() % base64.size()];
        const std::string created = std::to_string(1640995200000 + draw() % 94608000000);
        files += (f > 0 ? ",\"" : "\"") + fileID + R"(":{"mimeType":"image/png","id":")" + fileID +
                 R"(","dataURL":"data:image/png;base64,)" + data + R"(","created":)" + created +
                 R"(,"lastRetrieved":)" + created + "}";
    }
    return files + "}";
}

// Indents compact JSON by two spaces a level, one member or element a line, as JSON.stringify(value,
// null, 2) does; empty arrays and objects stay "[]" and "{}".
std::string indentedLikeTheWebWriter(std::string_view compact) {
    // Expects valid JSON with no whitespace outside strings and does not check it. The scan tracks
    // just the depth and whether it is inside a string; bytes of non-ASCII characters never equal
    // a bracket or quote in UTF-8, so they pass through untouched.
    std::string out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    bool inString = false;
    const auto newline = [&](int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    for (std::size_t k = 0; k < compact.size(); ++k) {
        const char c = compact[k];
        // Inside a string, brackets, commas and colons are plain text. The character after a
        // backslash is copied without being looked at, so an escaped quote does not end the
        // string.
        if (inString) {
            out += c;
            if (c == '\\') {
                out += compact[++k];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            out += c;
            break;
        case '{':
        case '[':
            out += c;
            // An empty pair is copied whole and leaves the depth alone; otherwise the closing
            // bracket would get a line of its own.
            if (k + 1 < compact.size() && (compact[k + 1] == '}' || compact[k + 1] == ']')) {
                out += compact[++k];
            } else {
                newline(++depth);
            }
            break;
        case '}':
        case ']':
            // The depth drops before the line break, so the closing bracket lines up with the line
            // that opened it.
            newline(--depth);
            out += c;
            break;
        case ',':
            out += c;
            newline(depth);
            break;
        case ':':
            out += ": ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// When minimumBytes is set, elementCount is ignored and elements are added until the measured size
// reaches it; a minimum no larger than the opening text gives no elements. The source is inserted
// as it is, so it must need no escaping.
std::string realisticText(const Options& options) {
    std::string compact;
    compact.reserve(options.minimumBytes ? *options.minimumBytes : 8u << 20);
    compact += R"({"type":"excalidraw","version":2,"source":")" + options.source + R"(","elements":[)";
    RealisticState state;
    // The size asked for is that of the indented text, measured element by element as it is written.
    std::size_t indentedBytes = compact.size();
    for (int i = 0; options.minimumBytes ? indentedBytes < *options.minimumBytes : i < options.elementCount;
         ++i) {
        if (i > 0)
            compact += ',';
        const std::size_t start = compact.size();
        // The older style leaves out every order key. The draws for those keys are skipped as
        // well, so the two styles come to differ in more than the index member.
        writeRealistic(compact, i, state, options.style == Style::older);
        // Inside the document every line of an element is indented by two more levels.
        const std::string indented = indentedLikeTheWebWriter(std::string_view(compact).substr(start));
        // Each line break inside the element gains four spaces, and the 6 covers the element's own
        // line break, four spaces and comma. An element of 30 lines has 29 breaks, so it adds 116
        // + 6 to its own size. Settings and files are not counted, so the result ends up longer
        // than the minimum.
        indentedBytes += indented.size() +
                         4 * static_cast<std::size_t>(std::count(indented.begin(), indented.end(), '\n')) + 6;
    }
    compact +=
        R"(],"appState":)" + realisticSettings(state.draw) + R"(,"files":)" + realisticFiles(state) + "}";
    // The indented copies in the loop served for measuring alone; the text returned comes from
    // this single pass over the compact document.
    return indentedLikeTheWebWriter(compact);
}

} // namespace SyntheticDocument

} // namespace vantiro
