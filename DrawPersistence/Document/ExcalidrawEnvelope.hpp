// The top-level object of an Excalidraw scene document: reading it into the pieces of a snapshot with
// repairs for what can be repaired, and building it back from a snapshot with the known keys written
// over the unknown ones that were kept.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Document/RestoredExcalidrawEnvelope.hpp"
#include "DrawPersistence/Elements/ElementKeySet.hpp"

#include <expected>
#include <string_view>

namespace vantiro {

namespace ExcalidrawEnvelope {

// "type", "version", "source", "elements", "appState", "files". Built once, on first use.
const ElementKeySet& knownTopLevelKeys();
// "viewBackgroundColor", "gridSize". Built once, on first use.
const ElementKeySet& knownAppStateKeys();

// Reads "type", "version", "source", "elements", "appState" (its background, grid size and unknown keys),
// "files" and the unknown top-level keys, in this order. Fails with invalidType, elementsNotArray,
// elementNotObject(index) or filesNotObject; everything else is repaired and reported.
std::expected<RestoredExcalidrawEnvelope, ExcalidrawCodecError> restore(const JSONObject& root);

// The top-level object of the snapshot: the six known keys over the envelope's unknown ones, "appState"
// with its two known keys over the settings' unknown ones, one object per element. Fails with
// invalidGridSize for a negative grid size, or with the element writer's error.
std::expected<JSONObject, ExcalidrawCodecError> makeRoot(const SceneSnapshot& snapshot,
                                                         std::string_view source);

// As makeRoot, with the given array as "elements" instead of the snapshot's elements, which are not
// looked at: for a writer that writes the elements one by one in that place.
std::expected<JSONObject, ExcalidrawCodecError> makeRoot(const SceneSnapshot& snapshot,
                                                         std::string_view source, JSONValue::Array elements);

} // namespace ExcalidrawEnvelope

} // namespace vantiro
