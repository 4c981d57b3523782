/*
 * Two constant tables hold the properties of the concrete and steel classes, and a class's enum
 * value is its row index in them. The lookups cast the enum to that index, the design strengths
 * build on the lookups, and the parsers search the names and cast the matching index back. Rows
 * must therefore stay in the order of the enums.
 */
#include "input/material_class.h"

#include <array>
#include <iterator>

namespace kesit {

namespace {

struct ConcreteRow {
    std::string_view name; // "C30/37"
    int fck;               // cylinder strength, MPa
    double k1;             // TS500's stress-block depth factor
};
// TS500's classes, by cylinder / cube strength.
constexpr std::array<ConcreteRow, static_cast<std::size_t>(ConcreteClass::Count)> kConcrete = {{
    {"", 0, 0},
    {"C16/20", 16, 0.85},
    {"C18/22", 18, 0.85},
    {"C20/25", 20, 0.85},
    {"C25/30", 25, 0.85},
    {"C30/37", 30, 0.82},
    {"C35/45", 35, 0.79},
    {"C40/50", 40, 0.76},
    {"C45/55", 45, 0.73},
    {"C50/60", 50, 0.70},
}};

struct SteelRow {
    std::string_view name;
    int fyk;              // MPa
    bool ductilityClassC; // B420C and B500C
};
// The array's size comes from Count, so a class added to the enum without a row here still
// compiles and leaves a zeroed last row.
constexpr std::array<SteelRow, static_cast<std::size_t>(SteelClass::Count)> kSteel = {{
    {"", 0, false},
    {"S220", 220, false},
    {"S420", 420, false},
    {"B420C", 420, true},
    {"B500C", 500, true},
}};

// Only ASCII letters are raised, whatever the locale; blanks inside the text stay, so "C 30"
// matches no class.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string upper;
    for (char ch : text)
        upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return upper;
}

} // namespace

// Count is one past the last row and must not be passed to the lookups.
std::string_view ClassName(ConcreteClass concrete) {
    return kConcrete[static_cast<std::size_t>(concrete)].name;
}

std::string_view ClassName(SteelClass steel) {
    return kSteel[static_cast<std::size_t>(steel)].name;
}

double CharacteristicStrength(ConcreteClass concrete) {
    return kConcrete[static_cast<std::size_t>(concrete)].fck;
}

double CharacteristicStrength(SteelClass steel) {
    return kSteel[static_cast<std::size_t>(steel)].fyk;
}

double StressBlockFactor(ConcreteClass concrete) {
    return kConcrete[static_cast<std::size_t>(concrete)].k1;
}

bool DuctilityClassC(SteelClass steel) {
    return kSteel[static_cast<std::size_t>(steel)].ductilityClassC;
}

// C30 gives 30 / 1.5 = 20 MPa, about 203.94 kg/cm2; None gives 0.
double DesignStrength(ConcreteClass concrete) {
    return CharacteristicStrength(concrete) / kConcreteFactor / kMpaPerKgPerCm2;
}

double DesignStrength(SteelClass steel) {
    return CharacteristicStrength(steel) / kSteelFactor / kMpaPerKgPerCm2;
}

bool ParseConcreteClass(std::string_view text, ConcreteClass &concrete, std::string &problem) {
    const std::string upper = Trimmed(text);
    // Row 0 is None, whose empty name would match a blank text, so the search starts at 1.
    for (std::size_t i = 1; i < kConcrete.size(); ++i) {
        const std::string_view name = kConcrete[i].name;
        // For C30/37 both "C30/37" and "C30" match, while "C30/45" matches no row.
        if (upper == name || upper == name.substr(0, name.find('/'))) {
            concrete = static_cast<ConcreteClass>(i);
            return true;
        }
    }
    problem = "\"" + std::string(text) +
              "\" is not a concrete class (C16, C18, C20, C25, C30, C35, C40, C45 or C50, "
              "written as C30 or C30/37)";
    return false;
}

bool ParseSteelClass(std::string_view text, SteelClass &steel, std::string &problem) {
    const std::string upper = Trimmed(text);
    for (std::size_t i = 1; i < kSteel.size(); ++i)
        if (upper == kSteel[i].name) {
            steel = static_cast<SteelClass>(i);
            return true;
        }
    // The text is quoted as given, untrimmed, and `steel` keeps its earlier value.
    problem = "\"" + std::string(text) + "\" is not a steel class (S220, S420, B420C or B500C)";
    return false;
}

} // namespace kesit
