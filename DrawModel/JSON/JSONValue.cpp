#include "DrawModel/JSON/JSONValue.hpp"

#include "DrawModel/Values/ValueHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <new>
#include <utility>

JSONValue JSONValue::string(std::string_view text) {
    return JSONValue(Kind::string, 0.0, JSONObject(JSONStorage::makeString(text)));
}

JSONValue JSONValue::array(Array elements) {
    if (elements.empty())
        return JSONValue(Kind::array, 0.0, JSONObject());
    JSONStorage::Header* header = JSONStorage::allocate(JSONStorage::BlockKind::array, sizeof(Array));
    new (JSONStorage::payload(header)) Array(std::move(elements));
    return JSONValue(Kind::array, 0.0, JSONObject(JSONStorage::Handle(header)));
}

std::optional<bool> JSONValue::asBoolean() const {
    if (kind_ != Kind::boolean)
        return std::nullopt;
    return scalar_ != 0.0;
}

std::optional<JSONNumber> JSONValue::asNumber() const {
    if (kind_ != Kind::number)
        return std::nullopt;
    return JSONNumber::from(scalar_);
}

std::optional<std::string_view> JSONValue::asString() const {
    if (kind_ != Kind::string)
        return std::nullopt;
    return JSONStorage::stringOf(shared_.storage_.get());
}

const JSONValue::Array* JSONValue::asArray() const {
    if (kind_ != Kind::array)
        return nullptr;
    if (!shared_.storage_) {
        static const Array none;
        return &none;
    }
    return std::launder(reinterpret_cast<const Array*>(JSONStorage::payload(shared_.storage_.get())));
}

const JSONObject* JSONValue::asObject() const {
    return kind_ == Kind::object ? &shared_ : nullptr;
}

bool operator==(const JSONValue& a, const JSONValue& b) {
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind()) {
    case JSONValue::Kind::boolean:
        return a.scalar_ == b.scalar_;
    case JSONValue::Kind::number:
        return a.scalar_ == b.scalar_;
    case JSONValue::Kind::string:
        return Unicode::canonicallyEqual(*a.asString(), *b.asString());
    case JSONValue::Kind::array: {
        const JSONValue::Array* left = a.asArray();
        const JSONValue::Array* right = b.asArray();
        return left == right || *left == *right;
    }
    case JSONValue::Kind::object:
        return *a.asObject() == *b.asObject();
    case JSONValue::Kind::null:
        return true;
    }
    return false;
}

std::size_t std::hash<JSONValue>::operator()(const JSONValue& value) const {
    std::size_t seed = static_cast<std::size_t>(value.kind());
    switch (value.kind()) {
    case JSONValue::Kind::boolean:
        ValueHash::combine(seed, *value.asBoolean() ? 1 : 0);
        break;
    case JSONValue::Kind::number:
        ValueHash::combine(seed, std::hash<JSONNumber>{}(*value.asNumber()));
        break;
    case JSONValue::Kind::string:
        ValueHash::combine(seed, ValueHash::ofText(*value.asString()));
        break;
    case JSONValue::Kind::array:
        ValueHash::combine(seed, value.asArray()->size());
        for (const JSONValue& element : *value.asArray())
            ValueHash::combine(seed, (*this)(element));
        break;
    case JSONValue::Kind::object:
        ValueHash::combine(seed, std::hash<JSONObject>{}(*value.asObject()));
        break;
    case JSONValue::Kind::null:
        break;
    }
    return seed;
}
