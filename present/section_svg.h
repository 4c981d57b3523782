#pragma once

// The section's drawing as an SVG picture, for the web page: the same
// geometry the calculation sheet paints (outline, stirrup, bars, the faces
// in tension, dimensions and labels), in cm, scaled by the browser.

#include <string>

#include "present/section_geometry.h"

namespace kesit {

// An <svg> element of the drawing; for a geometry that is not drawable, a
// picture with one line saying so, in `language`.
std::string SectionSvg(const SectionGeometry &g, Language language);

} // namespace kesit
