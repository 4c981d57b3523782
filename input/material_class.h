#pragma once

// The material classes an engineer names instead of design strengths:
// TS500's concrete classes C16 to C50 and the reinforcing steels S220,
// S420, B420C and B500C. A class gives its characteristic strength, and
// the design strength the method takes follows from the material factors.

#include <string>
#include <string_view>

namespace kesit {

enum class ConcreteClass : unsigned char {
    None,
    C16,
    C18,
    C20,
    C25,
    C30,
    C35,
    C40,
    C45,
    C50,
    Count
};
enum class SteelClass : unsigned char { None, S220, S420, B420C, B500C, Count };

// The classes a section was given by, None where its strength was entered.
struct MaterialClasses {
    ConcreteClass concrete = ConcreteClass::None;
    SteelClass steel = SteelClass::None;
    bool Any() const { return concrete != ConcreteClass::None || steel != SteelClass::None; }
};

// The material factors of the design strengths.
constexpr double kConcreteFactor = 1.5; // γmc
constexpr double kSteelFactor = 1.15;   // γms
// 1 kg/cm2 is 0.0980665 MPa (standard gravity).
constexpr double kMpaPerKgPerCm2 = 0.0980665;

// "C30/37", "B420C"; empty for None.
std::string_view ClassName(ConcreteClass concrete);
std::string_view ClassName(SteelClass steel);
// fck and fyk in MPa (0 for None).
double CharacteristicStrength(ConcreteClass concrete);
double CharacteristicStrength(SteelClass steel);
// TS500's stress-block depth factor of a class: 0.85 up to C25 (fck <= 25
// MPa), then 0.03 less for each 5 MPa: C30 0.82, C35 0.79, C40 0.76, C45
// 0.73, C50 0.70 (0 for None).
double StressBlockFactor(ConcreteClass concrete);
// Whether a steel is of ductility class C (B420C, B500C), the only steels
// TBDY 2018 admits in members that resist earthquake.
bool DuctilityClassC(SteelClass steel);
// Fcd = fck / 1.5 and Fyd = fyk / 1.15, in kg/cm2: divided by the factor in
// MPa first, then converted, in that order, so that every front end gets
// the same bits.
double DesignStrength(ConcreteClass concrete);
double DesignStrength(SteelClass steel);

// A class as written: "C30" or "C30/37" (the cube strength, when given,
// must be the class's), "B420C"; letters of either case, blanks around.
// False with `problem` saying what the text is not.
bool ParseConcreteClass(std::string_view text, ConcreteClass &concrete, std::string &problem);
bool ParseSteelClass(std::string_view text, SteelClass &steel, std::string &problem);

} // namespace kesit
