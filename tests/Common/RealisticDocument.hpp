// The realistic styles of the synthetic documents (SyntheticDocument::Style::realistic and older), written by
// their own generator.
#pragma once

#include "tests/Common/SyntheticDocument.hpp"

#include <string>

namespace vantiro {

namespace SyntheticDocument {

std::string realisticText(const Options& options);

} // namespace SyntheticDocument

} // namespace vantiro
