#pragma once

// The eleven values of a section, described once: their order (the
// window's, Fcd Fyd Cover Bw D Bt Dt Mg Mq Me Mw), their names, what each
// measures, and whether a spreadsheet may leave its column out. The header
// reader, every output, the calculation sheet and the tests take them from
// here.

#include <array>
#include <cstddef>
#include <string_view>

#include "detailing/detail.h"
#include "detailing/shear.h"

namespace kesit {

constexpr std::size_t kFieldCount = 11;

struct FieldDescription {
    std::string_view name; // "Fcd"
    Quantity quantity;
    bool optional;              // a spreadsheet may leave the column out: 0
    double InputValues::*value; // where the run's value is kept
};

inline constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    {"Fcd", Quantity::Strength, false, &InputValues::Fcd},
    {"Fyd", Quantity::Strength, false, &InputValues::Fyd},
    {"Cover", Quantity::Length, false, &InputValues::Cover},
    {"Bw", Quantity::Length, false, &InputValues::Bw},
    {"D", Quantity::Length, false, &InputValues::D},
    {"Bt", Quantity::Length, true, &InputValues::Bt},
    {"Dt", Quantity::Length, true, &InputValues::Dt},
    {"Mg", Quantity::Moment, false, &InputValues::Mg},
    {"Mq", Quantity::Moment, false, &InputValues::Mq},
    {"Me", Quantity::Moment, true, &InputValues::Me},
    {"Mw", Quantity::Moment, true, &InputValues::Mw},
}};

// Where Mg and Mq stand among the eleven.
constexpr std::size_t kMgField = 7;
constexpr std::size_t kMqField = 8;
static_assert(kFields[kMgField].value == &InputValues::Mg, "Mg is the eighth value");
static_assert(kFields[kMqField].value == &InputValues::Mq, "Mq is the ninth value");

// The stirrup a table's row may fix beside its shear forces, over the
// run's options: its diameter in mm and its legs, whole numbers within
// what the options admit. A row without them takes the options'; where
// neither fixes them, the shear design chooses.
constexpr std::size_t kStirrupFieldCount = 2;
constexpr std::size_t kStirrupDiameterField = 0;
constexpr std::size_t kStirrupLegsField = 1;
struct StirrupFieldDescription {
    std::string_view name;    // "stirrup"
    std::string_view turkish; // "etriye", as a header may name it (folded)
    int least, most;
};
inline constexpr std::array<StirrupFieldDescription, kStirrupFieldCount> kStirrupFields = {{
    {"stirrup", "etriye", 1, 40},
    {"legs", "kol", 2, kMostLegs},
}};

// The eleven values in the window's order.
inline InputValues ValuesInOrder(const double (&v)[kFieldCount]) {
    InputValues in;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        in.*kFields[i].value = v[i];
    return in;
}

} // namespace kesit
