/*
 * Turns a program of seeds into a stored drawing and reads that drawing back as a snapshot. Each
 * element seed becomes a draft, and the link seeds then edit the drafts in order, because a later
 * link builds on the bindings, labels and groups left by earlier ones. Only after that are order
 * keys assigned, optional damage done and the drafts written out as JSON. The random choices come
 * from streams seeded by the program, so the same program gives the same document. Side streams,
 * seeded by XOR with a constant, keep rare extras from shifting the main draws.
 */
#include "SceneGenerator.hpp"

#include "RandomEdits.hpp"

#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace vantiro {

namespace Conformance {

namespace {

// The result of the conversion is dereferenced unchecked, so callers must pass a value that
// JSONNumber::from accepts.
JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}
JSONValue integer(std::int64_t value) {
    return JSONValue::number(JSONNumber::integer(value));
}
JSONValue string(std::string_view text) {
    return JSONValue::string(text);
}
JSONValue boolean(bool value) {
    return JSONValue::boolean(value);
}
JSONValue point(double x, double y) {
    return JSONValue::array({number(x), number(y)});
}

// Members come out in sorted key order, because the map is walked in order; the order in which
// callers filled it has no effect on the document.
JSONObject object(const std::map<std::string, JSONValue>& members) {
    std::vector<JSONObject::Member> list;
    for (const auto& [key, value] : members)
        list.push_back({key, value});
    return JSONObject(std::move(list));
}

// Unknown keys never clash with a key the system reads at any level.
void addUnknownKeys(Random& random, std::map<std::string, JSONValue>& members, std::uint64_t numerator) {
    // Each round goes on with a chance of numerator in 8, so 4 adds about one key on average and 0
    // adds none. The numerator must stay below 8 or the loop would not end. With only six names, a
    // repeated name overwrites the earlier value.
    while (random.chance(numerator, 8))
        members["x-keep-" + std::to_string(random.below(6))] = randomJSON(random, 3);
}

// The pools hold odd values beside ordinary ones, such as an empty string or "not a colour".
// Adding or removing an entry changes what existing seeds pick, since the index is drawn over the
// array's length.
const char* const strokeColors[] = {"#1e1e1e", "#e03131",   "#2f9e44",     "transparent",
                                    "#abc",    "#11223344", "not a colour"};
const char* const backgroundColors[] = {"transparent", "#ffec99", "#a5d8ff", "#fff", "", "hsl(1, 2%, 3%)"};
const char* const fillStyles[] = {"solid", "hachure", "cross-hatch", "zigzag", "dots"};
const char* const strokeStyles[] = {"solid", "dashed", "dotted", "wavy"};
const char* const arrowheads[] = {
    "arrow",           "bar", "dot", "triangle", "triangle_outline", "circle", "circle_outline", "diamond",
    "diamond_outline", "star"};
const char* const texts[] = {"Hello", "", "two\nlines", "naïve café ✓", "label", "\"quoted\" \\ text"};
const char* const textAligns[] = {"left", "center", "right", "justify"};
const char* const verticalAligns[] = {"top", "middle", "bottom", "baseline"};
const char* const unknownTypes[] = {"image", "frame", "embeddable", "magicframe", "iframe", "sticker"};

template <class T, std::size_t N> const T& pickFrom(Random& random, const T (&values)[N]) {
    return values[random.index(N)];
}

// A triangle has no stored type of its own: it is written as a closed line with a shape marker.
// The last kind stands for several stored types, drawn from unknownTypes.
enum class DraftKind { rectangle, ellipse, diamond, triangle, line, arrow, text, freeDraw, unknown };

// One stored element while the relationships are laid over it.
struct ElementDraft {
    DraftKind kind;
    std::string id;
    // Holds everything except the identifier, order key, links, groups and flags. Those stay in
    // the typed members below, so that links can still change them, and materialise writes them in
    // at the end.
    std::map<std::string, JSONValue> fields;
    // A nested group stands before the group that encloses it, as in {"g1", "g0"} when g1 was made
    // inside g0.
    std::vector<std::string> groupIDs;
    // Without a value this is written as null, while an empty vector is written as an empty array;
    // both forms occur in generated documents.
    std::optional<std::vector<JSONValue>> boundElements;
    std::optional<JSONValue> startBinding;
    std::optional<JSONValue> endBinding;
    std::optional<std::string> containerID;
    bool deleted = false;
    bool locked = false;

    // The kinds an arrow end may be bound to. Text counts here but not as a container, while lines
    // and arrows are the other way round.
    bool isTarget() const {
        return kind == DraftKind::rectangle || kind == DraftKind::ellipse || kind == DraftKind::diamond ||
               kind == DraftKind::triangle || kind == DraftKind::text;
    }
    bool isContainer() const {
        return kind == DraftKind::rectangle || kind == DraftKind::ellipse || kind == DraftKind::diamond ||
               kind == DraftKind::triangle || kind == DraftKind::line || kind == DraftKind::arrow;
    }
    // Keeps applyLink from giving a container a second label. Entries are dereferenced as objects,
    // which holds because addBound is what fills the list.
    bool hasTextEntry() const {
        if (!boundElements)
            return false;
        for (const JSONValue& entry : *boundElements) {
            const JSONValue* type = (*entry.asObject())["type"];
            if (type != nullptr && type->asString() == std::string_view("text"))
                return true;
        }
        return false;
    }
    // Appends without looking for an existing entry, so a caller that wants one entry per arrow
    // has to check first, as bind does.
    void addBound(Random& random, const std::string& id, std::string_view type) {
        std::map<std::string, JSONValue> entry{{"id", string(id)}, {"type", string(type)}};
        addUnknownKeys(random, entry, 1);
        if (!boundElements)
            boundElements.emplace();
        boundElements->push_back(JSONValue::object(object(entry)));
    }
    // Both id and type must match, since a one-sided link can list the same element under the
    // other type. When the last entry goes, the empty list remains and is written as an array, not
    // as null.
    void removeBound(const std::string& id, std::string_view type) {
        if (!boundElements)
            return;
        std::erase_if(*boundElements, [&](const JSONValue& entry) {
            const JSONObject& fields = *entry.asObject();
            return fields["id"]->asString() == std::string_view(id) && fields["type"]->asString() == type;
        });
    }
};

// The position goes into the identifier, and through it into the link text, but decides no draw.
// An element moved to another position therefore keeps its kind, geometry and style.
ElementDraft makeDraft(std::uint64_t seed, std::size_t position) {
    Random random(seed);
    ElementDraft draft;
    const std::uint64_t roll = random.below(100);
    // The thresholds are cumulative, so each share is the gap to the one before: a roll of 50 is
    // not below 45 but is below 65, which gives an arrow. Arrows (20 in 100) and texts (18) are
    // the commonest, and they are what bindings and labels need.
    draft.kind = roll < 14   ? DraftKind::rectangle
                 : roll < 22 ? DraftKind::ellipse
                 : roll < 30 ? DraftKind::diamond
                 : roll < 37 ? DraftKind::triangle
                 : roll < 45 ? DraftKind::line
                 : roll < 65 ? DraftKind::arrow
                 : roll < 83 ? DraftKind::text
                 : roll < 92 ? DraftKind::freeDraw
                             : DraftKind::unknown;
    // Identifiers whose text order differs from their z-order.
    draft.id = std::string(1, static_cast<char>('a' + random.below(26))) + std::to_string(position);
    // The position's digits already make the identifiers distinct, for example "k12" or "k12-é",
    // so suffixes can be added freely. Repeated identifiers come only from the damage step.
    if (random.chance(1, 10))
        draft.id += "-é";

    // Choices drawn from a stream of their own, so that the rest of the element is drawn as before:
    // identifiers and texts in every script and form, rare extremes.
    Random world(seed ^ 0x57041D5EEDull);
    // This suffix can follow the one above. The first choice is an e with a combining accent,
    // which a byte comparison keeps apart from a single-character é.
    if (world.chance(1, 8))
        draft.id += "-" + world.pick(std::vector<std::string>{"e\u0301", "\u56f3", "\U0001F642", "\u05E9",
                                                              "\u064A\u0651"});

    auto& f = draft.fields;
    f["x"] = number(random.coordinate(600));
    f["y"] = number(random.coordinate(600));
    // Kept in variables and stored after the switch, because a triangle replaces both with whole
    // numbers that its points depend on.
    double width = random.positive(300);
    double height = random.positive(200);
    // Three in four elements are unrotated. Of the rest, one in six gets 7.25, which as radians is
    // more than a full turn (about 6.28), so angles outside the usual range occur too.
    f["angle"] = number(random.chance(3, 4) ? 0.0 : random.chance(1, 6) ? 7.25 : random.coordinate(3.0));
    f["strokeColor"] = string(pickFrom(random, strokeColors));
    f["backgroundColor"] = string(pickFrom(random, backgroundColors));
    f["fillStyle"] = string(pickFrom(random, fillStyles));
    f["strokeWidth"] = number(random.chance(1, 5) ? 0.5 : static_cast<double>(random.between(0, 4)));
    f["strokeStyle"] = string(pickFrom(random, strokeStyles));
    f["roughness"] = integer(random.between(0, 2));
    // A quarter of the elements store null, a quarter an object and half leave the key out, so
    // that absent and null are both read.
    switch (random.below(4)) {
    case 0:
        f["roundness"] = JSONValue::null();
        break;
    case 1: {
        std::map<std::string, JSONValue> roundness{{"type", integer(random.between(1, 3))}};
        if (random.chance(1, 2))
            roundness["value"] = number(random.positive(40));
        addUnknownKeys(random, roundness, 2);
        f["roundness"] = JSONValue::object(object(roundness));
        break;
    }
    default:
        break;
    }
    // Whole and half steps from 0 to 100: a draw of 75 becomes 37.5.
    f["opacity"] = number(random.chance(2, 3) ? 100.0 : static_cast<double>(random.between(0, 200)) / 2);
    f["seed"] = integer(random.between(1, 2147483646));
    // The rare large range ends just under 2^53 (9007199254740992), up to which a double holds
    // every integer exactly.
    f["version"] =
        integer(random.chance(1, 12) ? random.between(1000000, 9007199254740000) : random.between(1, 40));
    // The largest version a file can hold exactly: the next edit makes one that no file can.
    if (world.chance(1, 60))
        f["version"] = integer(9223372036854774784);
    f["versionNonce"] = integer(random.between(0, 2147483646));
    // Built on a fixed base and not on the clock, so a rerun gives the same time. The spread is
    // just under 10^9 milliseconds, about eleven and a half days.
    f["updated"] = integer(1700000000000 + random.between(0, 999999999));
    if (random.chance(1, 4))
        f["frameId"] = JSONValue::null();
    if (random.chance(1, 4)) {
        std::map<std::string, JSONValue> custom;
        addUnknownKeys(random, custom, 5);
        f["customData"] = JSONValue::object(object(custom));
    }
    if (random.chance(1, 5))
        f["link"] = random.chance(1, 2) ? JSONValue::null() : string("https://example.org/board#" + draft.id);
    // An empty list also has an effect on linking: applyLink takes as a two-sided label only a
    // text with no list at all, so a text that gets one here is passed over.
    if (random.chance(1, 3))
        draft.boundElements.emplace();

    // Shared by lines and arrows. The first point is the origin and one to three more follow, so
    // there are at least two points.
    auto linearFields = [&](bool arrow) {
        std::vector<JSONValue> points{point(0, 0)};
        const std::size_t extra = random.chance(2, 3) ? 1 : static_cast<std::size_t>(random.between(2, 3));
        for (std::size_t k = 0; k < extra; ++k)
            points.push_back(point(random.coordinate(250), random.coordinate(250)));
        f["points"] = JSONValue::array(points);
        f["startArrowhead"] = random.chance(2, 3) ? JSONValue::null() : string(pickFrom(random, arrowheads));
        f["endArrowhead"] = random.chance(1, 3) ? JSONValue::null() : string(pickFrom(random, arrowheads));
        // Each kind gets only its own flag, and it is false; for a line this also tells it apart
        // from a triangle, which is stored as a line with polygon true.
        f[arrow ? "elbowed" : "polygon"] = boolean(false);
        if (random.chance(1, 5))
            f["lastCommittedPoint"] = point(random.coordinate(50), random.coordinate(50));
    };

    switch (draft.kind) {
    case DraftKind::rectangle:
        f["type"] = string("rectangle");
        break;
    case DraftKind::ellipse:
        f["type"] = string("ellipse");
        break;
    case DraftKind::diamond:
        f["type"] = string("diamond");
        break;
    case DraftKind::triangle: {
        f["type"] = string("line");
        // Drawn again from 1 upwards so that neither side is zero. For 100 by 60 the points are
        // (50,0), (100,60), (0,60) and (50,0) again, which closes the outline.
        width = static_cast<double>(random.between(1, 300));
        height = static_cast<double>(random.between(1, 300));
        f["points"] = JSONValue::array(
            {point(width / 2, 0), point(width, height), point(0, height), point(width / 2, 0)});
        f["polygon"] = boolean(true);
        f["startArrowhead"] = JSONValue::null();
        f["endArrowhead"] = JSONValue::null();
        std::map<std::string, JSONValue> custom{
            {"com.vantiro.mac", JSONValue::object(object({{"shape", string("triangle")}}))}};
        addUnknownKeys(random, custom, 2);
        // Replaces any customData drawn earlier, so the shape marker is present on every triangle.
        f["customData"] = JSONValue::object(object(custom));
        break;
    }
    case DraftKind::line:
        f["type"] = string("line");
        linearFields(false);
        break;
    case DraftKind::arrow:
        f["type"] = string("arrow");
        linearFields(true);
        break;
    case DraftKind::text: {
        f["type"] = string("text");
        // Drawn even when the line below replaces it, so that the main stream advances equally in
        // both cases.
        std::string text = pickFrom(random, texts);
        if (world.chance(1, 3))
            text = world.pick(RandomEdits::worldTexts());
        f["text"] = string(text);
        // One text in five stores an original that differs from the shown text.
        f["originalText"] = string(random.chance(4, 5) ? text : text + " (original)");
        f["fontSize"] = number(static_cast<double>(random.pick(std::vector<int>{16, 20, 28, 36})));
        f["fontFamily"] = integer(random.pick(std::vector<std::int64_t>{1, 2, 3, 5, 8, 99}));
        f["textAlign"] = string(pickFrom(random, textAligns));
        f["verticalAlign"] = string(pickFrom(random, verticalAligns));
        f["lineHeight"] = number(random.pick(std::vector<double>{1.25, 1.2, 1.35}));
        f["autoResize"] = boolean(random.chance(1, 2));
        f["baseline"] = number(random.positive(30));
        break;
    }
    case DraftKind::freeDraw: {
        f["type"] = string("freedraw");
        const bool simulate = random.chance(1, 2);
        // Points and pressures grow together, one pressure per point, beginning with 0.5 for the
        // origin. The short form has one to seven points.
        std::vector<JSONValue> points{point(0, 0)};
        std::vector<JSONValue> pressures{number(0.5)};
        const std::int64_t count = random.between(0, 6);
        for (std::int64_t k = 0; k < count; ++k) {
            points.push_back(point(random.coordinate(120), random.coordinate(120)));
            pressures.push_back(number(static_cast<double>(random.between(0, 100)) / 100));
        }
        // Now and then a stroke of thousands of samples.
        if (world.chance(1, 40)) {
            // A walk of small steps, each point adding to the last, so the long stroke stays
            // connected. It starts again from the origin, not from the last short point. Its draws
            // come from the side stream, so the options below are the same with or without it.
            double x = 0;
            double y = 0;
            for (std::int64_t k = world.between(1000, 4000); k > 0; --k) {
                x += world.coordinate(3);
                y += world.coordinate(3);
                points.push_back(point(x, y));
                pressures.push_back(number(static_cast<double>(world.between(0, 100)) / 100));
            }
        }
        f["points"] = JSONValue::array(points);
        f["simulatePressure"] = boolean(simulate);
        // A simulated stroke stores an empty list. Its pressures are drawn all the same, so the
        // choice does not shift later draws.
        f["pressures"] = simulate ? JSONValue::array({}) : JSONValue::array(pressures);
        std::map<std::string, JSONValue> options{
            {"variability", string(random.pick(std::vector<std::string>{"variable", "constant", "jittery"}))},
            {"streamline", number(static_cast<double>(random.between(0, 10)) / 10)}};
        addUnknownKeys(random, options, 2);
        f["strokeOptions"] = JSONValue::object(object(options));
        break;
    }
    case DraftKind::unknown:
        f["type"] = string(pickFrom(random, unknownTypes));
        f["status"] = string("saved");
        // An image names an embedded file, which travels with it through copy and paste.
        if (*f["type"].asString() == "image" && random.chance(3, 4))
            f["fileId"] = string("file-" + std::to_string(random.below(5)));
        f["scale"] = JSONValue::array({integer(1), integer(1)});
        break;
    }
    f["width"] = number(width);
    f["height"] = number(height);
    addUnknownKeys(random, f, 3);
    return draft;
}

// Only elementId is certain to be present; focus, gap and fixedPoint may each be missing, and mode
// comes only together with a fixedPoint. Half of the bindings have no fixedPoint.
JSONValue bindingObject(Random& random, const std::string& target) {
    std::map<std::string, JSONValue> binding{{"elementId", string(target)}};
    if (random.chance(2, 3))
        binding["focus"] = number(static_cast<double>(random.between(-10, 10)) / 10);
    if (random.chance(2, 3))
        binding["gap"] = number(static_cast<double>(random.between(0, 16)));
    switch (random.below(4)) {
    case 0:
        binding["fixedPoint"] = point(static_cast<double>(random.between(0, 10)) / 10,
                                      static_cast<double>(random.between(0, 10)) / 10);
        binding["mode"] = string(random.pick(std::vector<std::string>{"inside", "orbit", "skip", "Inside"}));
        break;
    case 1:
        binding["fixedPoint"] = point(0.5, 0.5);
        break;
    default:
        break;
    }
    addUnknownKeys(random, binding, 1);
    return JSONValue::object(object(binding));
}

// Dereferences without checks, relying on bindingObject having written elementId as a string.
std::string bindingTarget(const JSONValue& binding) {
    return std::string(*(*binding.asObject())["elementId"]->asString());
}

// Gives positions in ascending order, so that a pick depends only on the drafts' order and the
// random stream.
template <class Predicate>
std::vector<std::size_t> positionsWhere(const std::vector<ElementDraft>& drafts, Predicate p) {
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < drafts.size(); ++k)
        if (p(drafts[k]))
            positions.push_back(k);
    return positions;
}

// Points an arrow end at a target and keeps both sides in step, as the editor would.
void bind(Random& random, std::vector<ElementDraft>& drafts, std::size_t arrow, std::size_t target,
          bool start) {
    ElementDraft& a = drafts[arrow];
    std::optional<JSONValue>& binding = start ? a.startBinding : a.endBinding;
    const std::optional<JSONValue>& other = start ? a.endBinding : a.startBinding;
    // The old target loses its entry only if the other end does not still point at it. With both
    // ends on r1, moving the start to r2 leaves r1's entry for the end and adds one to r2.
    if (binding) {
        const std::string previous = bindingTarget(*binding);
        if (!other || bindingTarget(*other) != previous)
            for (ElementDraft& d : drafts)
                if (d.id == previous)
                    d.removeBound(a.id, "arrow");
    }
    binding = bindingObject(random, drafts[target].id);
    // An arrow with both ends on one target is listed there once. This has to be tested before
    // adding, as addBound does not look for duplicates.
    const bool alreadyNamed = other && bindingTarget(*other) == drafts[target].id;
    if (!alreadyNamed)
        drafts[target].addBound(random, a.id, "arrow");
}

// One seed lays one relationship, or nothing when no draft fits. The shares are 35 bindings, 20
// labels, 25 groups, 10 deletions, 5 locks and 5 one-sided links in 100. Each link has its own
// stream, so one that does nothing leaves the draws of the next unchanged.
void applyLink(std::uint64_t seed, std::vector<ElementDraft>& drafts, std::vector<std::string>& groups) {
    Random random(seed);
    if (drafts.empty())
        return;
    const std::uint64_t roll = random.below(100);
    if (roll < 35) {
        const auto arrows =
            positionsWhere(drafts, [](const ElementDraft& d) { return d.kind == DraftKind::arrow; });
        // A text that labels a container is no target; leave those out.
        const auto targets =
            positionsWhere(drafts, [](const ElementDraft& d) { return d.isTarget() && !d.containerID; });
        if (arrows.empty() || targets.empty())
            return;
        bind(random, drafts, random.pick(arrows), random.pick(targets), random.chance(1, 2));
    } else if (roll < 55) {
        // Texts with a list of bound elements are left out, as an arrow may point at them; the
        // target filter above leaves labels out in turn.
        const auto labels = positionsWhere(drafts, [](const ElementDraft& d) {
            return d.kind == DraftKind::text && !d.containerID && !d.boundElements;
        });
        const auto containers = positionsWhere(
            drafts, [](const ElementDraft& d) { return d.isContainer() && !d.hasTextEntry(); });
        if (labels.empty() || containers.empty())
            return;
        ElementDraft& label = drafts[random.pick(labels)];
        ElementDraft& container = drafts[random.pick(containers)];
        label.containerID = container.id;
        container.addBound(random, label.id, "text");
        // The label gives up its own groups for its container's. This is a copy, so groups made
        // later must be added to both, which the group branch does.
        label.groupIDs = container.groupIDs;
    } else if (roll < 80) {
        // A new group over a few elements, nested inside an existing group half of the time; labels go
        // with their containers.
        std::vector<std::size_t> pool;
        std::optional<std::string> outer;
        if (!groups.empty() && random.chance(1, 2)) {
            // Choosing only among members of the outer group puts the new group wholly inside it.
            outer = groups[random.below(groups.size())];
            pool = positionsWhere(drafts, [&](const ElementDraft& d) {
                return !d.containerID && std::ranges::find(d.groupIDs, *outer) != d.groupIDs.end();
            });
        } else {
            pool = positionsWhere(drafts, [](const ElementDraft& d) { return !d.containerID; });
        }
        // Returns before a name is recorded, so the list of groups holds only groups that got
        // members. It also keeps the range below valid, whose lower end is 2.
        if (pool.size() < 2)
            return;
        std::set<std::size_t> chosen;
        const std::size_t count = static_cast<std::size_t>(
            random.between(2, static_cast<std::int64_t>(std::min<std::size_t>(pool.size(), 4))));
        // The set drops repeated picks, so the loop draws until enough different drafts are
        // chosen. It can end because count is at most the pool's size.
        while (chosen.size() < count)
            chosen.insert(random.pick(pool));
        // Numbered by the groups made so far, which keeps names distinct. The suffix has a stream
        // of its own, so it leaves this link's other draws alone.
        std::string group = "g" + std::to_string(groups.size());
        if (Random(seed ^ 0x6A0Bull).chance(1, 6))
            group += "-\u7D44";
        groups.push_back(group);
        auto join = [&](ElementDraft& d) {
            // Inserting at the outer group's place puts the new one before it: {"g0"} becomes
            // {"g1", "g0"}. Without an outer group the name is appended after those already there.
            auto at = outer ? std::ranges::find(d.groupIDs, *outer) : d.groupIDs.end();
            d.groupIDs.insert(at, group);
        };
        for (std::size_t k : chosen) {
            join(drafts[k]);
            // Labels were kept out of the pool, so this is where they follow their container into
            // the group.
            for (ElementDraft& d : drafts)
                if (d.containerID == drafts[k].id)
                    join(d);
        }
    } else if (roll < 90) {
        // Only the flag is set. Links and groups stay, so other elements can go on naming a
        // deleted one.
        drafts[random.index(drafts.size())].deleted = true;
    } else if (roll < 95) {
        drafts[random.index(drafts.size())].locked = true;
    } else {
        // A link stored on one side only, as files from elsewhere hold them.
        ElementDraft& from = drafts[random.index(drafts.size())];
        const ElementDraft& to = drafts[random.index(drafts.size())];
        // Only `from` is written, and both may be the same draft. An arrow whose partner is no
        // target falls through to the last branch, since arrows are containers too. Freehand
        // strokes and unknown kinds match no branch and stay as they are.
        if (from.kind == DraftKind::arrow && to.isTarget())
            from.endBinding = bindingObject(random, to.id);
        else if (from.kind == DraftKind::text && !from.containerID && to.isContainer())
            from.containerID = to.id;
        else if (from.isContainer())
            from.addBound(random, to.id, random.chance(1, 2) ? "text" : "arrow");
    }
}

// Works on a copy of the fields and adds what the draft kept apart, so the draft itself is
// unchanged.
JSONObject materialise(const ElementDraft& draft, const std::string& key) {
    std::map<std::string, JSONValue> fields = draft.fields;
    fields["id"] = string(draft.id);
    fields["index"] = string(key);
    std::vector<JSONValue> groups;
    for (const std::string& g : draft.groupIDs)
        groups.push_back(string(g));
    fields["groupIds"] = JSONValue::array(groups);
    fields["boundElements"] =
        draft.boundElements ? JSONValue::array(*draft.boundElements) : JSONValue::null();
    fields["isDeleted"] = boolean(draft.deleted);
    fields["locked"] = boolean(draft.locked);
    // Bindings are written for the linear kinds only. A triangle is stored as a line, so it gets
    // the two keys as well, but as null.
    if (draft.kind == DraftKind::line || draft.kind == DraftKind::arrow) {
        fields["startBinding"] = draft.startBinding ? *draft.startBinding : JSONValue::null();
        fields["endBinding"] = draft.endBinding ? *draft.endBinding : JSONValue::null();
    } else if (draft.kind == DraftKind::triangle) {
        fields["startBinding"] = JSONValue::null();
        fields["endBinding"] = JSONValue::null();
    }
    if (draft.kind == DraftKind::text)
        fields["containerId"] = draft.containerID ? string(*draft.containerID) : JSONValue::null();
    return object(fields);
}

} // namespace

JSONValue randomJSON(Random& random, int depth) {
    // The first five rolls give plain values; 5 and 6 give arrays and 7 an object. At depth 1 only
    // plain values remain, which ends the recursion: from depth 3, containers nest at most two
    // deep.
    const std::uint64_t roll = random.below(depth > 1 ? 8 : 5);
    switch (roll) {
    case 0:
        return JSONValue::null();
    case 1:
        return boolean(random.chance(1, 2));
    case 2:
        return number(random.coordinate(1000));
    case 3:
        return integer(random.between(-5, 1000000));
    case 4:
        return string(
            random.pick(std::vector<std::string>{"", "text", "ünïcödé", "line\nbreak", "{\"not\":1}"}));
    case 5:
    case 6: {
        std::vector<JSONValue> values;
        for (std::uint64_t k = random.below(4); k > 0; --k)
            values.push_back(randomJSON(random, depth - 1));
        return JSONValue::array(values);
    }
    default: {
        std::map<std::string, JSONValue> members;
        for (std::uint64_t k = random.below(4); k > 0; --k)
            members["k" + std::to_string(random.below(10))] = randomJSON(random, depth - 1);
        return JSONValue::object(object(members));
    }
    }
}

JSONObject GeneratedDocument::root() const {
    std::vector<JSONValue> list;
    for (const JSONObject& element : elements)
        list.push_back(JSONValue::object(element));
    // The extras go in first and the fixed members are set afterwards, so a fixed member wins over
    // an extra of the same name.
    JSONObject root = envelopeExtras;
    root.setValue(string("excalidraw"), "type");
    root.setValue(integer(2), "version");
    root.setValue(string("conformance"), "source");
    root.setValue(JSONValue::array(list), "elements");
    root.setValue(JSONValue::object(appState), "appState");
    root.setValue(JSONValue::object(files), "files");
    return root;
}

// With damage on, the rest of the document is drawn as before, because damage has its own stream.
// It comes after linking, so links were laid with the undamaged identifiers.
GeneratedDocument generateDocument(const Program& program, bool damaged) {
    std::vector<ElementDraft> drafts;
    for (std::size_t k = 0; k < program.elements.size(); ++k)
        drafts.push_back(makeDraft(program.elements[k], k));
    std::vector<std::string> groups;
    for (std::uint64_t link : program.links)
        applyLink(link, drafts, groups);

    // Now and then the whole drawing lies near the largest coordinate a file may hold.
    Random far(program.documentSeed ^ 0xFA12ull);
    if (far.chance(1, 25)) {
        // One offset per axis is shared by all drafts, which keeps their layout relative to each
        // other. Points need no shift, as they start from the element's own origin.
        const double ox = (far.chance(1, 2) ? -1 : 1) * static_cast<double>(far.between(990000, 993000));
        const double oy = (far.chance(1, 2) ? -1 : 1) * static_cast<double>(far.between(990000, 993000));
        for (ElementDraft& draft : drafts) {
            draft.fields["x"] = number(draft.fields["x"].asNumber()->value() + ox);
            draft.fields["y"] = number(draft.fields["y"].asNumber()->value() + oy);
        }
    }

    GeneratedDocument document;
    // One increasing key per draft, bottom to top. The result is used unchecked, so the call must
    // succeed for zero drafts too.
    auto keys =
        *FractionalIndexAlgebra::keysBetween(std::nullopt, std::nullopt, static_cast<int>(drafts.size()));
    if (damaged && !drafts.empty()) {
        Random damage(program.documentSeed ^ 0xDA3A6Eull);
        // Zero to two faults, so a document asked to be damaged may still come out whole. A swap
        // can also pick the same place twice and change nothing.
        for (std::uint64_t k = damage.below(3); k > 0; --k) {
            const std::size_t at = damage.index(drafts.size());
            switch (damage.below(4)) {
            case 0:
                // An empty key marks an element that is to have no index at all; the loop below
                // removes the member.
                keys[at] = "";
                break;
            case 1:
                std::swap(keys[at], keys[damage.index(drafts.size())]);
                break;
            case 2:
                keys[at] = "not a key";
                break;
            default:
                // Two elements now share an identifier, and links that named the old one no longer
                // find this element.
                drafts[at].id = drafts[damage.index(drafts.size())].id;
                break;
            }
        }
    }
    for (std::size_t k = 0; k < drafts.size(); ++k) {
        // The dash only fills the place until the index is removed just below, so it does not
        // reach the document.
        JSONObject element = materialise(drafts[k], keys[k].empty() ? "-" : keys[k]);
        if (keys[k].empty())
            element.setValue(std::nullopt, "index");
        document.elements.push_back(element);
    }

    Random random(program.documentSeed);
    std::map<std::string, JSONValue> appState{
        {"viewBackgroundColor",
         string(random.pick(std::vector<std::string>{"#ffffff", "#f8f9fa", "", "transparent", "#123456"}))}};
    // Half of the documents use 20, a quarter store null and a quarter a value from 0 to 20 in
    // half steps.
    switch (random.below(4)) {
    case 0:
        appState["gridSize"] = JSONValue::null();
        break;
    case 1:
        appState["gridSize"] = number(static_cast<double>(random.between(0, 40)) / 2);
        break;
    default:
        appState["gridSize"] = integer(20);
        break;
    }
    addUnknownKeys(random, appState, 4);
    document.appState = object(appState);
    std::map<std::string, JSONValue> files;
    // Names come from the same five that images use for fileId, so an image may or may not find
    // its file here. A repeated name leaves one entry.
    for (std::uint64_t k = random.below(3); k > 0; --k)
        files["file-" + std::to_string(random.below(5))] =
            JSONValue::object(object({{"mimeType", string("image/png")},
                                      {"dataURL", string("data:image/png;base64,AAAA")},
                                      {"created", integer(1700000000000)}}));
    document.files = object(files);
    std::map<std::string, JSONValue> extras;
    addUnknownKeys(random, extras, 3);
    document.envelopeExtras = object(extras);
    return document;
}

// Stops at the first element the codec refuses and names its position. Diagnostics from accepted
// elements are dropped, so a repaired value is not reported here.
std::expected<SceneSnapshot, std::string> readSnapshot(const GeneratedDocument& document) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    const ElementProviders providers = FixedProviders::deterministic();
    std::vector<Element> elements;
    for (std::size_t k = 0; k < document.elements.size(); ++k) {
        std::vector<DocumentDiagnostic> diagnostics;
        auto read = codec.decodeElement(document.elements[k], k, providers, diagnostics);
        if (!read)
            return std::unexpected("the element codec refused generated element " + std::to_string(k));
        elements.push_back(*read);
    }
    DocumentSettings settings{ColorString{"#ffffff"}, std::nullopt, JSONObject()};
    // The colour is dereferenced as a string, which generateDocument guarantees. A null grid size
    // fails the number test below and leaves the setting empty.
    if (const JSONValue* color = document.appState["viewBackgroundColor"])
        settings.viewBackgroundColor = ColorString{std::string(*color->asString())};
    if (const JSONValue* grid = document.appState["gridSize"]; grid != nullptr && grid->asNumber())
        settings.gridSize = Scalar::make(grid->asNumber()->value());
    // The two keys read above are taken out, so that extraProperties does not hold them a second
    // time.
    JSONObject extras = document.appState;
    extras.setValue(std::nullopt, "viewBackgroundColor");
    extras.setValue(std::nullopt, "gridSize");
    settings.extraProperties = extras;
    return SceneSnapshot{ElementList(std::move(elements)), settings, document.files, document.envelopeExtras};
}

// The element and link counts are upper limits, with 0 possible, while the step count is exact.
// Every element, link and step gets its own forked seed, so removing one from a program leaves the
// seeds of the others as they were. The list of kinds must not be empty when steps are asked for.
Program randomProgram(std::uint64_t seed, std::size_t elementCount, std::size_t linkCount,
                      std::size_t stepCount, const std::vector<StepKind>& kinds) {
    Random random(seed);
    Program program;
    program.documentSeed = random.fork();
    const std::size_t elements = random.index(elementCount + 1);
    for (std::size_t k = 0; k < elements; ++k)
        program.elements.push_back(random.fork());
    const std::size_t links = random.index(linkCount + 1);
    for (std::size_t k = 0; k < links; ++k)
        program.links.push_back(random.fork());
    for (std::size_t k = 0; k < stepCount; ++k)
        program.steps.push_back(Step{random.pick(kinds), random.fork()});
    return program;
}

} // namespace Conformance

} // namespace vantiro
