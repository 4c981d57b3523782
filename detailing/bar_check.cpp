#include "detailing/bar_check.h"

#include <algorithm>
#include <cmath>

#include "detailing/code_limits.h"

namespace kesit {

namespace {

// Es * eps_cu in t/cm2, as the method takes it (Es = 2000 t/cm2, eps_cu =
// 0.003): the steel stress is 6 times the strain ratio.
constexpr double kSteelStressFactor = 6;
constexpr double kConcreteStrain = 0.003;

// The force balance of a section at a neutral-axis depth c: concrete and
// compression steel against the tension steel. No concrete is taken out
// where the compression bars are, as in the design.
struct Balance {
    const CheckedSection &s;
    double As, d, AsPrime, dPrime;

    double Stress(double strainRatio) const {
        const double stress = kSteelStressFactor * strainRatio;
        return std::min(std::max(stress, -s.fyd), s.fyd);
    }
    // The stress block's force and the depth of its centroid.
    void Concrete(double c, double &force, double &centroid) const {
        const double a = s.K1 * c;
        if (!s.tee || a <= s.Dt) {
            force = 0.85 * s.fcd * (s.tee ? s.Bt : s.Bw) * a;
            centroid = a / 2;
            return;
        }
        const double flange = s.Bt * s.Dt;
        const double web = s.Bw * (a - s.Dt);
        force = 0.85 * s.fcd * (flange + web);
        centroid = (flange * (s.Dt / 2) + web * (s.Dt + (a - s.Dt) / 2)) / (flange + web);
    }
    double CompressionSteel(double c) const { return AsPrime * Stress((c - dPrime) / c); }
    double TensionSteel(double c) const { return As * Stress((d - c) / c); }
    // Compression minus tension: rises with c.
    double Residual(double c) const {
        double force, centroid;
        Concrete(c, force, centroid);
        return force + CompressionSteel(c) - TensionSteel(c);
    }

    // The neutral axis where the forces balance. Within the depths between
    // the points where a steel yields or the stress block leaves the
    // flange, the balance times c is a quadratic in c; the right interval
    // is found by the sign of the balance at those points, and the root of
    // its quadratic taken in the form that loses no digits.
    // Which stresses are capped at a depth c, and whether the stress block
    // has left the flange: within one such regime, the balance times c is a
    // quadratic in c.
    struct Regime {
        bool web;        // a T's stress block below the flange
        int compression; // the compression steel: -1 at -fyd, 0 elastic, 1 at fyd
        int tension;     // the tension steel likewise
        bool operator==(const Regime &o) const {
            return web == o.web && compression == o.compression && tension == o.tension;
        }
    };
    static int Capped(double stress, double fyd) {
        return stress >= fyd ? 1 : stress <= -fyd ? -1 : 0;
    }
    Regime RegimeAt(double c) const {
        return {s.tee && s.K1 * c > s.Dt, Capped(kSteelStressFactor * (c - dPrime) / c, s.fyd),
                Capped(kSteelStressFactor * (d - c) / c, s.fyd)};
    }
    // The positive root of the regime's B c^2 + A c + E = 0, in the form that
    // loses no digits.
    double Root(const Regime &r) const {
        double B = 0, A = 0, E = 0;
        if (!r.web) {
            B += 0.85 * s.fcd * (s.tee ? s.Bt : s.Bw) * s.K1;
        } else {
            A += 0.85 * s.fcd * (s.Bt - s.Bw) * s.Dt;
            B += 0.85 * s.fcd * s.Bw * s.K1;
        }
        if (r.compression != 0) {
            A += r.compression * AsPrime * s.fyd;
        } else {
            A += kSteelStressFactor * AsPrime;
            E -= kSteelStressFactor * AsPrime * dPrime;
        }
        if (r.tension != 0) {
            A -= r.tension * As * s.fyd;
        } else {
            A += kSteelStressFactor * As;
            E -= kSteelStressFactor * As * d;
        }
        const double root = std::sqrt(A * A - 4 * B * E);
        const double q = -0.5 * (A + std::copysign(root, A));
        return A >= 0 ? (q != 0 ? E / q : 0) : q / B;
    }

    // The neutral axis where the forces balance. The balance rises with c,
    // so a root of one regime's quadratic that lies in that regime is the
    // root: the regime of a first estimate (the tension steel yielding
    // against the stress block alone) is tried, then the regime of its
    // root; otherwise the right interval is found by the sign of the
    // balance at the depths where a steel yields or the stress block leaves
    // the flange.
    double NeutralAxis() const {
        Regime regime = RegimeAt(As * s.fyd / (0.85 * s.fcd * (s.tee ? s.Bt : s.Bw) * s.K1));
        for (int attempt = 0; attempt < 2; ++attempt) {
            const double c = Root(regime);
            if (!(c > 0 && std::isfinite(c)))
                break;
            const Regime found = RegimeAt(c);
            if (found == regime)
                return c;
            regime = found;
        }
        // At most five depths, kept in increasing order as they come.
        double points[5];
        int count = 0;
        const auto add = [&](double point) {
            if (!(point > 0 && std::isfinite(point)))
                return;
            int at = count++;
            for (; at > 0 && points[at - 1] > point; --at)
                points[at] = points[at - 1];
            points[at] = point;
        };
        add(kSteelStressFactor * d / (kSteelStressFactor + s.fyd));
        add(kSteelStressFactor * dPrime / (kSteelStressFactor + s.fyd));
        if (s.fyd < kSteelStressFactor) {
            add(kSteelStressFactor * d / (kSteelStressFactor - s.fyd));
            add(kSteelStressFactor * dPrime / (kSteelStressFactor - s.fyd));
        }
        if (s.tee)
            add(s.Dt / s.K1);
        double low = 0, high = 0;
        int i = 0;
        for (; i < count; ++i) {
            if (Residual(points[i]) >= 0)
                break;
            low = points[i];
        }
        high = i < count ? points[i] : 0;
        // A depth inside the interval tells which stresses are capped there.
        const double inside = i < count ? (low + high) / 2 : (low > 0 ? 2 * low : d);
        double c = Root(RegimeAt(inside));
        // Rounding must not carry the root out of its interval.
        if (c < low)
            c = low;
        if (i < count && c > high)
            c = high;
        return c;
    }
};

} // namespace

PassCheck CheckBars(PassMoment moment, FaceSide tensionFace, double M,
                    const BarArrangement *tension, const BarArrangement *compression,
                    const CheckedSection &s) {
    PassCheck check;
    check.moment = moment;
    check.tensionFace = tensionFace;
    check.M = M;
    if (compression) {
        check.hasDPrime = true;
        check.AsPrime = compression->area;
        check.dPrime = compression->centroid;
    }
    if (!tension)
        return check;
    check.As = tension->area;
    check.d = s.D - tension->centroid;
    // Nothing to work out without a depth, or with materials that are not
    // materials.
    if (!(check.d > 0 && s.fcd > 0 && s.fyd > 0 && s.K1 > 0 && s.Bw > 0 && check.As > 0))
        return check;
    check.hasBars = true;
    const Balance balance{s, check.As, check.d, check.AsPrime, check.dPrime};
    check.c = balance.NeutralAxis();
    double concrete, centroid;
    balance.Concrete(check.c, concrete, centroid);
    check.Mr = concrete * (check.d - centroid) +
               balance.CompressionSteel(check.c) * (check.d - check.dPrime);
    check.utilisation = M / check.Mr;
    check.epsS = kConcreteStrain * (check.d - check.c) / check.c;
    check.cLimit = 0.85 * kSteelStressFactor * check.d / (kSteelStressFactor + s.fyd);
    check.rho = check.As / (s.Bw * check.d);
    check.rhoPrime = check.AsPrime / (s.Bw * check.d);
    check.capacityOk = check.Mr >= M;
    check.rhoMinOk = s.hasRhoMin && check.rho >= s.rhoMin;
    check.rhoMaxOk = check.rho <= kMaxTensionRatio;
    check.ductilityOk = check.c <= check.cLimit;
    check.ok = check.capacityOk && check.rhoMinOk && check.rhoMaxOk && check.ductilityOk;
    return check;
}

FaceSide TensionFace(PassMoment moment, Location location) {
    const bool bottom = (moment == PassMoment::Positive) == (location == Location::Span);
    return bottom ? FaceSide::Bottom : FaceSide::Top;
}

} // namespace kesit
