#include "DrawModel/JSON/JSONStorage.hpp"

#include "DrawModel/JSON/JSONValue.hpp"

#include <cstring>
#include <new>

namespace JSONStorage {

static_assert(sizeof(Header) % alignof(JSONObject::Member) == 0);
static_assert(sizeof(Header) % alignof(JSONValue::Array) == 0);
static_assert(alignof(Header) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

Header* allocate(BlockKind kind, std::size_t payloadBytes) {
    void* memory = ::operator new(sizeof(Header) + payloadBytes);
    return new (memory) Header{{1}, 0, kind, false};
}

void destroy(Header* header) noexcept {
    switch (header->kind) {
    case BlockKind::string:
        break;
    case BlockKind::array:
        std::launder(reinterpret_cast<JSONValue::Array*>(payload(header)))->~vector();
        break;
    case BlockKind::object: {
        auto* members = std::launder(reinterpret_cast<JSONObject::Member*>(payload(header)));
        for (std::size_t i = 0; i < header->count; ++i)
            members[i].~Member();
        break;
    }
    }
    header->~Header();
    ::operator delete(header);
}

Handle makeString(std::string_view text) {
    if (text.empty())
        return Handle();
    Header* header = allocate(BlockKind::string, text.size());
    std::memcpy(payload(header), text.data(), text.size());
    header->count = text.size();
    return Handle(header);
}

} // namespace JSONStorage
