// One clipboard format the paste can read: the pasteboard types it takes, most preferred first, and how
// it decodes a representation of one of them or plain text that may hold its payload.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Clipboard/ClipboardDecodeOutcome.hpp"
#include "DrawPersistence/Clipboard/ClipboardRepresentation.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

class ClipboardImportDecoder {
public:
    virtual ~ClipboardImportDecoder() = default;

    virtual const std::vector<std::string>& acceptedIdentifiers() const = 0;
    // A representation of an accepted type.
    virtual ClipboardDecodeOutcome decode(const ClipboardRepresentation& representation,
                                          const ElementProviders& providers) const = 0;
    // notRecognized when the text is not this decoder's format.
    virtual ClipboardDecodeOutcome decodeText(std::string_view text,
                                              const ElementProviders& providers) const = 0;
};

} // namespace vantiro
