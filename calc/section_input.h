#pragma once

// A section as entered: the eleven values every layer passes around, and
// where along the beam the section is.

namespace kesit {

// The eleven values of a section as entered (strengths in kg/cm2).
struct InputValues {
    double Fcd = 0, Fyd = 0, Cover = 0, Bw = 0, D = 0, Bt = 0, Dt = 0;
    double Mg = 0, Mq = 0, Me = 0, Mw = 0;
};

// Where along the beam the section is. At a span the positive moment puts
// the bottom in tension; at a support the moments are entered as the
// magnitudes of the hogging moment, and the positive pass puts the top in
// tension.
enum class Location { Span, Support };

// What a value measures; its unit in the program is kg/cm2, cm, t*cm or t.
enum class Quantity { Strength, Length, Moment, Force };

// Whether the values describe a flange: wider than the web, with a
// thickness.
inline bool IsFlanged(const InputValues &in) { return in.Bt - in.Bw > 0 && in.Dt > 0; }

} // namespace kesit
