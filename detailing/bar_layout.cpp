#include "detailing/bar_layout.h"

#include <algorithm>
#include <cmath>

#include "detailing/code_limits.h"

namespace kesit {

namespace {

// A layer of more bars than this is no arrangement an engineer would draw;
// it also keeps the counts ints for moments no beam carries.
constexpr double kMostBarsInALayer = 1e6;

// Three times the clear spacing between bars, mm: the spacing is at least
// one diameter, 25 mm and 4/3 of the largest aggregate (TS500). Tripled so
// that whole millimetres compare exactly.
int TripleSpacing(int diameter, int aggregate) {
    return std::max({3 * diameter, 75, 4 * aggregate});
}

// Width for the bars inside the stirrups, mm.
double InsideWidth(double Bw, const BarLayout &layout) {
    return 10 * Bw - 2 * (layout.clearCover + layout.stirrup);
}

// n bars and the n - 1 clear spacings between them within the inside
// width, all tripled: 3 n d + (n - 1) * 3 s <= 3 b_in.
bool FitsInALayer(double n, int diameter, double inside, int tripleSpacing) {
    return 3 * n * diameter + (n - 1) * tripleSpacing <= 3 * inside;
}

} // namespace

double BarArea(int diameter) {
    const double d = diameter / 10.0;
    return kPi * d * d / 4;
}

int MostBarsInALayer(int diameter, double Bw, const BarLayout &layout) {
    if (diameter <= 0)
        return 0;
    const double inside = InsideWidth(Bw, layout);
    const int spacing = TripleSpacing(diameter, layout.aggregate);
    if (!FitsInALayer(1, diameter, inside, spacing))
        return 0;
    // n (3 d + 3 s) - 3 s <= 3 b_in; the quotient rounded, then settled
    // on the exact test.
    double most = std::floor((3 * inside + spacing) / (3.0 * diameter + spacing));
    most = std::min(std::max(most, 1.0), kMostBarsInALayer);
    while (most > 1 && !FitsInALayer(most, diameter, inside, spacing))
        most -= 1;
    while (most < kMostBarsInALayer && FitsInALayer(most + 1, diameter, inside, spacing))
        most += 1;
    return static_cast<int>(most);
}

bool ArrangeBars(double area, int diameter, double Bw, const BarLayout &layout,
                 BarArrangement &out) {
    return ArrangeBarsWithin(area, diameter, MostBarsInALayer(diameter, Bw, layout), layout, out);
}

bool ArrangeBarsWithin(double area, int diameter, int most, const BarLayout &layout,
                       BarArrangement &out) {
    if (diameter <= 0 || !(area >= 0))
        return false;
    const double bar = BarArea(diameter);
    double n = std::ceil(area / bar);
    if (n > 2 * kMostBarsInALayer)
        return false;
    if (n < 2)
        n = 2;
    // The quotient was rounded: settle on the least n whose area reaches
    // the requirement.
    while (!Reaches(n * bar, area))
        n += 1;
    while (n > 2 && Reaches((n - 1) * bar, area))
        n -= 1;
    if (most < 2)
        return false;
    const int count = static_cast<int>(n);
    int first = count, second = 0;
    if (count > most) {
        // Two layers: at least two bars in the second, the rest in the first,
        // which keeps at least as many.
        second = std::max(2, count - most);
        first = count - second;
        if (!(first >= second && second >= 2))
            return false;
    }
    out.count = count;
    out.diameter = diameter;
    out.area = n * bar;
    out.firstLayer = first;
    out.secondLayer = second;
    // Centroid from the face: the first layer's bars sit inside the clear
    // cover and the stirrup; the second one diameter plus a clear distance
    // of at least one diameter and 25 mm above them.
    const double y1 = layout.clearCover + layout.stirrup + diameter / 2.0;
    if (second == 0) {
        out.centroid = y1 / 10;
    } else {
        const double y2 = y1 + diameter + std::max(diameter, 25);
        out.centroid = ((first * y1 + second * y2) / count) / 10;
    }
    return true;
}

} // namespace kesit
