#include "DrawModel/JSON/JSONValue.hpp"

#include "DrawGeometry/GeometryHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace vantiro {

namespace {

using Member = JSONObject::Member;
using JSONStorage::Header;

Member* membersOf(Header* header) {
    return std::launder(reinterpret_cast<Member*>(JSONStorage::payload(header)));
}

// Builds a member block from `count` members given in ascending key order without repeats;
// `make(i)` gives the i-th member.
// `slab`, when given, supplies the block if it is small enough.
template <typename Make>
JSONStorage::Handle block(std::size_t count, bool asciiKeys, Make make, JSONStorage::Slab* slab = nullptr) {
    if (count == 0)
        return JSONStorage::Handle();
    const std::size_t bytes = count * sizeof(Member);
    Header* header = slab != nullptr && bytes <= slab->largestBlock()
                         ? slab->allocate(JSONStorage::BlockKind::object, bytes)
                         : JSONStorage::allocate(JSONStorage::BlockKind::object, bytes);
    header->asciiKeys = asciiKeys;
    JSONStorage::Handle owner(header); // frees the members built so far should a copy throw
    Member* members = membersOf(header);
    for (std::size_t i = 0; i < count; ++i) {
        new (&members[i]) Member(make(i));
        header->count = i + 1;
    }
    return owner;
}

bool allAscii(std::span<const Member> members) {
    return std::all_of(members.begin(), members.end(),
                       [](const Member& m) { return Unicode::isAscii(m.key); });
}

JSONStorage::Handle blockOfSorted(std::vector<Member>&& members) {
    const bool ascii = allAscii(members);
    return block(members.size(), ascii, [&](std::size_t i) { return std::move(members[i]); });
}

// The first eight bytes of an ASCII key, big-endian and zero-padded: prefixes that differ order their
// keys the same way the whole keys do, so most comparisons never look further.
std::uint64_t prefixOf(std::string_view key) {
    if (key.size() >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data(), 8);
        return std::endian::native == std::endian::little ? std::byteswap(word) : word;
    }
    unsigned char bytes[8] = {};
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 8));
    std::uint64_t prefix = 0;
    for (unsigned char byte : bytes)
        prefix = (prefix << 8) | byte;
    return prefix;
}

struct SortKey {
    std::uint64_t prefix;
    std::uint32_t index;
};

// Puts the positions of the keys into ascending key order, keeping only the last position of each
// repeated key, and returns how many remain. `keyAt(i)` gives the i-th key.
template <typename KeyAt> std::size_t ascendingUnique(std::span<SortKey> order, bool asciiKeys, KeyAt keyAt) {
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = SortKey{asciiKeys ? prefixOf(keyAt(i)) : 0, static_cast<std::uint32_t>(i)};
    // Other keys order by their NFC forms (canonical order), each normalised once here rather than twice
    // in every comparison of the sort.
    std::vector<std::string> composed;
    if (!asciiKeys) {
        composed.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            composed.push_back(Unicode::nfc(keyAt(i)));
    }
    const auto compareKeys = [&](const SortKey& a, const SortKey& b) -> std::weak_ordering {
        if (asciiKeys) {
            if (a.prefix != b.prefix)
                return a.prefix <=> b.prefix;
            return keyAt(a.index) <=> keyAt(b.index);
        }
        return std::string_view(composed[a.index]) <=> std::string_view(composed[b.index]);
    };
    // Members usually arrive in order already (every document this system writes has sorted keys).
    bool ascending = true;
    for (std::size_t i = 1; i < order.size() && ascending; ++i)
        ascending = compareKeys(order[i - 1], order[i]) < 0;
    if (ascending)
        return order.size();
    // Ties broken by position make the order stable, so the last of a repeated key comes last.
    const auto less = [&](const SortKey& a, const SortKey& b) {
        const std::weak_ordering order = compareKeys(a, b);
        return order != 0 ? order < 0 : a.index < b.index;
    };
    std::sort(order.begin(), order.end(), less);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && compareKeys(order[i], order[i + 1]) == 0)
            continue;
        order[kept++] = order[i];
    }
    return kept;
}

// Sorts any members into a block; `keyAt(i)` views the i-th key, `take(i)` moves the i-th member out.
template <typename KeyAt, typename Take>
JSONStorage::Handle sortedBlock(std::size_t count, KeyAt keyAt, Take take,
                                JSONStorage::Slab* slab = nullptr) {
    // Eight bytes at a time: every object a document read builds passes here.
    std::uint64_t highBits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = keyAt(i);
        std::size_t at = 0;
        for (; at + 8 <= key.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at, 8);
            highBits |= word;
        }
        for (; at < key.size(); ++at)
            highBits |= static_cast<unsigned char>(key[at]);
    }
    const bool asciiKeys = (highBits & 0x8080'8080'8080'8080ULL) == 0;
    std::array<SortKey, 64> local;
    std::vector<SortKey> heap;
    std::span<SortKey> order(local.data(), count);
    if (count > local.size()) {
        heap.resize(count);
        order = heap;
    }
    const std::size_t kept = ascendingUnique(order, asciiKeys, keyAt);
    return block(
        kept, asciiKeys, [&](std::size_t i) { return take(order[i].index); }, slab);
}

// Objects with more keys off the rank list than this are sorted as any other.
constexpr std::size_t mostUnrankedKeys = 16;

// The members in ascending key order, the ranked keys put in place by rank and the few others (ASCII
// only) sorted among themselves and merged in: ranked keys are ASCII, so both orders are the byte order,
// and a repeated key keeps its last position. Nothing when too many keys have no rank, or one that has
// none is not ASCII.
std::optional<JSONStorage::Handle> rankedBlock(std::span<std::string> keys, std::span<JSONValue> values,
                                               std::size_t count, JSONObject::KeyRank rank,
                                               JSONStorage::Slab* slab) {
    std::uint64_t present = 0;
    std::array<std::uint32_t, 64> positionOfRank;
    std::array<std::uint32_t, mostUnrankedKeys> unranked;
    std::size_t unrankedCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = rank(keys[i]);
        if (at < positionOfRank.size()) {
            present |= std::uint64_t{1} << at;
            positionOfRank[at] = static_cast<std::uint32_t>(i);
            continue;
        }
        if (unrankedCount == unranked.size() || !Unicode::isAscii(keys[i]))
            return std::nullopt;
        unranked[unrankedCount++] = static_cast<std::uint32_t>(i);
    }
    // By key, then by position, so that of a repeated key the last position comes last and is kept.
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        const std::weak_ordering order = std::string_view(keys[a]) <=> std::string_view(keys[b]);
        return order != 0 ? order < 0 : a < b;
    };
    std::sort(unranked.begin(), unranked.begin() + static_cast<std::ptrdiff_t>(unrankedCount), before);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < unrankedCount; ++k) {
        if (k + 1 < unrankedCount && keys[unranked[k]] == keys[unranked[k + 1]])
            continue;
        unranked[kept++] = unranked[k];
    }
    // Called once for each member in turn: each call takes the lower of the next ranked and the next
    // unranked key (never equal, an unranked key being off the list).
    std::size_t nextUnranked = 0;
    return block(
        static_cast<std::size_t>(std::popcount(present)) + kept, true,
        [&](std::size_t) {
            std::uint32_t i = 0;
            const bool rankedLeft = present != 0;
            const std::uint32_t ranked =
                rankedLeft ? positionOfRank[static_cast<std::size_t>(std::countr_zero(present))] : 0;
            if (nextUnranked < kept && (!rankedLeft || keys[unranked[nextUnranked]] < keys[ranked])) {
                i = unranked[nextUnranked++];
            } else {
                i = ranked;
                present &= present - 1;
            }
            return Member{std::move(keys[i]), std::move(values[i])};
        },
        slab);
}

// Merges two member lists in ascending key order; on a shared key `combine(mine, theirs)` gives the
// member kept.
template <typename Combine>
std::vector<Member> mergeSorted(std::span<const Member> mine, std::span<const Member> theirs,
                                Combine combine) {
    std::vector<Member> result;
    result.reserve(mine.size() + theirs.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < mine.size() && j < theirs.size()) {
        const std::weak_ordering order = Unicode::canonicalCompare(mine[i].key, theirs[j].key);
        if (order < 0) {
            result.push_back(mine[i++]);
        } else if (order > 0) {
            result.push_back(theirs[j++]);
        } else {
            result.push_back(combine(mine[i], theirs[j]));
            ++i;
            ++j;
        }
    }
    result.insert(result.end(), mine.begin() + static_cast<std::ptrdiff_t>(i), mine.end());
    result.insert(result.end(), theirs.begin() + static_cast<std::ptrdiff_t>(j), theirs.end());
    return result;
}

} // namespace

JSONObject::JSONObject(std::vector<Member> members)
    : storage_(sortedBlock(
          members.size(), [&](std::size_t i) -> std::string_view { return members[i].key; },
          [&](std::size_t i) { return std::move(members[i]); })) {}

JSONObject::JSONObject(std::initializer_list<Member> members)
    : JSONObject(std::vector<Member>(members.begin(), members.end())) {}

JSONObject JSONObject::fromKeysAndValues(std::span<std::string> keys, std::span<JSONValue> values,
                                         JSONStorage::Slab* slab, KeyRank rank) {
    const std::size_t count = std::min(keys.size(), values.size());
    if (rank != nullptr) {
        if (std::optional<JSONStorage::Handle> ranked = rankedBlock(keys, values, count, rank, slab))
            return JSONObject(std::move(*ranked));
    }
    return JSONObject(sortedBlock(
        count, [&](std::size_t i) -> std::string_view { return keys[i]; },
        [&](std::size_t i) {
            return Member{std::move(keys[i]), std::move(values[i])};
        },
        slab));
}

std::span<const Member> JSONObject::members() const {
    if (!storage_)
        return {};
    return std::span<const Member>(membersOf(storage_.get()), storage_.get()->count);
}

std::size_t JSONObject::size() const {
    return storage_ ? storage_.get()->count : 0;
}

const JSONValue* JSONObject::operator[](std::string_view key) const {
    const std::span<const Member> all = members();
    const bool bytewise = storage_ && storage_.get()->asciiKeys && Unicode::isAscii(key);
    const auto compare = [bytewise](std::string_view a, std::string_view b) {
        return bytewise ? std::weak_ordering(a <=> b) : Unicode::canonicalCompare(a, b);
    };
    const auto found =
        std::lower_bound(all.begin(), all.end(), key, [&](const Member& member, std::string_view k) {
            return compare(member.key, k) < 0;
        });
    if (found == all.end() || compare(found->key, key) != 0)
        return nullptr;
    return &found->value;
}

bool JSONObject::contains(std::string_view key) const {
    return (*this)[key] != nullptr;
}

void JSONObject::setValue(std::optional<JSONValue> value, std::string_view key) {
    const std::span<const Member> all = members();
    std::vector<Member> next;
    next.reserve(all.size() + 1);
    bool placed = false;
    for (const Member& member : all) {
        const std::weak_ordering order = Unicode::canonicalCompare(member.key, key);
        if (order == 0) {
            if (value)
                next.push_back(Member{std::string(key), std::move(*value)});
            placed = true;
            continue;
        }
        if (order > 0 && !placed) {
            if (value)
                next.push_back(Member{std::string(key), std::move(*value)});
            placed = true;
        }
        next.push_back(member);
    }
    if (!placed && value)
        next.push_back(Member{std::string(key), std::move(*value)});
    storage_ = blockOfSorted(std::move(next));
}

std::vector<std::string> JSONObject::sortedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(size());
    for (const Member& member : members())
        keys.push_back(member.key);
    return keys;
}

JSONObject JSONObject::merging(const JSONObject& other) const {
    if (other.empty())
        return *this;
    if (empty())
        return other;
    return JSONObject(blockOfSorted(
        mergeSorted(members(), other.members(), [](const Member&, const Member& theirs) { return theirs; })));
}

JSONObject JSONObject::deepMerging(const JSONObject& other) const {
    if (other.empty())
        return *this;
    if (empty())
        return other;
    return JSONObject(
        blockOfSorted(mergeSorted(members(), other.members(), [](const Member& mine, const Member& theirs) {
            const JSONObject* mineObject = mine.value.asObject();
            const JSONObject* theirObject = theirs.value.asObject();
            if (mineObject == nullptr || theirObject == nullptr)
                return theirs;
            return Member{theirs.key, JSONValue::object(mineObject->deepMerging(*theirObject))};
        })));
}

bool operator==(const JSONObject& a, const JSONObject& b) {
    if (a.storage_ == b.storage_)
        return true;
    const std::span<const JSONObject::Member> left = a.members();
    const std::span<const JSONObject::Member> right = b.members();
    if (left.size() != right.size())
        return false;
    // Both lists are in canonical key order without repeats, so equal objects line up member by member.
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!Unicode::canonicallyEqual(left[i].key, right[i].key) || !(left[i].value == right[i].value))
            return false;
    }
    return true;
}

} // namespace vantiro

std::size_t std::hash<vantiro::JSONObject>::operator()(const vantiro::JSONObject& object) const {
    // Members are in canonical key order, so the hash never depends on the order they were given in.
    std::size_t seed = object.size();
    for (const vantiro::JSONObject::Member& member : object.members()) {
        vantiro::GeometryHash::combine(seed, vantiro::Unicode::canonicalHash(member.key));
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::JSONValue>{}(member.value));
    }
    return seed;
}

namespace vantiro {} // namespace vantiro
