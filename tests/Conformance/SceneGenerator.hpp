// The starting scenes of the conformance runs, written the way a stored document holds them: every
// element kind (the triangle as its marked line), arrows bound to shapes and texts, labels in shapes and
// on lines and arrows, nested groups with their labels, deleted and locked elements, elements of types the
// system does not know, and unknown keys at every level that keeps them. Each element object is read back
// through the element codec, so the scene starts from what a load would give.
#pragma once

#include "ConformanceProgram.hpp"
#include "ConformanceRandom.hpp"

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace vantiro {

namespace Conformance {

struct GeneratedDocument {
    // The stored element objects, bottom to top, with valid increasing order keys.
    std::vector<JSONObject> elements;
    // "viewBackgroundColor", "gridSize" and unknown keys.
    JSONObject appState;
    JSONObject files;
    JSONObject envelopeExtras;

    // The whole document object, as a file would hold it.
    JSONObject root() const;
};

// With `damaged`, the document also breaks what a load must repair, as files from elsewhere do: now and
// then an element without an order key, keys out of order, or an identifier used twice.
GeneratedDocument generateDocument(const Program& program, bool damaged = false);

// The document's elements read one by one through the element codec, with the document's settings, files
// and extras. The message names the element the codec refused.
std::expected<SceneSnapshot, std::string> readSnapshot(const GeneratedDocument& document);

// A random open JSON value of at most the given depth, for unknown keys and files.
JSONValue randomJSON(Random& random, int depth);

// A fresh program of the given size drawn from one seed.
Program randomProgram(std::uint64_t seed, std::size_t elementCount, std::size_t linkCount,
                      std::size_t stepCount, const std::vector<StepKind>& kinds);

} // namespace Conformance

} // namespace vantiro
