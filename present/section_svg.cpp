/*
 * Builds the drawing as one string of SVG, appended element by element in paint order, so that
 * whatever is added later covers what came before: outline, breaks, stirrup, tension faces, bars,
 * dimensions, labels and the stirrup caption. Coordinates are the geometry's own, with y growing
 * downwards from the top face at 0 to the bottom face at the section's height. Text size, margins
 * and line widths are all fractions of the section's larger side. The small helpers format
 * numbers, escape text and turn boxes into path pieces; they keep no state between calls.
 */
#include "present/section_svg.h"

#include <algorithm>
#include <cstdio>

namespace kesit {
namespace {

// Coordinates to a tenth of a millimetre: finer than any screen shows.
std::string N(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // Two decimals are always printed, so the point stops this loop before it can reach the zeros
    // of a whole number: "100.00" becomes "100." and then "100".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    return s == "-0" ? "0" : s;
}

// Works a character at a time, so the "&" of an entity just added is not escaped again. Bytes of
// multi-byte letters pass through unchanged.
std::string Escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A closed subpath, so that several can be joined into the data of one path.
std::string Rect(const Box &b) {
    return "M" + N(b.left) + " " + N(b.top) + "H" + N(b.right) + "V" + N(b.bottom) + "H" +
           N(b.left) + "Z";
}

// The extent of the face at height y: the outline's corners on it.
void FaceExtent(const SectionGeometry &g, double y, double &left, double &right) {
    // Starts inside out, so the first corner found sets both ends. The comparison of heights is
    // exact: the outline's corners must carry the very value passed as y.
    left = g.width;
    right = 0;
    for (const Point &p : g.outline)
        if (p.y == y) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
}

} // namespace

std::string SectionSvg(const SectionGeometry &g, Language language) {
    if (!g.drawable)
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 40\" role=\"img\" "
               "class=\"section\"><text x=\"150\" y=\"24\" text-anchor=\"middle\" "
               "font-size=\"12\">" +
               std::string(Words(Phrase::CannotDraw, language)) + "</text></svg>";
    // Text and the margins for dimensions and labels grow with the section,
    // so that a small web and a wide flange read alike.
    const double size = std::max(g.width, g.height);
    // For a section 110 high and 60 wide the font is 5 and the margin 35, giving a view box of
    // "-35 -35 130 180".
    const double font = size / 22;
    const double margin = font * 7;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" class=\"section\" "
                    "viewBox=\"" +
                    N(-margin) + " " + N(-margin) + " " + N(g.width + 2 * margin) + " " +
                    N(g.height + 2 * margin) +
                    "\" font-family=\"Liberation Sans, Arial, "
                    "sans-serif\" font-size=\"" +
                    N(font) + "\">";
    s += "<polygon class=\"outline\" fill=\"#e4e4e4\" stroke=\"#111\" stroke-width=\"" +
         N(size / 300) + "\" points=\"";
    for (std::size_t i = 0; i < g.outline.size(); ++i)
        s += (i ? " " : "") + N(g.outline[i].x) + "," + N(g.outline[i].y);
    s += "\"/>";
    // White lines over the outline already painted, a third of a letter longer at each end so that
    // they cut through its stroke too.
    for (const BreakLine &b : g.breaks)
        s += "<line class=\"break\" stroke=\"#fff\" stroke-width=\"" + N(size / 100) + "\" x1=\"" +
             N(b.x) + "\" y1=\"" + N(b.top - font / 3) + "\" x2=\"" + N(b.x) + "\" y2=\"" +
             N(b.bottom + font / 3) + "\"/>";
    if (g.hasStirrup) {
        // With the even-odd rule the inner box is a hole in the outer one, and a leg, being inside
        // three boxes, is filled again. Legs that overlapped each other would cancel out.
        std::string band = Rect(g.stirrupOuter) + Rect(g.stirrupInner);
        for (double x : g.innerLegs)
            band += Rect({x - g.legWidth / 2, g.stirrupInner.top, x + g.legWidth / 2,
                          g.stirrupInner.bottom});
        s += "<path class=\"stirrup\" fill=\"#555\" fill-rule=\"evenodd\" d=\"" + band + "\"/>";
    }
    // The faces in tension along them: the positive moment's solid, the
    // reversal's dashed.
    const auto face = [&](bool bottom, bool dashed) {
        const double y = bottom ? g.height : 0;
        double left = 0, right = 0;
        FaceExtent(g, y, left, right);
        s += "<line class=\"tension\" stroke=\"#c0392b\" stroke-width=\"" + N(size / 60) + "\"" +
             (dashed ? " stroke-dasharray=\"" + N(size / 40) + "\"" : "") + " x1=\"" + N(left) +
             "\" y1=\"" + N(y) + "\" x2=\"" + N(right) + "\" y2=\"" + N(y) + "\"/>";
    };
    if (g.hasTensionFace) {
        const bool bottom = g.tensionFace == FaceSide::Bottom;
        face(bottom, false);
        if (g.reversalTension)
            face(!bottom, true);
    }
    for (const BarCircle &bar : g.bars)
        s += "<circle class=\"bar\" fill=\"#111\" cx=\"" + N(bar.centre.x) + "\" cy=\"" +
             N(bar.centre.y) + "\" r=\"" + N(bar.diameter / 2) + "\"/>";
    for (const Dimension &d : g.dimensions) {
        // Only the sign of the offset counts here, not its size: the line stands two letters off,
        // and zero goes to the right or below.
        const double shift = d.offset < 0 ? -font * 2 : font * 2;
        Point a = d.from, b = d.to;
        (d.vertical ? a.x : a.y) += shift;
        (d.vertical ? b.x : b.y) += shift;
        s += "<line class=\"dimension\" stroke=\"#666\" stroke-width=\"" + N(size / 400) +
             "\" x1=\"" + N(a.x) + "\" y1=\"" + N(a.y) + "\" x2=\"" + N(b.x) + "\" y2=\"" + N(b.y) +
             "\"/>";
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Text rises from its baseline, so below or to the right of the line it needs a whole
        // letter's height, while above or to the left a small gap is enough.
        const double away = shift < 0 ? -font * 0.4 : font * 1.1;
        if (d.vertical)
            s += "<text fill=\"#444\" text-anchor=\"middle\" transform=\"translate(" +
                 N(middle.x + away) + " " + N(middle.y) + ") rotate(-90)\">" + Escaped(d.text) +
                 "</text>";
        else
            s += "<text fill=\"#444\" text-anchor=\"middle\" x=\"" + N(middle.x) + "\" y=\"" +
                 N(middle.y + away) + "\">" + Escaped(d.text) + "</text>";
    }
    for (const DrawingLabel &label : g.labels) {
        const bool above = label.place == LabelPlace::Above;
        // Further out than a dimension along the same edge, whose text has its baseline 2.4
        // letters above or 3.1 below.
        const double y = label.at.y + (above ? -font * 4.2 : font * 5.2);
        std::string text = label.text;
        if (!label.mark.empty())
            text += " (" + label.mark + ")";
        s += std::string("<text class=\"label\" font-weight=\"bold\" text-anchor=\"middle\" ") +
             "fill=\"" + (label.warning ? "#c0392b" : "#111") + "\" x=\"" + N(label.at.x) +
             "\" y=\"" + N(y) + "\">" + Escaped(text) + "</text>";
    }
    // Anchored at its end near the lower right corner, so a longer text grows to the left, into
    // the picture.
    if (!g.stirrupText.empty())
        s += "<text class=\"stirrups\" text-anchor=\"end\" fill=\"#111\" x=\"" +
             N(g.width + margin * 0.9) + "\" y=\"" + N(g.height + margin * 0.9) + "\">" +
             std::string(Words(Phrase::StirrupsCaption, language)) + " " + Escaped(g.stirrupText) +
             "</text>";
    return s + "</svg>";
}

} // namespace kesit
