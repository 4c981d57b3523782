#pragma once

// Bars laid out as built: how many of a diameter fit across a web in one
// layer, with the clear cover, the stirrup and the clear spacing, and the
// fewest that give an area, in one layer or two. Bar diameters and the
// layout's dimensions in mm; areas in cm2, centroids in cm.

namespace kesit {

// How bars are laid out as built: what the drawings assume, and what the
// engineer states on the sheet.
struct BarLayout {
    int clearCover = 25; // clear concrete cover to the stirrup, mm
    int stirrup = 8;     // stirrup diameter, mm
    int aggregate = 22;  // largest aggregate size, mm
};

// n bars of one diameter, in one layer or two.
struct BarArrangement {
    int count = 0;
    int diameter = 0;    // mm
    double area = 0;     // cm2
    int firstLayer = 0;  // bars in the layer next to the face
    int secondLayer = 0; // bars in the layer above it; 0 for one layer
    double centroid = 0; // of the bars, from the face, cm
    int Layers() const { return secondLayer > 0 ? 2 : 1; }
};

// The most bars of `diameter` that fit in one layer across a web of width
// Bw (cm) with the layout's clear cover, stirrup and aggregate.
int MostBarsInALayer(int diameter, double Bw, const BarLayout &layout);

// The fewest bars of `diameter` (at least two) that give `area`, laid out
// in one layer if they fit, else in two; false if they do not fit.
bool ArrangeBars(double area, int diameter, double Bw, const BarLayout &layout,
                 BarArrangement &out);
// As ArrangeBars, with the most bars of the diameter in one layer given
// (MostBarsInALayer), for a caller that works it out once for a web.
bool ArrangeBarsWithin(double area, int diameter, int most, const BarLayout &layout,
                       BarArrangement &out);

// The order arrangements are offered in: fewer layers, then less steel,
// then fewer bars. n * d^2 is exact in integers, so equal areas compare
// equal whatever the rounding of pi.
inline bool ArrangedBefore(const BarArrangement &a, const BarArrangement &b) {
    if (a.Layers() != b.Layers())
        return a.Layers() < b.Layers();
    const long long ka = static_cast<long long>(a.count) * a.diameter * a.diameter;
    const long long kb = static_cast<long long>(b.count) * b.diameter * b.diameter;
    return ka != kb ? ka < kb : a.count < b.count;
}

// Area of one bar, cm2, from its diameter in mm.
double BarArea(int diameter);

// A provided area reaches a required one within a relative 1e-9: a count
// of bars whose area is the requirement exactly (three bars for 0.3 of
// ten) must not miss it by the last bit of a product.
inline bool Reaches(double provided, double required) {
    return provided >= required - 1e-9 * required;
}

} // namespace kesit
