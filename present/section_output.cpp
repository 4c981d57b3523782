#include "present/section_output.h"

#include <array>

#include "calc/code_page.h"
#include "present/json_writer.h"
#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

void Number(JsonWriter &w, double value) { w.Number(value); }

void Key(JsonWriter &w, std::string_view key) { w.Key(key); }

// The program's own texts are UTF-8 already; a beam's name from a file may
// not be. Its names ("results", "t_flange") need no escape at all.
void String(JsonWriter &w, std::string_view text) { w.String(text); }
void Name(JsonWriter &w, std::string_view name) { w.Name(name); }
void OutsideText(JsonWriter &w, std::string_view text) { w.String(ValidUtf8(text)); }

void Source(JsonWriter &w, const SectionSource &source) {
    Key(w, "line");
    w.Integer(static_cast<std::int64_t>(source.line));
    Key(w, "id");
    if (source.hasId)
        OutsideText(w, source.id);
    else
        w.Null();
}

void ArrangementObject(JsonWriter &w, const BarArrangement &bars);

// A bar arrangement's object depends on the arrangement alone, and the
// beams of a building repeat a few dozen: each is written once and kept.
// The program writes on one thread.
void Arrangement(JsonWriter &w, const BarArrangement &bars) {
    struct Kept {
        BarArrangement bars;
        std::string json;
    };
    static Kept kept[256];
    Kept &slot =
        kept[static_cast<unsigned>(bars.count * 131 + bars.diameter * 7 + bars.secondLayer) % 256];
    if (slot.json.empty() || slot.bars.count != bars.count || slot.bars.diameter != bars.diameter ||
        slot.bars.firstLayer != bars.firstLayer || slot.bars.secondLayer != bars.secondLayer ||
        slot.bars.area != bars.area || slot.bars.centroid != bars.centroid) {
        slot.bars = bars;
        slot.json.clear();
        JsonWriter own(slot.json);
        ArrangementObject(own, bars);
    }
    w.Raw(slot.json);
}

void ArrangementObject(JsonWriter &w, const BarArrangement &bars) {
    w.StartObject();
    Key(w, "count");
    w.Integer(bars.count);
    Key(w, "diameter");
    w.Integer(bars.diameter);
    Key(w, "area");
    Number(w, bars.area);
    Key(w, "layers");
    w.StartArray();
    w.Integer(bars.firstLayer);
    if (bars.secondLayer > 0)
        w.Integer(bars.secondLayer);
    w.EndArray();
    Key(w, "centroid");
    Number(w, bars.centroid);
    w.EndObject();
}

// A number that a check has only with bars to check.
void Checked(JsonWriter &w, std::string_view key, bool known, double value) {
    Key(w, key);
    if (known)
        Number(w, value);
    else
        w.Null();
}

void CheckObject(JsonWriter &w, const PassCheck &c) {
    w.StartObject();
    Key(w, "moment");
    Name(w, PassMomentName(c.moment));
    Key(w, "tension_face");
    Name(w, FaceName(c.tensionFace));
    Key(w, "Md");
    Number(w, c.M);
    Key(w, "combination");
    Name(w, CombinationName(c.combination));
    Key(w, "As");
    Number(w, c.As);
    Key(w, "As_prime");
    Number(w, c.AsPrime);
    Checked(w, "d", c.As > 0, c.d);
    Checked(w, "d_prime", c.hasDPrime, c.dPrime);
    Checked(w, "c", c.hasBars, c.c);
    Checked(w, "c_limit", c.hasBars, c.cLimit);
    Checked(w, "Mr", c.hasBars, c.Mr);
    Checked(w, "utilisation", c.hasBars, c.utilisation);
    Checked(w, "eps_s", c.hasBars, c.epsS);
    Checked(w, "rho", c.hasBars, c.rho);
    Checked(w, "rho_prime", c.hasBars, c.rhoPrime);
    Key(w, "capacity_ok");
    w.Bool(c.capacityOk);
    Key(w, "rho_min_ok");
    w.Bool(c.rhoMinOk);
    Key(w, "rho_max_ok");
    w.Bool(c.rhoMaxOk);
    Key(w, "ductility_ok");
    w.Bool(c.ductilityOk);
    Key(w, "ok");
    w.Bool(c.ok);
    w.EndObject();
}

// A value the shear design gives only when it designs stirrups.
void Designed(JsonWriter &w, std::string_view key, const ShearDesign &s, double value) {
    Checked(w, key, s.designed, value);
}

void ShearObject(JsonWriter &w, const SectionResult &result) {
    Key(w, "shear");
    if (!result.hasShear) {
        w.Null();
        return;
    }
    const ShearDesign &s = result.shear;
    w.StartObject();
    Key(w, "input");
    w.StartObject();
    for (std::size_t i = 0; i < kShearFieldCount; ++i) {
        Key(w, kShearFields[i].name);
        if (i == kCapacityShearField && !s.input.hasCapacity)
            w.Null();
        else
            Number(w, s.input.*kShearFields[i].value);
    }
    w.EndObject();
    Key(w, "Vu");
    w.StartArray();
    for (double Vu : s.Vu)
        Number(w, Vu);
    w.EndArray();
    Key(w, "Vd");
    Number(w, s.Vd);
    Key(w, "d");
    Number(w, s.d);
    Key(w, "fctd");
    Number(w, s.fctd);
    Key(w, "fywd");
    Number(w, s.fywd);
    Key(w, "Vcr");
    Number(w, s.Vcr);
    Key(w, "Vc");
    Number(w, s.Vc);
    Key(w, "Vc_confinement");
    Number(w, s.VcConfinement);
    Key(w, "Vmax");
    Number(w, s.Vmax);
    Key(w, "Vmax_TS500");
    Number(w, s.VmaxTS500);
    Checked(w, "Vmax_TBDY", s.seismic, s.VmaxTBDY);
    Key(w, "Vmax_limit");
    Name(w, ShearLimitName(s.tbdyGoverns));
    Checked(w, "earthquake_shear", s.hasEarthquakeShear, s.earthquakeShear);
    Designed(w, "Asw_s_required", s, s.AswSRequired);
    Designed(w, "Asw_s_required_confinement", s, s.AswSRequiredConfinement);
    Designed(w, "Asw_s_min", s, s.AswSMin);
    Key(w, "Asw");
    Number(w, s.Asw);
    Designed(w, "s_required", s, s.sRequired);
    Designed(w, "s_required_confinement", s, s.sRequiredConfinement);
    Key(w, "s_middle");
    if (s.designed)
        w.Integer(s.sMiddle);
    else
        w.Null();
    Key(w, "s_confinement");
    if (s.designed)
        w.Integer(s.sConfinement);
    else
        w.Null();
    Key(w, "confinement_length");
    Number(w, s.confinementLength);
    Key(w, "smallest_bar");
    if (s.smallestBar > 0)
        w.Integer(s.smallestBar);
    else
        w.Null();
    Key(w, "stirrup");
    w.Integer(s.stirrup);
    Key(w, "legs");
    w.Integer(s.legs);
    Key(w, "leg_spacing");
    Number(w, s.legSpacing);
    Key(w, "ok");
    w.Bool(s.ok);
    Key(w, "stirrup_chosen");
    w.Bool(s.stirrupChosen);
    w.EndObject();
}

void LayoutObject(JsonWriter &w, const Detail &d) {
    Key(w, "layout");
    w.StartObject();
    Key(w, "clear_cover");
    w.Integer(d.layout.clearCover);
    Key(w, "stirrup");
    w.Integer(d.layout.stirrup);
    Key(w, "aggregate");
    w.Integer(d.layout.aggregate);
    Key(w, "dts");
    Name(w, SeismicClassName(d.dts));
    w.EndObject();
}

void FaceObject(JsonWriter &w, const Face &face) {
    w.StartObject();
    Key(w, "required");
    Number(w, face.required);
    Key(w, "in_tension");
    w.Bool(face.inTension);
    Key(w, "provide");
    Number(w, face.provide);
    Key(w, "rho");
    Number(w, face.rho);
    Key(w, "bars");
    if (face.hasBars)
        Arrangement(w, face.bars);
    else
        w.Null();
    Key(w, "alternatives");
    w.StartArray();
    for (int i = 0; i < face.alternativeCount; ++i)
        Arrangement(w, face.alternatives[i]);
    w.EndArray();
    w.EndObject();
}

void Pass(JsonWriter &w, const PassRecord &pass, std::string_view moment, FaceSide face,
          int combination) {
    w.StartObject();
    Key(w, "moment");
    Name(w, moment);
    Key(w, "face");
    Name(w, FaceName(face));
    Key(w, "combination");
    Name(w, CombinationName(combination));
    Key(w, "Md");
    Number(w, pass.Md);
    Key(w, "section");
    Name(w, SectionCaseName(pass.section));
    Key(w, "reinforcement");
    Name(w, ReinforcementName(pass.reinforcement));
    Key(w, "compression_steel");
    if (pass.reinforcement == Reinforcement::Doubly)
        Name(w, CompressionSteelName(pass.compressionYields));
    else
        w.Null();
    Key(w, "iterations");
    w.Integer(pass.iterations);
    Key(w, "Ast");
    Number(w, pass.Ast);
    Key(w, "Asb");
    Number(w, pass.Asb);
    w.EndObject();
}

void InputObject(JsonWriter &w, const SectionResult &result) {
    Key(w, "input");
    if (!result.inputsRead) {
        w.Null();
        return;
    }
    w.StartObject();
    for (const FieldDescription &field : kFields) {
        Key(w, field.name);
        Number(w, result.inputs.*field.value);
    }
    w.EndObject();
}

// The warnings' sentences as JSON strings, escaped once.
const std::string &QuotedSentence(WarningCode code) {
    static const auto sentences = [] {
        std::array<std::string, static_cast<std::size_t>(kWarningCount)> quoted;
        for (std::size_t i = 0; i < quoted.size(); ++i)
            quoted[i] =
                JsonWriter::Quote(WarningSentence(static_cast<WarningCode>(i), Language::English));
        return quoted;
    }();
    return sentences[static_cast<std::size_t>(code)];
}

void WarningList(JsonWriter &w, const Warnings &warnings) {
    Key(w, "warnings");
    w.StartArray();
    for (int i = 0; i < kWarningCount; ++i) {
        const auto code = static_cast<WarningCode>(i);
        if (!warnings.Has(code))
            continue;
        w.StartObject();
        Key(w, "code");
        Name(w, WarningCodeName(code));
        Key(w, "text");
        w.QuotedString(QuotedSentence(code));
        w.EndObject();
    }
    w.EndArray();
}

std::string RightAligned(std::string text, std::size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string LeftAligned(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Appends `text` in lines of at most 80 columns: the first after
// `firstIndent`, the rest after `indent`.
void Wrapped(std::string &out, std::string_view text, std::string_view firstIndent,
             std::string_view indent) {
    std::string line(firstIndent);
    bool empty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (!empty && line.size() + 1 + word.size() > 80) {
            out += line;
            out += '\n';
            line.assign(indent);
            empty = true;
        }
        if (!empty)
            line += ' ';
        line += word;
        empty = false;
    }
    out += line;
    out += '\n';
}

// Strengths to two decimals (a strength given in MPa is no round number
// of kg/cm2), lengths as held, moments to two decimals; a strength from a
// class names it.
void InputLines(std::string &out, const InputValues &in, const MaterialClasses &classes) {
    const auto ofClass = [](std::string_view name) {
        return name.empty() ? std::string() : " (" + std::string(name) + ")";
    };
    out += "  Fcd " + Fixed(in.Fcd, 2) + ofClass(ClassName(classes.concrete)) + ", Fyd " +
           Fixed(in.Fyd, 2) + ofClass(ClassName(classes.steel)) + " kg/cm2; cover " +
           ValueText(in.Cover) + ", Bw " + ValueText(in.Bw) + ", D " + ValueText(in.D) + ", Bt " +
           ValueText(in.Bt) + ", Dt " + ValueText(in.Dt) + " cm\n";
    out += "  Mg " + Fixed(in.Mg, 2) + ", Mq " + Fixed(in.Mq, 2) + ", Me " + Fixed(in.Me, 2) +
           ", Mw " + Fixed(in.Mw, 2) + " t\u00B7cm\n";
}

std::string Heading(const SectionSource &source) {
    std::string heading = "line " + std::to_string(source.line);
    if (source.hasId)
        heading += " (" + ValidUtf8(source.id) + ")";
    return heading;
}

// A pass and the combination it designs; an extra pass of the envelope
// names the face it designs ("env. top").
void PassRow(std::string &out, const PassRecord &pass, const std::string &moment, int combination) {
    out += "  " + LeftAligned(moment, 12) +
           LeftAligned(std::string(CombinationName(combination)), 4) +
           RightAligned(Fixed(pass.Md, 2), 8) + "  " +
           LeftAligned(std::string(SectionCaseText(pass.section, Language::English)), 10) +
           LeftAligned(std::string(ReinforcementText(pass, Language::English)), 19) +
           RightAligned(std::to_string(pass.iterations), 5) + RightAligned(Fixed(pass.Ast, 2), 9) +
           RightAligned(Fixed(pass.Asb, 2), 9) + "\n";
}

void FaceRow(std::string &out, FaceSide side, const Face &face, const Detail &d) {
    std::string row = "  " + LeftAligned(std::string(FaceName(side)), 7) +
                      RightAligned(Fixed(face.required, 2), 10) +
                      RightAligned(face.inTension && d.hasAsMin ? Fixed(d.AsMin, 2) : "-", 9) +
                      RightAligned(Fixed(face.provide, 2), 9) +
                      RightAligned(Fixed(face.rho * 100, 2) + "%", 8) + "  ";
    const std::size_t barsColumn = 2 + 7 + 10 + 9 + 9 + 8 + 2;
    row += face.hasBars ? BarsWithArea(face.bars)
                        : std::string(Words(Phrase::NoBars, Language::English));
    out += row + "\n";
    // One alternative a line: bars in two layers make them too wide for two.
    for (int i = 0; i < face.alternativeCount; ++i)
        out += std::string(barsColumn, ' ') + "or " +
               BarsWithArea(face.alternatives[static_cast<std::size_t>(i)]) + "\n";
}

// A pass's check: the verdict, the moment against what the bars resist,
// the depths, the neutral axis against its ductility limit, and the ratios.
void CheckLines(std::string &out, const PassCheck &c, const Detail &d) {
    std::string head = "  check of the " + std::string(FaceName(c.tensionFace)) +
                       " in tension under " + std::string(CombinationName(c.combination)) + ": ";
    if (!c.hasBars) {
        out +=
            head + std::string(Words(Phrase::Fails, Language::English)) + " (no bars to check)\n";
        return;
    }
    std::string why;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Limit::Count); ++i)
        if (!Holds(c, static_cast<Limit>(i)))
            why += (why.empty() ? "" : ", ") +
                   std::string(LimitText(static_cast<Limit>(i), Language::English));
    const std::string verdict(Words(c.ok ? Phrase::Holds : Phrase::Fails, Language::English));
    Wrapped(out, head + verdict + (c.ok ? "" : " (" + why + ")"), "", "      ");
    out += "    M " + Fixed(c.M, 2) + ", Mr " + Fixed(c.Mr, 2) + " t\u00B7cm, M/Mr " +
           Fixed(c.utilisation, 2) + "; d " + Fixed(c.d, 2) +
           (c.hasDPrime ? ", d' " + Fixed(c.dPrime, 2) : std::string()) + ", c " + Fixed(c.c, 2) +
           " cm\n";
    out += "    c/d " + Fixed(c.c / c.d, 3) + (c.ductilityOk ? " <= " : " > ") +
           Fixed(c.cLimit / c.d, 3) + "; rho " + Fixed(c.rho * 100, 2) + "% (" +
           (d.hasRhoMin ? "min " + Fixed(d.rhoMin * 100, 2) + "%, " : std::string()) +
           "max 2%), rho' " + Fixed(c.rhoPrime * 100, 2) + "%\n";
}

// The shear design: the combinations, the concrete's share and the
// section's limit, what the stirrups must give, and the two zones.
void ShearLines(std::string &out, const ShearDesign &s) {
    Wrapped(out,
            "shear: Vu1..Vu5 " + Fixed(s.Vu[0], 2) + "  " + Fixed(s.Vu[1], 2) + "  " +
                Fixed(s.Vu[2], 2) + "  " + Fixed(s.Vu[3], 2) + "  " + Fixed(s.Vu[4], 2) +
                " t; Vd " + Fixed(s.Vd, 2) + " t" +
                (s.input.hasCapacity ? " (Vcap " + Fixed(s.input.Vcap, 2) + ")" : std::string()),
            "  ", "      ");
    out += "    d " + Fixed(s.d, 2) + " cm, fctd " + Fixed(s.fctd, 2) + ", fywd " +
           Fixed(s.fywd, 2) + " kg/cm2; Vcr " + Fixed(s.Vcr, 2) + ", Vc " + Fixed(s.Vc, 2) + " t\n";
    // The limit that governs Vmax, and the other beside it.
    Wrapped(out,
            "Vmax " + Fixed(s.Vmax, 2) + " t (" + std::string(ShearLimitName(s.tbdyGoverns)) +
                " governs; TS500 0.22 fcd bw d " + Fixed(s.VmaxTS500, 2) +
                (s.seismic ? ", TBDY 0.85 sqrt(fck) bw d " + Fixed(s.VmaxTBDY, 2)
                           : std::string(", not seismic: no TBDY limit")) +
                ")" +
                (s.hasEarthquakeShear ? "; earthquake shear " + Fixed(s.earthquakeShear, 2) + " t"
                                      : std::string()),
            "    ", "      ");
    const std::string stirrup = "\u00D8" + std::to_string(s.stirrup) + ", " +
                                std::to_string(s.legs) + " legs " + Fixed(s.legSpacing, 0) +
                                " mm apart" + (s.stirrupChosen ? " (chosen)" : "") + ", Asw " +
                                Fixed(s.Asw, 3) + " cm2";
    if (!s.designed) {
        Wrapped(out, "stirrups " + stirrup + ": none designed, Vd exceeds Vmax", "    ", "      ");
    } else {
        Wrapped(out,
                "Asw/s required " + Fixed(s.AswSRequired, 4) + ", minimum " + Fixed(s.AswSMin, 4) +
                    ", in the zones " + Fixed(s.AswSRequiredConfinement, 4) + " cm2/cm" +
                    (s.concreteIgnoredInZones ? " (concrete not counted there)" : ""),
                "    ", "      ");
        Wrapped(out,
                "stirrups " + stirrup + "; s required " + Fixed(s.sRequired, 2) +
                    ", in the zones " + Fixed(s.sRequiredConfinement, 2) + " cm",
                "    ", "      ");
        Wrapped(out,
                "between the zones " + StirrupSpacingText(s.stirrup, s.sMiddle) + " (" +
                    std::string(SpacingLimitText(s.middleGoverns, Language::English)) +
                    " governs); in the zones, over 2h = " + ValueText(s.confinementLength) +
                    " cm from the column face, " + StirrupSpacingText(s.stirrup, s.sConfinement) +
                    " (" + std::string(SpacingLimitText(s.confinementGoverns, Language::English)) +
                    " governs), the first stirrup within 5 cm of the face",
                "    ", "      ");
    }
    std::string why;
    for (WarningCode code : s.warnings.List())
        why += (why.empty() ? "" : ", ") + std::string(WarningCodeName(code));
    out += "  shear check: " +
           std::string(Words(s.ok ? Phrase::Holds : Phrase::Fails, Language::English)) +
           (why.empty() ? std::string() : " (" + why + ")") + "\n";
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t codePoint;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, codePoint);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void WritePlain(std::string &out, const SectionResult &result) {
    if (result.status != SectionStatus::Results) {
        out += Message(result);
        return;
    }
    out += ResultText(result.Ast);
    out += ';';
    out += ResultText(result.Asb);
}

void WriteJson(std::string &out, const SectionResult &result, const SectionSource &source) {
    JsonWriter w(out);
    w.StartObject();
    Source(w, source);
    Key(w, "status");
    Name(w, StatusName(result.status));
    Key(w, "message");
    if (result.status == SectionStatus::Results)
        w.Null();
    else
        String(w, Message(result));
    InputObject(w, result);
    // The classes Fcd and Fyd came from; null where they were entered.
    Key(w, "concrete");
    if (result.materials.concrete != ConcreteClass::None)
        Name(w, ClassName(result.materials.concrete));
    else
        w.Null();
    Key(w, "steel");
    if (result.materials.steel != SteelClass::None)
        Name(w, ClassName(result.materials.steel));
    else
        w.Null();
    Key(w, "location");
    Name(w, LocationName(result.location));
    if (result.status == SectionStatus::Results && result.hasDetail) {
        const Detail &d = result.detail;
        Key(w, "Ast");
        Number(w, result.Ast);
        Key(w, "Asb");
        Number(w, result.Asb);
        Key(w, "Ast_text");
        Name(w, ResultText(result.Ast));
        Key(w, "Asb_text");
        Name(w, ResultText(result.Asb));
        Key(w, "K1");
        Number(w, d.K1);
        Key(w, "RhoB");
        Number(w, d.RhoB);
        Key(w, "RhoMax");
        Number(w, d.RhoMax);
        Key(w, "Deff");
        Number(w, d.Deff);
        Key(w, "Mu");
        w.StartArray();
        for (double mu : d.Mu)
            Number(w, mu);
        w.EndArray();
        Key(w, "Md");
        Number(w, d.Md);
        Key(w, "Mneg");
        Number(w, d.Mneg);
        Key(w, "passes");
        w.StartArray();
        const FaceSide positiveFace = TensionFace(PassMoment::Positive, d.location);
        Pass(w, d.positive, "positive", positiveFace, d.positiveCombination);
        if (d.reversalRan)
            Pass(w, d.reversal, "reversal", TensionFace(PassMoment::Reversal, d.location),
                 d.reversalCombination);
        for (int i = 0; i < d.envelopeCount; ++i) {
            const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
            Pass(w, e.record, "envelope", e.face, e.combination);
        }
        w.EndArray();
        Checked(w, "rho_min", d.hasRhoMin, d.rhoMin);
        Checked(w, "As_min", d.hasAsMin, d.AsMin);
        LayoutObject(w, d);
        Key(w, "faces");
        if (d.hasFaces) {
            w.StartObject();
            Key(w, "bottom");
            FaceObject(w, d.bottom);
            Key(w, "top");
            FaceObject(w, d.top);
            w.EndObject();
        } else {
            w.Null();
        }
        Key(w, "support_ratio");
        if (d.hasSupportRatio) {
            w.StartObject();
            Key(w, "limit");
            Number(w, d.supportLimit);
            Key(w, "bottom_over_top");
            Number(w, d.bottomOverTop);
            w.EndObject();
        } else {
            w.Null();
        }
        Key(w, "checks");
        if (d.hasFaces) {
            w.StartArray();
            for (int i = 0; i < d.checkCount; ++i)
                CheckObject(w, d.checks[static_cast<std::size_t>(i)]);
            w.EndArray();
        } else {
            w.Null();
        }
        ShearObject(w, result);
    }
    WarningList(w, result.warnings);
    w.EndObject();
}

void WriteDetailSummary(std::string &out, const SectionResult &result, Language language) {
    const bool turkish = language == Language::Turkish;
    const NumberStyle style{turkish ? ',' : '.'};
    const auto number = [&](double value) { return StyledFixed(value, 2, style); };
    const auto square = [&](double value) { return number(value) + " cm\u00B2"; };
    if (result.status != SectionStatus::Results) {
        out += Message(result) + "\n" + std::string(StatusSentence(result, language)) + "\n";
        return;
    }
    const Detail &d = result.detail;
    const FaceSide stretched = TensionFace(PassMoment::Positive, result.location);
    out += std::string(LocationText(result.location, language)) + ": Md " + number(d.Md) +
           " t\u00B7cm, d " + number(d.Deff) + " cm\n";
    if (d.hasFaces) {
        for (FaceSide side :
             {stretched, stretched == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom}) {
            const Face &f = d.FaceOn(side);
            std::string face(FaceText(side, language));
            out += face + (f.inTension ? (turkish ? " (çekme)" : " (tension)") : "") + ": " +
                   (turkish ? "gereken " : "required ") + square(f.required) + ", " +
                   (turkish ? "konacak " : "provide ") + square(f.provide) + "; " +
                   (f.hasBars
                        ? BarsName(f.bars) + (f.bars.Layers() > 1 ? " " + LayersText(f.bars) : "") +
                              " = " + square(f.bars.area)
                        : std::string(Words(Phrase::NoBars, language))) +
                   "\n";
        }
        for (int i = 0; i < d.checkCount; ++i) {
            const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
            std::string why;
            for (std::size_t l = 0; l < static_cast<std::size_t>(Limit::Count); ++l)
                if (c.hasBars && !Holds(c, static_cast<Limit>(l)))
                    why += (why.empty() ? "" : ", ") +
                           std::string(LimitText(static_cast<Limit>(l), language));
            out += std::string(turkish ? "Kontrol, " : "Check, ") +
                   std::string(FaceText(c.tensionFace, language)) +
                   (turkish ? " çekmede: " : " in tension: ") +
                   std::string(Words(c.ok ? Phrase::Holds : Phrase::Fails, language)) +
                   (c.hasBars ? " (M/Mr " + number(c.utilisation) + ")" : "") +
                   (why.empty() ? "" : " " + why) + "\n";
        }
    } else {
        out += std::string(Words(Phrase::NotChecked, language)) + "\n";
    }
    if (result.hasShear)
        out += std::string(turkish ? "Kesme kontrolü: " : "Shear check: ") +
               std::string(Words(result.shear.ok ? Phrase::Holds : Phrase::Fails, language)) +
               "; " + std::string(turkish ? "etriye " : "stirrups ") +
               StirrupsText(result.shear, language) + "\n";
    if (result.warnings.Empty()) {
        out += std::string(Words(Phrase::NoWarnings, language)) + "\n";
        return;
    }
    for (WarningCode code : result.warnings.List())
        out += "\u2022 " + std::string(WarningSentence(code, language)) + "\n";
}

void WriteJsonError(std::string &out, std::string_view message, const SectionSource &source) {
    JsonWriter w(out);
    w.StartObject();
    Source(w, source);
    Key(w, "status");
    String(w, "error");
    Key(w, "message");
    OutsideText(w, message);
    w.EndObject();
}

void WriteDetailText(std::string &out, const SectionResult &result, const SectionSource &source) {
    const std::string heading = Heading(source);
    if (result.status != SectionStatus::Results)
        out += heading + ": " + Message(result) + "\n";
    else
        out += heading + ": Ast " + ResultText(result.Ast) + ", Asb " + ResultText(result.Asb) +
               " cm2\n";
    if (result.inputsRead)
        InputLines(out, result.inputs, result.materials);
    if (result.hasDetail)
        out += "  " + std::string(LocationName(result.location)) +
               ": the positive moment puts the " +
               std::string(FaceName(TensionFace(PassMoment::Positive, result.location))) +
               " in tension\n";
    if (result.status == SectionStatus::Results && result.hasDetail) {
        const Detail &d = result.detail;
        out += "  Mu1..Mu5 " + Fixed(d.Mu[0], 2) + "  " + Fixed(d.Mu[1], 2) + "  " +
               Fixed(d.Mu[2], 2) + "  " + Fixed(d.Mu[3], 2) + "  " + Fixed(d.Mu[4], 2) +
               " t\u00B7cm\n";
        out += "  Md " + Fixed(d.Md, 2) + ", Mneg " + Fixed(d.Mneg, 2) + " t\u00B7cm; Deff " +
               Fixed(d.Deff, 2) + " cm\n";
        out += "  K1 " + Fixed(d.K1, 2) + ", rhoB " + Fixed(d.RhoB, 6) + ", rhoMax " +
               Fixed(d.RhoMax, 6) +
               (d.hasRhoMin ? ", rho min " + Fixed(d.rhoMin, 6) : std::string()) +
               (d.hasAsMin ? ", As min " + Fixed(d.AsMin, 2) + " cm2" : std::string()) + "\n";
        out += "  " + LeftAligned("pass", 12) + LeftAligned("Mu", 4) + RightAligned("Md", 8) +
               "  " + LeftAligned("section", 10) + LeftAligned("reinforcement", 19) +
               RightAligned("iter.", 5) + RightAligned("Ast", 9) + RightAligned("Asb", 9) + "\n";
        PassRow(out, d.positive, "positive", d.positiveCombination);
        if (d.reversalRan)
            PassRow(out, d.reversal, "reversal", d.reversalCombination);
        for (int i = 0; i < d.envelopeCount; ++i) {
            const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
            PassRow(out, e.record, "env. " + std::string(FaceName(e.face)), e.combination);
        }
        out += "  bars as built: clear cover " + std::to_string(d.layout.clearCover) +
               " mm, stirrup \u00D8" + std::to_string(d.layout.stirrup) + ", aggregate " +
               std::to_string(d.layout.aggregate) + " mm; DTS " +
               std::string(SeismicClassName(d.dts)) + "\n";
        if (d.hasFaces) {
            out += "  " + LeftAligned("face", 7) + RightAligned("required", 10) +
                   RightAligned("minimum", 9) + RightAligned("provide", 9) +
                   RightAligned("ratio", 8) + "  bars\n";
            FaceRow(out, FaceSide::Bottom, d.bottom, d);
            FaceRow(out, FaceSide::Top, d.top, d);
            if (d.hasSupportRatio)
                out += "  support: bottom bars " + Fixed(d.bottomOverTop, 2) +
                       " of the top's, at least " + Fixed(d.supportLimit, 2) + "\n";
            for (int i = 0; i < d.checkCount; ++i)
                CheckLines(out, d.checks[static_cast<std::size_t>(i)], d);
        } else if (d.Md < 0) {
            out += "  no steel per face: the governing moment Md is negative\n";
        } else {
            out += "  no steel per face: the steel is negative, or Bw or Deff is not positive\n";
        }
        if (result.hasShear)
            ShearLines(out, result.shear);
    }
    if (result.hasDetail) {
        if (result.warnings.Empty())
            out +=
                "  warnings: " + std::string(Words(Phrase::NoWarnings, Language::English)) + "\n";
        for (WarningCode code : result.warnings.List())
            Wrapped(out, WarningSentence(code, Language::English),
                    "  " + std::string(WarningCodeName(code)) + ": ", "      ");
    }
}

} // namespace kesit
