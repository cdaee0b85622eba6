// A face at a point size, with the faces that stand in for the characters it lacks, in the order they
// are tried (its cascade). Copies share the faces; a font is immutable and may be used on any thread.
#pragma once

#include "Platform/Text/FontFace.hpp"

#include <memory>
#include <vector>

namespace vantiro {

namespace Text {

struct FontMetrics {
    double ascent = 0;  // above the baseline
    double descent = 0; // below the baseline, positive
    double leading = 0;

    bool operator==(const FontMetrics&) const = default;
};

class Font {
public:
    Font(std::shared_ptr<const FontFace> face, double size,
         std::vector<std::shared_ptr<const FontFace>> cascade = {});

    const FontFace& face() const { return *face_; }
    const std::shared_ptr<const FontFace>& sharedFace() const { return face_; }
    double size() const { return size_; }
    const std::vector<std::shared_ptr<const FontFace>>& cascade() const { return cascade_; }

    // The face's metrics at the size.
    FontMetrics metrics() const;

private:
    std::shared_ptr<const FontFace> face_;
    double size_;
    std::vector<std::shared_ptr<const FontFace>> cascade_;
};

} // namespace Text

} // namespace vantiro
