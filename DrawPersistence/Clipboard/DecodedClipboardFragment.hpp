// A clipboard payload as read: the restored elements with the files they use, ready for the paste to give
// them fresh identities, and the repairs made inside the elements (located under ["elements", i]).
#pragma once

#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"

#include <vector>

namespace vantiro {

struct DecodedClipboardFragment {
    SceneTransferFragment fragment;
    std::vector<DocumentDiagnostic> diagnostics;

    bool operator==(const DecodedClipboardFragment&) const = default;
};

} // namespace vantiro
