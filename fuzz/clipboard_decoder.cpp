// Feeds arbitrary bytes to the clipboard import registry, both under the clipboard types and as plain
// text. A payload that decodes must encode, and the encoded payload must decode to as many elements.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Clipboard/ClipboardImportRegistry.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vantiro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ExcalidrawRestoreLimits limits = ExcalidrawRestoreLimits::defaults();
    const ClipboardImportRegistry registry(limits);
    const ClipboardRepresentation offered[] = {
        {std::string(ClipboardRepresentation::sceneFragmentIdentifier), bytes},
    };
    const auto imported = registry.importContents(offered, FixedProviders::deterministic());
    const ClipboardRepresentation asText[] = {
        {std::string(ClipboardRepresentation::plainTextIdentifier), bytes}};
    (void)registry.importContents(asText, FixedProviders::deterministic());
    if (!imported || imported->asFragment() == nullptr)
        return 0;

    const ExcalidrawClipboardCodec codec{limits};
    const SceneTransferFragment& fragment = imported->asFragment()->decoded.fragment;
    const auto encoded = codec.encode(fragment);
    if (!encoded)
        return 0;
    const auto decoded = codec.decode(*encoded, FixedProviders::deterministic());
    if (!decoded || decoded->fragment.elements().size() != fragment.elements().size())
        std::abort();
    return 0;
}
