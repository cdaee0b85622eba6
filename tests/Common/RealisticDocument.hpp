// The realistic style of the synthetic documents (SyntheticDocument::Style::realistic), written by its own
// generator.
#pragma once

#include "tests/Common/SyntheticDocument.hpp"

#include <string>

namespace vantiro {

namespace SyntheticDocument {

std::string realisticText(const Options& options);

} // namespace SyntheticDocument

} // namespace vantiro
