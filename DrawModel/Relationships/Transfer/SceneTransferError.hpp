// Why a fragment could not be formed, given fresh identities or planned into a scene. The element cases
// carry the identifier of the source element, never the new one, so that the caller can name what it was
// handed; the asset case carries the file identifier.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <string>
#include <utility>
#include <variant>

namespace vantiro {

struct SceneTransferError {
    enum class Case {
        duplicateMember,
        deletedMember,
        unmappedMember,
        invalidDerivedGeometry,
        invalidDetachedPayload,
        conflictingAsset,
        emptyFragment,
        emptyAssetKey,
        identityAllocationFailed,
        // Part of the vocabulary shared with the editor; nothing in this layer raises them.
        invalidTranslation,
        indexAllocationFailed,
        indeterminatePlacement,
    };
    using Payload = std::variant<std::monostate, ElementID, std::string>;

    Case kind;
    Payload payload;

    static SceneTransferError duplicateMember(ElementID id) { return {Case::duplicateMember, std::move(id)}; }
    static SceneTransferError deletedMember(ElementID id) { return {Case::deletedMember, std::move(id)}; }
    static SceneTransferError unmappedMember(ElementID id) { return {Case::unmappedMember, std::move(id)}; }
    static SceneTransferError invalidDerivedGeometry(ElementID id) {
        return {Case::invalidDerivedGeometry, std::move(id)};
    }
    static SceneTransferError invalidDetachedPayload(ElementID id) {
        return {Case::invalidDetachedPayload, std::move(id)};
    }
    static SceneTransferError conflictingAsset(std::string fileID) {
        return {Case::conflictingAsset, std::move(fileID)};
    }
    static SceneTransferError emptyFragment() { return {Case::emptyFragment, {}}; }
    static SceneTransferError emptyAssetKey() { return {Case::emptyAssetKey, {}}; }
    static SceneTransferError identityAllocationFailed() { return {Case::identityAllocationFailed, {}}; }
    static SceneTransferError invalidTranslation() { return {Case::invalidTranslation, {}}; }
    static SceneTransferError indexAllocationFailed() { return {Case::indexAllocationFailed, {}}; }
    static SceneTransferError indeterminatePlacement() { return {Case::indeterminatePlacement, {}}; }

    // The source element's identifier for the element cases, otherwise null.
    const ElementID* element() const { return std::get_if<ElementID>(&payload); }
    // The file identifier of conflictingAsset, otherwise null.
    const std::string* fileID() const { return std::get_if<std::string>(&payload); }

    bool operator==(const SceneTransferError&) const = default;
};

} // namespace vantiro
