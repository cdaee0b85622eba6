// Reads and writes the ten stored keys of a text element: its text and original text, font size and
// family, alignments, line height, container and baseline, and whether it sizes itself. The text and
// baseline are taken as stored; nothing is laid out or measured here.
#pragma once

#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "DrawPersistence/Elements/StoredJSON.hpp"

namespace vantiro {

namespace TextFields {

// `element` reads the stored element object at ["elements", i]. Never fails.
TextElement read(const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits);

// All ten keys; "containerId" is null for free text.
void appendTextKeys(StoredJSON::Members& members, const TextElement& text);

} // namespace TextFields

} // namespace vantiro
