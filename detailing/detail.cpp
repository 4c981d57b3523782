#include "detailing/detail.h"

#include <algorithm>
#include <cmath>

#include "calc/design_state.h"

namespace kesit {

namespace {

constexpr double kPi = 3.141592653589793;
// 1 kg/cm2 in MPa (standard gravity).
constexpr double kMegapascalPerKgCm2 = 0.0980665;
// A layer of more bars than this is no arrangement an engineer would draw;
// it also keeps the count an int for moments no beam carries.
constexpr double kMostBarsInALayer = 1e6;

// Area of one bar, cm2, from its diameter in mm.
double BarArea(int diameter) {
    const double d = diameter / 10.0;
    return kPi * d * d / 4;
}

// Orders arrangements by area, ties by fewer bars. n * d^2 is exact in
// integers, so equal areas compare equal whatever the rounding of pi.
bool LessSteel(const BarArrangement &a, const BarArrangement &b) {
    const long long ka = static_cast<long long>(a.count) * a.diameter * a.diameter;
    const long long kb = static_cast<long long>(b.count) * b.diameter * b.diameter;
    return ka != kb ? ka < kb : a.count < b.count;
}

void ChooseBars(Face &face, const BarOptions &options, double Bw, double Cover) {
    if (options.diameters.empty())
        return;
    if (face.provide == 0) {
        // TBDY: at least two bars run along each face, the smallest will do.
        const int smallest = *std::min_element(options.diameters.begin(), options.diameters.end());
        face.hasBars = ArrangeBars(0, smallest, Bw, Cover, face.bars);
        return;
    }
    // The three least arrangements, kept in order as they are found.
    std::array<BarArrangement, 3> least{};
    int found = 0;
    for (int diameter : options.diameters) {
        BarArrangement arrangement;
        if (!ArrangeBars(face.provide, diameter, Bw, Cover, arrangement))
            continue;
        int at = std::min(found, 3);
        while (at > 0 && LessSteel(arrangement, least[at - 1]))
            --at;
        if (at == 3)
            continue;
        for (int k = std::min(found, 2); k > at; --k)
            least[k] = least[k - 1];
        least[at] = arrangement;
        found = std::min(found + 1, 3);
    }
    if (found == 0)
        return;
    face.hasBars = true;
    face.bars = least[0];
    face.alternativeCount = found - 1;
    for (int i = 0; i < face.alternativeCount; ++i)
        face.alternatives[i] = least[i + 1];
}

} // namespace

bool IsFlanged(const InputValues &in) { return in.Bt - in.Bw > 0 && in.Dt > 0; }

std::vector<WarningCode> Warnings::List() const {
    std::vector<WarningCode> codes;
    for (int i = 0; i < kWarningCount; ++i)
        if (bits_ & (1u << i))
            codes.push_back(static_cast<WarningCode>(i));
    return codes;
}

Warnings InputWarnings(const InputValues &in) {
    Warnings w;
    for (double v : {in.Fcd, in.Fyd, in.Cover, in.Bw, in.D, in.Bt, in.Dt})
        if (v < 0)
            w.Add(WarningCode::NegativeInput);
    for (double m : {in.Mg, in.Mq, in.Me, in.Mw})
        if (m < 0)
            w.Add(WarningCode::NegativeMoment);
    if (in.Mg == 0 && in.Mq == 0 && in.Me == 0 && in.Mw == 0)
        w.Add(WarningCode::NoMoment);
    // Without a depth the run stops at its zero check; "Datada Hata Var"
    // says enough then.
    if (in.D > 0 && in.Cover >= in.D / 2)
        w.Add(WarningCode::CoverTooLarge);
    const bool flanged = IsFlanged(in);
    if ((in.Bt != 0 || in.Dt != 0) && !flanged)
        w.Add(WarningCode::FlangeIgnored);
    if (flanged && in.Dt >= in.D)
        w.Add(WarningCode::FlangeDeeperThanSection);
    if (in.Fcd > 330)
        w.Add(WarningCode::K1BeyondTable);
    return w;
}

bool MinimumSteelRatio(double FcdKgCm2, double FydKgCm2, double &rhoMin) {
    if (!(FcdKgCm2 > 0 && FydKgCm2 > 0))
        return false;
    const double fcd = FcdKgCm2 * kMegapascalPerKgCm2;
    const double fck = 1.5 * fcd; // gamma_mc = 1.5
    const double fctd = 0.35 * std::sqrt(fck) / 1.5;
    const double fyd = FydKgCm2 * kMegapascalPerKgCm2;
    rhoMin = 0.8 * fctd / fyd;
    return std::isfinite(rhoMin);
}

bool ArrangeBars(double area, int diameter, double Bw, double Cover, BarArrangement &out) {
    if (diameter <= 0 || !(area >= 0))
        return false;
    // Bar centres sit at the cover from the sides; between neighbours a
    // clear spacing of at least 25 mm and one diameter. In mm, so that the
    // pitch is exact.
    const int pitch = diameter + std::max(25, diameter);
    const double width = (Bw - 2 * Cover) * 10;
    if (!(width >= pitch))
        return false; // not even two bars
    const double mostBars = std::floor(width / pitch) + 1;

    const double bar = BarArea(diameter);
    double n = std::ceil(area / bar);
    if (n > kMostBarsInALayer)
        return false;
    if (n < 2)
        n = 2;
    // The quotient was rounded: settle on the least n with n * bar >= area.
    while (n * bar < area)
        n += 1;
    while (n > 2 && (n - 1) * bar >= area)
        n -= 1;
    if (n > mostBars)
        return false;
    out.count = static_cast<int>(n);
    out.diameter = diameter;
    out.area = n * bar;
    return true;
}

Detail DescribeRun(const InputValues &in, const BarOptions &options) {
    const DesignState &S = State;
    Detail d;
    d.K1 = S.K1.value();
    d.RhoB = S.RhoB.value();
    d.RhoMax = S.RhoMax.value();
    d.Deff = S.Deff.value();
    d.Mu = {S.Mu1.value(), S.Mu2.value(), S.Mu3.value(), S.Mu4.value(), S.Mu5.value()};
    d.Mneg = S.Mneg.value();
    d.positive = Passes.positive;
    d.Md = d.positive.Md;
    d.reversalRan = Passes.reversalRan;
    if (d.reversalRan)
        d.reversal = Passes.reversal;
    d.Ast = S.Ast.value();
    d.Asb = S.Asb.value();
    d.warnings = InputWarnings(in);

    // Positive pass: tension at the bottom, compression steel at the top.
    // Reversal pass: the web upside down, so the other way round.
    d.bottom.required = std::max(d.positive.Ast, d.reversalRan ? d.reversal.Asb : 0.0);
    d.top.required = std::max(d.positive.Asb, d.reversalRan ? d.reversal.Ast : 0.0);
    d.bottom.inTension = d.positive.Md > 0;
    d.top.inTension = d.reversalRan;

    const bool negativeSteel =
        d.Ast < 0 || d.Asb < 0 || d.bottom.required < 0 || d.top.required < 0;
    if (negativeSteel)
        d.warnings.Add(WarningCode::NegativeSteel);
    d.hasRhoMin = MinimumSteelRatio(in.Fcd, in.Fyd, d.rhoMin);
    const bool faces = !negativeSteel && in.Bw > 0 && d.Deff > 0;
    if (!faces)
        return d;

    d.hasFaces = true;
    if (d.hasRhoMin) {
        d.hasAsMin = true;
        d.AsMin = d.rhoMin * in.Bw * d.Deff;
    }
    const double gross = IsFlanged(in) ? in.Bw * in.D + (in.Bt - in.Bw) * in.Dt : in.Bw * in.D;
    if (d.bottom.required + d.top.required > gross)
        d.warnings.Add(WarningCode::SteelExceedsConcrete);
    for (Face *face : {&d.bottom, &d.top}) {
        face->provide =
            face->inTension && d.hasAsMin ? std::max(face->required, d.AsMin) : face->required;
        face->rho = face->provide / (in.Bw * d.Deff);
        if (face->inTension && face->rho > kMaxTensionRatio)
            d.warnings.Add(WarningCode::RatioAboveLimit);
        ChooseBars(*face, options, in.Bw, in.Cover);
        if (!face->hasBars)
            d.warnings.Add(WarningCode::BarsDoNotFit);
    }
    return d;
}

} // namespace kesit
