// The Excalidraw JSON scene format behind the document codec interface: the source string it writes into
// every document and the limits every load runs under.
#pragma once

#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <string>
#include <string_view>

struct ExcalidrawCodec {
    // Written into a document's "source" field.
    std::string source;
    ExcalidrawRestoreLimits limits = ExcalidrawRestoreLimits::defaults();

    static constexpr std::string_view defaultSource = "com.vantiro.mac";

    bool operator==(const ExcalidrawCodec&) const = default;
};
