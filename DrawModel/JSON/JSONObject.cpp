#include "DrawModel/JSON/JSONObject.hpp"

#include "DrawModel/Values/ValueHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using Member = JSONObject::Member;

bool keyLess(const Member& a, const Member& b) {
    return Unicode::canonicalCompare(a.key, b.key) < 0;
}

// Stable, so that among repeated keys the one given last ends up last.
void sortStable(std::vector<Member>& members) {
    if (std::is_sorted(members.begin(), members.end(), keyLess))
        return;
    if (members.size() <= 32) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            Member moving = std::move(members[i]);
            std::size_t j = i;
            for (; j > 0 && keyLess(moving, members[j - 1]); --j)
                members[j] = std::move(members[j - 1]);
            members[j] = std::move(moving);
        }
        return;
    }
    std::stable_sort(members.begin(), members.end(), keyLess);
}

// Keeps the last of each run of canonically equal keys.
void keepLastOfEachKey(std::vector<Member>& members) {
    if (members.size() < 2)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const bool repeatedNext =
            i + 1 < members.size() && Unicode::canonicalCompare(members[i].key, members[i + 1].key) == 0;
        if (repeatedNext)
            continue;
        if (out != i)
            members[out] = std::move(members[i]);
        ++out;
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(out), members.end());
}

// Merges two sorted member lists; on a shared key `combine(mine, theirs)` gives the member kept.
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

JSONObject JSONObject::shared(std::vector<Member> members) {
    if (members.empty())
        return JSONObject();
    return JSONObject(
        std::shared_ptr<const void>(std::make_shared<const std::vector<Member>>(std::move(members))));
}

JSONObject::JSONObject(std::vector<Member> members) : JSONObject(sortedUnique(std::move(members))) {}

JSONObject::JSONObject(std::initializer_list<Member> members)
    : JSONObject(std::vector<Member>(members.begin(), members.end())) {}

JSONObject JSONObject::sortedUnique(std::vector<Member> members) {
    sortStable(members);
    keepLastOfEachKey(members);
    return shared(std::move(members));
}

std::span<const Member> JSONObject::members() const {
    if (!storage_)
        return {};
    return *static_cast<const std::vector<Member>*>(storage_.get());
}

std::size_t JSONObject::size() const {
    return members().size();
}

const JSONValue* JSONObject::operator[](std::string_view key) const {
    const std::span<const Member> all = members();
    const auto found =
        std::lower_bound(all.begin(), all.end(), key, [](const Member& member, std::string_view k) {
            return Unicode::canonicalCompare(member.key, k) < 0;
        });
    if (found == all.end() || Unicode::canonicalCompare(found->key, key) != 0)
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
    *this = shared(std::move(next));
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
    std::vector<Member> merged =
        mergeSorted(members(), other.members(), [](const Member&, const Member& theirs) { return theirs; });
    return shared(std::move(merged));
}

JSONObject JSONObject::deepMerging(const JSONObject& other) const {
    if (other.empty())
        return *this;
    if (empty())
        return other;
    std::vector<Member> merged =
        mergeSorted(members(), other.members(), [](const Member& mine, const Member& theirs) {
            const JSONObject* mineObject = mine.value.asObject();
            const JSONObject* theirObject = theirs.value.asObject();
            if (mineObject == nullptr || theirObject == nullptr)
                return theirs;
            return Member{theirs.key, JSONValue::object(mineObject->deepMerging(*theirObject))};
        });
    return shared(std::move(merged));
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

std::size_t std::hash<JSONObject>::operator()(const JSONObject& object) const {
    // Members are in canonical key order, so the hash never depends on the order they were given in.
    std::size_t seed = object.size();
    for (const JSONObject::Member& member : object.members()) {
        ValueHash::combine(seed, ValueHash::ofText(member.key));
        ValueHash::combine(seed, std::hash<JSONValue>{}(member.value));
    }
    return seed;
}
