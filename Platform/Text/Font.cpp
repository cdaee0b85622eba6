/*
 * Scales a face's per-em metrics to a point size: 0.8 per em at size 10 gives 8. The face must not
 * be null.
 */
#include "Platform/Text/Font.hpp"

namespace vantiro {

namespace Text {

Font::Font(std::shared_ptr<const FontFace> face, double size,
           std::vector<std::shared_ptr<const FontFace>> cascade)
    : face_(std::move(face)), size_(size), cascade_(std::move(cascade)) {}

FontMetrics Font::metrics() const {
    return FontMetrics{face_->ascentPerEm() * size_, face_->descentPerEm() * size_,
                       face_->leadingPerEm() * size_};
}

} // namespace Text

} // namespace vantiro
