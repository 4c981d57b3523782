/*
 * Turns finished results into the text of the calculation sheet: parts made of rows, with their
 * emphasis and verdicts. Nothing is designed or painted here. A section's sheet runs from its
 * inputs through the combinations and passes to the checks and warnings, a beam's from its
 * elevation to its capacity shear and verdict. The numbers formatted from results go through one
 * small formatter built on the caller's style, so that decimal marks and SI units agree over the
 * pages. The cover's line on materials depends on flags gathered from the sections beforehand, so
 * LearnMaterials has to see them before the cover is made.
 */
#include "present/sheet_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "detailing/bending_check.h"
#include "detailing/shear_check.h"
#include "kesit_version.h"
#include "present/section_output.h"

namespace kesit {

namespace {

// The sheet is in Turkish.
constexpr Language kSheet = Language::Turkish;

// Needed because a std::string cannot be joined with "+" to a string_view; most of the words and
// symbols used below come as views.
std::string S(std::string_view text) { return std::string(text); }

// Fixes the language in one place. The name is qualified to reach the two-argument function of the
// outer namespace, which this one would otherwise hide from ordinary lookup.
std::string Words(Phrase phrase) { return S(kesit::Words(phrase, kSheet)); }

// `text` with %1 ... %99 replaced by `args` in one pass, as a page's
// sentences are written: what an argument holds (a Turkish percentage,
// "%2") is never taken for a placeholder.
std::string Fill(std::string_view text, std::initializer_list<std::string> args) {
    // An initializer_list has no indexing, so the arguments are copied to a vector. Placeholder %1
    // is values[0].
    const std::vector<std::string> values(args);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A placeholder's first digit is 1 to 9, so "%0", a "%" before any other character and a
        // "%" that ends the text are copied as they stand.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            std::size_t number = static_cast<std::size_t>(text[i + 1] - '0');
            std::size_t end = i + 2;
            // A second digit belongs to the placeholder only if that many arguments were given.
            // With twelve arguments "%12" is the twelfth; with five it is the first argument
            // followed by the character "2". Take care when a sentence grows past nine arguments:
            // a digit that stood directly after a placeholder may then be read as part of it.
            if (end < text.size() && text[end] >= '0' && text[end] <= '9' &&
                number * 10 + static_cast<std::size_t>(text[end] - '0') <= values.size()) {
                number = number * 10 + static_cast<std::size_t>(text[end] - '0');
                ++end;
            }
            // A number without an argument is not an error: control falls to the line that copies
            // "%" itself, and the digits follow as plain text, so a missing argument shows on the
            // page.
            if (number <= values.size()) {
                out += values[number - 1];
                // The loop's own ++i then lands on the first character after the placeholder. The
                // inserted text is not scanned again, because only `text` is walked.
                i = end - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A word of the detail's table as a sentence or a title begins: "Sol
// mesnet", "Kiriş". Turkish letters that begin a word here are ASCII or
// take two bytes (Ç, Ş, Ü, Ö, Ğ, İ).
std::string Capitalised(std::string text) {
    if (text.empty())
        return text;
    // Taken as unsigned so that the bytes of a two-byte letter count as 128 and above whether or
    // not char is signed.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 'a' && first <= 'z') {
        text[0] = static_cast<char>(first - 'a' + 'A');
        return text;
    }
    static const struct {
        const char *lower, *upper;
    } kLetters[] = {{"\u00E7", "\u00C7"}, {"\u015F", "\u015E"}, {"\u00FC", "\u00DC"},
                    {"\u00F6", "\u00D6"}, {"\u011F", "\u011E"}, {"\u0131", "I"}};
    // The letter is compared and cut by its length in bytes, not by one character: cutting a
    // single byte would leave half a letter and break the UTF-8. A text that begins with none of
    // these letters comes back unchanged.
    for (const auto &letter : kLetters)
        if (text.compare(0, std::string_view(letter.lower).size(), letter.lower) == 0)
            return letter.upper + text.substr(std::string_view(letter.lower).size());
    return text;
}

// Lower case of a location's text as the middle of a sentence has it
// ("Açıklık" is "açıklık").
std::string Lowered(std::string text) {
    // Two bytes are compared because that is the length of this letter in UTF-8. It is the one
    // letter outside ASCII handled here; a text that begins with another, such as Ş or Ü, is
    // returned as it is.
    if (text.compare(0, 2, "\u00C7") == 0)
        return "\u00E7" + text.substr(2);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Every number of the sheet through one formatter.
struct Numbers {
    // Held by reference, so a Numbers must not outlive the style it was made from. The builders
    // below make it as a local from their own parameter and pass it down by reference.
    const SheetStyle &style;
    // Fixed decimals; a value as held (an input); the window's answer; a
    // percentage.
    std::string Num(double value, int decimals = 2) const {
        return StyledFixed(value, decimals, style.numbers);
    }
    std::string Val(double value) const { return StyledValue(value, style.numbers); }
    // An input substituted into a formula: as held where that is short
    // ("1500", "2,5"), else to two decimals (a value converted from
    // another unit).
    std::string Term(double value) const {
        // The length is measured on the plain text of the value, before styling. "1500" has 4
        // characters and stays as entered; a converted value whose text needs nine or more is cut
        // to two decimals, so that a formula with several of them stays readable.
        return ValueText(value).size() <= 8 ? Val(value) : Num(value);
    }
    // The digits are those of ResultText and styling comes after, so the steel areas on the sheet
    // are not rounded a second time here.
    std::string Answer(double value) const { return Styled(ResultText(value), style.numbers); }
    std::string Percent(double fraction, int decimals = 2) const {
        // Takes a fraction, not a percentage: 0.02 becomes 2. A value already in percent would be
        // shown a hundred times too large.
        return StyledPercent(fraction * 100, decimals, style.numbers);
    }
    // A value of the method's unit in SI, with its unit: "270,00 kN·m".
    std::string Si(double value, MethodUnit unit) const {
        return Num(InSi(value, unit), SiDecimals(unit)) + " " + S(SiSymbol(unit));
    }
    // A formula's constants in the page's decimal mark: "1.4 Mg" is "1,4
    // Mg" on a Turkish page.
    std::string Formula(std::string_view text) const {
        // Meant for a template before its values are set in. Text whose dots are not decimal
        // marks, such as the number of a code's clause, has to stay out of it and be passed to
        // Fill as an argument.
        return WithDecimalMark(std::string(text), style.numbers.decimalMark);
    }
    // "Mu1 = 1,4 Mg + 1,6 Mq": a combination as the method forms it.
    std::string Combination(int combination) const {
        // Combinations are counted from 1, while the arrays that hold their moments are indexed
        // from 0; the callers add the 1.
        return Formula(S(CombinationName(combination)) + " = " +
                       S(CombinationFormula(combination)));
    }
    // "≤" or ">": how a value stands to its limit.
    static std::string Within(bool within) { return within ? "\u2264" : ">"; }
    // A length in cm as the formulas in mm take it (10 × the value), with a
    // decimal only where it has one: "553", "551,3".
    std::string Millimetres(double cm) const {
        // Multiplying by 10 can leave a tiny remainder in the floating-point value, so "whole"
        // means within 0.05 mm, half of the one decimal that would be shown. 55.3 cm gives 553 and
        // 55.13 cm gives 551,3.
        const double mm = 10 * cm;
        return Num(mm, std::fabs(mm - std::round(mm)) < 0.05 ? 0 : 1);
    }
    // `formula` ("1.4 Mg + 1.6 Mq") with each symbol's value in its place,
    // a coefficient joined to it by "·" and a negative value in brackets:
    // "1,4·1500 + 1,6·(−800)".
    std::string Substituted(std::string_view formula,
                            const std::vector<std::pair<std::string, double>> &values) const {
        std::string out;
        // Whether the last token copied was a coefficient. It decides between "·" and a space
        // before the next value.
        bool number = false;
        std::size_t at = 0;
        // With Mg = 1500 and Mq = −800, "1.4" is copied as "1,4" and sets `number`, so Mg follows
        // as "·1500". "+" is copied after a space and clears the flag, "1.6" sets it again, and Mq
        // is added as "·(−800)".
        while (at < formula.size()) {
            std::size_t end = formula.find(' ', at);
            if (end == std::string_view::npos)
                end = formula.size();
            // Tokens are parted by single spaces, so a formula must have a space between
            // coefficient and symbol: "1.4Mg" would match no symbol and be copied unchanged but
            // for its decimal mark.
            const std::string token(formula.substr(at, end - at));
            at = end + 1;
            const auto symbol = std::find_if(
                values.begin(), values.end(),
                [&](const std::pair<std::string, double> &v) { return v.first == token; });
            // Signs, coefficients and symbols absent from `values` are kept as text. A symbol
            // misspelt in the list is therefore not reported; it simply stays a letter in the
            // formula.
            if (symbol == values.end()) {
                out += (out.empty() ? "" : " ") + Formula(token);
                number = !token.empty() && token[0] >= '0' && token[0] <= '9';
                continue;
            }
            // The brackets keep a negative value from standing directly after an operator or a
            // "·", where its sign could be misread.
            const std::string value =
                symbol->second < 0 ? "(" + Term(symbol->second) + ")" : Term(symbol->second);
            out += (number ? "\u00B7" : out.empty() ? "" : " ") + value;
            number = false;
        }
        return out;
    }
};

SheetRow Text(std::string text, SheetEmphasis emphasis = SheetEmphasis::Plain) {
    SheetRow row;
    row.kind = SheetRow::Kind::Text;
    row.label = std::move(text);
    row.emphasis = emphasis;
    return row;
}

SheetRow Value(std::string label, std::string value, std::string unit,
               SheetEmphasis emphasis = SheetEmphasis::Plain) {
    SheetRow row;
    row.kind = SheetRow::Kind::Value;
    row.label = std::move(label);
    row.value = std::move(value);
    row.unit = std::move(unit);
    row.emphasis = emphasis;
    return row;
}

// A row without a label: the same quantity as the row before it, in another unit or with another
// sign. It makes sense only when pushed directly after that row.
SheetRow Beneath(std::string value, std::string unit) {
    SheetRow row;
    row.kind = SheetRow::Kind::Beneath;
    row.value = std::move(value);
    row.unit = std::move(unit);
    return row;
}

SheetRow Note(std::string text) {
    SheetRow row;
    row.kind = SheetRow::Kind::Note;
    row.label = std::move(text);
    return row;
}

SheetRow Head(std::vector<std::string> cells) {
    SheetRow row;
    row.kind = SheetRow::Kind::Head;
    row.cells = std::move(cells);
    return row;
}

// The value starts as the bare word for holding or failing, with the reason kept in a field of its
// own. Callers that want the reason in the value as well append it themselves, as the shear and
// material verdicts do.
SheetRow Verdict(std::string label, bool holds, std::string reason = {}) {
    SheetRow row;
    row.kind = SheetRow::Kind::Verdict;
    row.label = std::move(label);
    row.verdict = holds ? SheetVerdict::Holds : SheetVerdict::Fails;
    row.value = Words(holds ? Phrase::Holds : Phrase::Fails);
    row.reason = std::move(reason);
    return row;
}

// The part has no rows yet; a part without a heading leaves it empty.
SheetPart Part(SheetPart::Kind kind, std::string heading = {}) {
    SheetPart part{kind, std::move(heading), {}};
    return part;
}

// How a section is named: the beam's name as the user gave it (any length),
// and what follows it (its line).
void NameOf(const SheetSection &s, std::string &given, std::string &line) {
    given = s.hasId ? s.id : std::string();
    line.clear();
    if (s.line > 0)
        line = given.empty() ? "Satır " + std::to_string(s.line)
                             : " (satır " + std::to_string(s.line) + ")";
    if (given.empty() && line.empty())
        line = "Kesit";
}

// "Kiriş": the detail's word for a beam, as a title begins.
std::string BeamWord() { return Capitalised(S(DetailWordsIn(kSheet).beam)); }

std::string CaseText(const PassRecord &pass) {
    return S(SectionCaseText(pass.section, kSheet)) + ", " + S(ReinforcementText(pass, kSheet));
}

// The limits a check fails, as the sheet names them.
std::string FailedText(const PassCheck &c) {
    // Without bars there is no capacity to hold against the limits, so the missing bars are
    // themselves the reason.
    if (!c.hasBars)
        return Words(Phrase::NoBarsCell);
    std::string text;
    // Walks the enumeration up to Limit::Count, so a limit added before Count is named here
    // without a change, provided Holds and LimitText know it. The names come in the enumeration's
    // order.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Limit::Count); ++i)
        if (!Holds(c, static_cast<Limit>(i)))
            text += (text.empty() ? "" : ", ") + S(LimitText(static_cast<Limit>(i), kSheet));
    return text;
}

// The inputs as the user gave them (their number, their unit); where a unit
// was converted, the program's value beneath, in its unit; a strength from
// a class, the class and how its design strength follows.
SheetPart InputsPart(const SheetSection &s, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Inputs, "Girdiler");
    const InputValues &in = s.result.inputs;
    // One index serves the description, the value as entered and the symbol, so kFields and the
    // entered values must keep the same order.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldDescription &field = kFields[i];
        const EnteredValue &entered = s.entered.values[i];
        const double program = in.*field.value;
        // What the user typed is known only for a section that came from a table and whose cell
        // was filled; otherwise the program's own value is shown.
        const bool given = s.entered.fromTable && entered.given;
        // Under --moment-signs analysis a support's Mg and Mq are designed
        // with the other sign, and Me and Mw as their magnitudes: the row
        // shows the value given and, beneath, the one designed.
        const bool resigned = given && field.quantity == Quantity::Moment && entered.value != 0 &&
                              std::signbit(entered.value) != std::signbit(program);
        // Either the sign or the unit makes the second row necessary. 150 kN·m is shown as given,
        // with 1529,57 t·cm beneath (150 / 0.0980665). A unit that leaves the number unchanged
        // adds no row.
        const bool converted =
            given && (resigned || (!entered.unit.empty() && entered.value != program));
        SheetRow row = Value(S(FieldSymbol(i, kSheet)), {}, {});
        row.formula = S(FieldMeaning(i, kSheet));
        const MaterialClasses &classes = s.result.materials;
        // The class rows are tied to the position of the fields: the concrete's strength must stay
        // the first field and the steel's the second.
        const bool concreteClass = i == 0 && classes.concrete != ConcreteClass::None;
        const bool steelClass = i == 1 && classes.steel != SteelClass::None;
        // Two rows come of a class: the design strength in the method's unit, then the class with
        // its division. For a characteristic strength of 30 MPa and a factor of 1.5, the second
        // ends in "30 / 1,5 = 20,00".
        if (concreteClass || steelClass) {
            row.value = n.Num(program);
            row.unit = S(UnitSymbol(field.quantity));
            part.rows.push_back(row);
            const double characteristic = concreteClass ? CharacteristicStrength(classes.concrete)
                                                        : CharacteristicStrength(classes.steel);
            const double factor = concreteClass ? kConcreteFactor : kSteelFactor;
            SheetRow of;
            of.kind = SheetRow::Kind::Class;
            of.label = S(concreteClass ? ClassName(classes.concrete) : ClassName(classes.steel));
            of.formula =
                Fill("%1 / %2 = %3 / %4 = %5",
                     {concreteClass ? "fck" : "fyk", concreteClass ? "γmc" : "γms",
                      n.Val(characteristic), n.Val(factor), n.Num(characteristic / factor)});
            of.unit = "MPa";
            part.rows.push_back(of);
            // Leaves out the rows below: the class row has already given the strength in MPa, so
            // an SI row would say it twice.
            continue;
        }
        // A moment whose sign alone was changed has no unit of its own, so the value entered then
        // stands with the method's unit.
        row.value = n.Val(converted ? entered.value : program);
        row.unit =
            converted && !entered.unit.empty() ? entered.unit : S(UnitSymbol(field.quantity));
        part.rows.push_back(row);
        // In SI beside the method's unit, where the input is shown in it.
        const bool si =
            n.style.siUnits && !converted &&
            (field.quantity == Quantity::Strength || field.quantity == Quantity::Moment);
        // Skipped for a converted input, which already has its own row beneath; two such rows for
        // one input would be hard to tell apart.
        if (si) {
            const MethodUnit unit =
                field.quantity == Quantity::Strength ? MethodUnit::Stress : MethodUnit::Moment;
            part.rows.push_back(
                Beneath("= " + n.Num(InSi(program, unit), SiDecimals(unit)), S(SiSymbol(unit))));
        }
        if (converted) {
            // 2 to 4 decimals: enough to recognise, not to mislead.
            const double magnitude = std::fabs(program);
            // Fewer digits before the decimal mark get more after it, so that small values keep
            // significant figures: 1529.57 is shown with 2 decimals, 2.5 with 3 and 0.25 with 4.
            const int decimals = magnitude >= 100 ? 2 : magnitude >= 1 ? 3 : 4;
            const std::string symbol = S(FieldSymbol(i, kSheet));
            // Says what was done to the value entered: "−Mg = …" where the sign was turned, "|Me|
            // = …" where the magnitude was taken, and only "= …" where nothing but the unit
            // changed.
            const std::string designed = !resigned                        ? std::string()
                                         : i == kMgField || i == kMqField ? "−" + symbol + " "
                                                                          : "|" + symbol + "| ";
            part.rows.push_back(
                Beneath(designed + "= " + n.Num(program, decimals), S(UnitSymbol(field.quantity))));
        }
    }
    return part;
}

SheetPart CombinationsPart(const SectionResult &r, const Numbers &n) {
    const InputValues &in = r.inputs;
    const Detail &d = r.detail;
    SheetPart part = Part(SheetPart::Kind::Combinations, "Yük birleşimleri");
    std::string si;
    // Adds a row and also collects the same moment in SI for the note further down. The note takes
    // the label up to its first space, "Mu1" from "Mu1 = 1,4 Mg", so a label passed here must
    // begin with its symbol and a space.
    const auto valueRow = [&](const std::string &label, double value, bool strong = false) {
        part.rows.push_back(Value(label, n.Num(value), "t\u00B7cm",
                                  strong ? SheetEmphasis::Strong : SheetEmphasis::Plain));
        si += (si.empty() ? "" : ", ") + label.substr(0, label.find(' ')) + " = " +
              n.Num(InSi(value, MethodUnit::Moment), 2);
    };
    // Each combination with the moments substituted, in t·cm.
    const std::vector<std::pair<std::string, double>> moments = {
        {"Mg", in.Mg}, {"Mq", in.Mq}, {"Me", in.Me}, {"Mw", in.Mw}};
    // d.Mu is indexed from 0 and the combinations from 1, hence the i + 1. The names in `moments`
    // must be spelt as in the combination formulas, or they stay unsubstituted.
    for (int i = 0; i < 5; ++i) {
        valueRow(n.Combination(i + 1), d.Mu[static_cast<std::size_t>(i)]);
        // Changes the row valueRow has just pushed, so nothing may be added between the two calls.
        part.rows.back().formula = n.Substituted(CombinationFormula(i + 1), moments);
    }
    valueRow("Md = en büyük (Mu1, Mu2, Mu3)", d.Md, true);
    valueRow("Mneg = en küçük (Mu4, Mu5, 0)", d.Mneg, true);
    if (n.style.siUnits)
        part.rows.push_back(Note("SI (kN\u00B7m): " + si + "."));
    // The template passes through Formula before the values are set in, since the values already
    // have the page's decimal mark. The ratios have six decimals because at two, steel ratios of a
    // percent or so would lose nearly all their digits. %7 and %8 are the strengths Fcd and Fyd,
    // out of reading order.
    part.rows.push_back(Text(
        Fill(n.Formula("d = D − pas payı = %1 − %2 = %3 cm; K1 = %4; ρb = "
                       "0.85·K1·(Fcd/Fyd)·(6000/(6000 + Fyd)) = 0.85·%4·(%7/%8)·(6000/(6000 + %8)) "
                       "= %5; ρmax = 0.85·ρb = %6."),
             {n.Term(in.D), n.Term(in.Cover), n.Num(d.Deff), n.Num(d.K1) + K1SourceText(r, kSheet),
              n.Num(d.RhoB, 6), n.Num(d.RhoMax, 6), n.Term(in.Fcd), n.Term(in.Fyd)})));
    return part;
}

// The method's passes.
SheetPart PassesPart(const Detail &d, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Passes, "Tasarım geçişleri");
    const auto passLine = [&](const PassRecord &pass, const std::string &moment) {
        part.rows.push_back(
            Text(Fill("%1, Md = %2 t·cm: %3; %4 iterasyon; Ast = %5 cm², Asb = %6 cm².",
                      {moment, n.Num(pass.Md), CaseText(pass), std::to_string(pass.iterations),
                       n.Num(pass.Ast), n.Num(pass.Asb)})));
    };
    passLine(d.positive, "Pozitif moment");
    // The second pass exists only if the method ran it; its record must not be read otherwise.
    if (d.reversalRan)
        passLine(d.reversal, "Ters moment (gövde dikdörtgen olarak)");
    return part;
}

SheetPart AnswerPart(const SectionResult &r, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Answer);
    part.rows.push_back(Value(
        "Program sonucu:", Fill("Ast = %1 cm²   Asb = %2 cm²", {n.Answer(r.Ast), n.Answer(r.Asb)}),
        {}, SheetEmphasis::Strong));
    if (n.style.siUnits)
        part.rows.push_back(Note(Fill(
            "Ast = %1, Asb = %2", {n.Si(r.Ast, MethodUnit::Area), n.Si(r.Asb, MethodUnit::Area)})));
    return part;
}

// What the bars' places rest on, in a line: the rules behind it are stated
// once, on the cover.
SheetPart LayoutPart(const Detail &d) {
    SheetPart part = Part(SheetPart::Kind::Layout);
    part.rows.push_back(
        Text(Fill("Donatı yerleşimi: net beton örtüsü %1 mm (etriyeye), etriye "
                  "Ø%2, en büyük agrega %3 mm; DTS %4 (varsayımlar kapakta).",
                  {std::to_string(d.layout.clearCover), std::to_string(d.layout.stirrup),
                   std::to_string(d.layout.aggregate), S(SeismicClassName(d.dts))})));
    return part;
}

// A section without results: the program's own message, as the window
// shows it, and what it means in Turkish.
SheetPart OutcomePart(const SectionResult &r) {
    SheetPart part = Part(SheetPart::Kind::Outcome, "Sonuç");
    part.rows.push_back(Text(Message(r), SheetEmphasis::StrongFailing));
    part.rows.push_back(Text(S(StatusSentence(r, kSheet))));
    return part;
}

// The bending check: the steel and bars per face, the face in tension under
// the positive moment first (at a support the top).
SheetPart FacesPart(const Detail &d, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Faces, "Yüzlere göre donatı");
    part.rows.push_back(
        Head({"Yüz", "Gereken", "As,min", "Konacak", "Donatı", "Alan", "Ağ. mrk.", "Seçenekler"}));
    // The face stretched by the positive moment leads, and the other is whichever of the two
    // remains. The same order serves the table and the SI note, so they can be read side by side.
    const FaceSide first = TensionFace(PassMoment::Positive, d.location);
    const FaceSide order[] = {first, first == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom};
    for (FaceSide side : order) {
        const Face &f = d.FaceOn(side);
        SheetRow row;
        row.kind = SheetRow::Kind::Cells;
        std::string alternatives;
        // Only the first alternativeCount entries of the array are filled in.
        for (int i = 0; i < f.alternativeCount; ++i)
            alternatives +=
                (i ? ", " : "") + BarsLabel(f.alternatives[static_cast<std::size_t>(i)]);
        // The cells follow the eight headings above one for one. As,min is shown only for a face
        // in tension where a least area was found; a face without bars has the words for that in
        // the bars' column and leaves area and centroid blank.
        row.cells = {Capitalised(S(FaceText(side, kSheet))),
                     n.Num(f.required) + " cm²",
                     f.inTension && d.hasAsMin ? n.Num(d.AsMin) + " cm²" : "—",
                     n.Num(f.provide) + " cm²",
                     f.hasBars ? BarsLabel(f.bars) : Words(Phrase::NoBarsCell),
                     f.hasBars ? n.Num(f.bars.area) + " cm²" : "",
                     f.hasBars ? n.Num(f.bars.centroid) + " cm" : "",
                     alternatives.empty() ? "—" : alternatives};
        // One emphasis for each cell, so the list is sized after the cells are set. Index 4 below
        // is the column of the bars; moving the columns means moving that index too.
        row.cellEmphasis.assign(row.cells.size(), SheetEmphasis::Plain);
        row.cellEmphasis[4] = f.hasBars ? SheetEmphasis::Strong : SheetEmphasis::Failing;
        part.rows.push_back(row);
    }
    // The table keeps to the method's units; the SI areas come as one note beneath it, which
    // leaves the columns narrow.
    if (n.style.siUnits) {
        std::string si;
        for (FaceSide side : order) {
            const Face &f = d.FaceOn(side);
            si += (si.empty() ? "" : "; ") + S(FaceText(side, kSheet)) + " gereken " +
                  n.Si(f.required, MethodUnit::Area) + ", konacak " +
                  n.Si(f.provide, MethodUnit::Area) +
                  (f.hasBars ? ", alan " + n.Si(f.bars.area, MethodUnit::Area) : "");
        }
        if (d.hasAsMin)
            si += "; As,min " + n.Si(d.AsMin, MethodUnit::Area);
        part.rows.push_back(Note("SI: " + si + "."));
    }
    if (d.hasSupportRatio)
        part.rows.push_back(
            Text(Fill("Mesnette alt donatı üst donatının %1: en az %2 (TBDY 2018 7.4.2.3).",
                      {WithTurkishSuffix(StyledFixed(d.bottomOverTop, 2, n.style.numbers)),
                       n.Num(d.supportLimit)})));
    return part;
}

// The check of the bars chosen, per pass: UYGUN only where every limit of
// that pass holds.
SheetPart ChecksPart(const Detail &d, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Checks, "Kontrol: seçilen çubuklarla");
    // Ten headings but nine cells in a row: the last column is filled from the row's verdict,
    // label and reason rather than from a cell.
    part.rows.push_back(Head(
        {"Birleşim", "Çekme", "M", "Mr", "M/Mr", "d (cm)", "c/d ≤ sınır", "ρ", "ρ′", "Sonuç"}));
    for (int i = 0; i < d.checkCount; ++i) {
        const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
        SheetRow row;
        row.kind = SheetRow::Kind::Cells;
        row.cells = {S(CombinationName(c.combination)), S(FaceText(c.tensionFace, kSheet)),
                     n.Num(c.M)};
        // The three cells before and the six added here make nine. Without bars one dash stands in
        // the column of Mr and the row is padded with blanks to the same nine, so the verdict
        // still falls under its own heading.
        if (c.hasBars) {
            row.cells.push_back(n.Num(c.Mr));
            row.cells.push_back(n.Num(c.utilisation));
            row.cells.push_back(n.Num(c.d));
            // Both depths are divided by the same d, so the comparison is that of c with its
            // limit. The sign comes from the check's own flag and not from the rounded texts:
            // close to the limit the two numbers may look equal while the sign says ">".
            row.cells.push_back(n.Num(c.c / c.d, 3) + " " + Numbers::Within(c.ductilityOk) + " " +
                                n.Num(c.cLimit / c.d, 3));
            row.cells.push_back(n.Percent(c.rho));
            row.cells.push_back(n.Percent(c.rhoPrime));
        } else {
            row.cells.push_back("—");
            row.cells.resize(9);
        }
        // The verdict: the word, and where it fails what fails.
        row.verdict = c.ok ? SheetVerdict::Holds : SheetVerdict::Fails;
        row.label = Words(c.ok ? Phrase::Holds : Phrase::Fails);
        // The reason is kept apart from the verdict's word and is also joined to it in `value`, so
        // either form can be used.
        row.reason = c.ok ? std::string() : FailedText(c);
        row.value = c.ok ? row.label : row.label + ": " + row.reason;
        part.rows.push_back(row);
    }
    // Each face is checked under the largest moment that stretches it (the
    // table's combination and M); the extra passes the method's two leave
    // out.
    for (int i = 0; i < d.envelopeCount; ++i) {
        const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
        part.rows.push_back(Text(Fill(
            "Ek geçiş: %1 yüz %2 = %3 t·cm için (%4) tasarlandı, As = %5 cm²; yöntemin Md ve Mneg "
            "geçişleri bu birleşimi almaz, Ast;Asb sonucu yöntemindir.",
            {S(FaceText(e.face, kSheet)), S(CombinationName(e.combination)), n.Num(e.record.Md),
             CaseText(e.record), n.Num(e.record.Ast)})));
    }
    if (n.style.siUnits) {
        std::string si;
        for (int i = 0; i < d.checkCount; ++i) {
            const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
            si += (i ? "; " : "") + S(CombinationName(c.combination)) +
                  " M = " + n.Si(c.M, MethodUnit::Moment) +
                  (c.hasBars ? ", Mr = " + n.Si(c.Mr, MethodUnit::Moment) : "");
        }
        part.rows.push_back(Note("SI: " + si + "."));
    }
    // The method of the check and where its limits come from are on the
    // cover; here the section's own numbers.
    part.rows.push_back(Text(Fill("Sınırlar: Mr ≥ M; ρ ≥ ρmin = %1; ρ ≤ %2; c ≤ %3 · 6 d / (6 + "
                                  "fyd) (denetimin yöntemi ve dayanakları kapakta).",
                                  {d.hasRhoMin ? n.Percent(d.rhoMin, 3) : "—",
                                   n.Percent(kMaxTensionRatio, 0), n.Val(0.85)}),
                             SheetEmphasis::Muted));
    return part;
}

SheetPart NotCheckedPart(const Detail &d) {
    SheetPart part = Part(SheetPart::Kind::NotChecked, "Kontrol");
    // Reached when the detail has no faces. A negative Md is told apart from the other causes,
    // because there the section itself may be sound and the moment leaves no face in tension.
    part.rows.push_back(
        Text(d.Md < 0 ? "Hesap momenti Md negatif: bu moment altında çekmede yüz yok; donatı "
                        "seçimi ve denetim yapılmadı (uyarılara bakın)."
                      : "Donatı negatif, ya da Bw veya d pozitif değil: yüzlere göre donatı, "
                        "çubuk seçimi ve denetim yapılamadı.",
             SheetEmphasis::StrongFailing));
    return part;
}

// The stirrups' forces as entered, and the capacity shear: given, from the
// beam or missing.
SheetPart ShearForcesPart(const SectionResult &r, const SheetSection &s, const Numbers &n) {
    const ShearDesign &sd = r.shear;
    SheetPart part = Part(SheetPart::Kind::ShearForces, "Kesme donatısı");
    const CheckSet &checks = r.Checks();
    const std::size_t shear = checks.ShearForcesCheck();
    // The entered inputs of all the checks lie in one run, and `first` is where the shear check's
    // begin. ShearForcesCheck returning Count or more means the set has no such check; 0 then only
    // keeps the index in range.
    const std::size_t first = shear < checks.Count() ? checks.FirstInput(shear) : 0;
    // Each force as entered, and in t where its unit was another.
    const auto force = [&](std::size_t i) {
        const double program = sd.input.*kShearInputValues[i];
        const EnteredValue &e = s.entered.checkInputs[first + i];
        std::string text = S(ShearForceSymbol(i)) + " = ";
        if (s.entered.fromTable && e.given && !e.unit.empty() && e.value != program)
            return text + n.Val(e.value) + " " + e.unit + " (" + n.Num(program, 3) + " t)";
        return text + n.Val(program) + " t";
    };
    std::string forces = "Kesme kuvvetleri: ";
    // Stops before the capacity shear, which may be missing or come from the beam and so gets a
    // wording of its own next.
    for (std::size_t i = 0; i < kCapacityShearInput; ++i)
        forces += force(i) + (i + 1 < kCapacityShearInput ? ", " : "");
    // The beam's capacity shear is asked for first, so it is not presented as a value the user
    // entered.
    forces += sd.input.fromBeam
                  ? Fill("; kapasite kesmesi Vcap = Ve = %1 t, kirişin iki ucunun olası "
                         "momentlerinden (kiriş sayfasında)",
                         {n.Num(sd.input.Vcap)})
              : sd.input.hasCapacity ? "; kapasite kesmesi " + force(kCapacityShearInput)
                                     : std::string("; kapasite kesmesi Vcap verilmedi");
    part.rows.push_back(Text(forces + "."));
    return part;
}

SheetPart ShearCombinationsPart(const ShearDesign &s, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::ShearCombinations);
    // As the shear design forms them, each with the forces substituted.
    const char *const formulas[] = {"1.4 Vg + 1.6 Vq", "Vg + 1.3 Vq + 1.3 Vw", "Vg + Vq + VE",
                                    "0.9 Vg − 1.3 Vw", "0.9 Vg − VE"};
    // The formulas above are only text: the values shown come from s.Vu. If the design's
    // combinations change, these strings must change with them, in the same order and at least as
    // many as Vu has entries.
    const ShearInput &in = s.input;
    // The names are those of the formulas, so the member Ve is listed as "VE". With Vg = 10 and Ve
    // = −4, the formula "0.9 Vg − VE" becomes "0,9·10 − (−4)".
    const std::vector<std::pair<std::string, double>> forces = {
        {"Vg", in.Vg}, {"Vq", in.Vq}, {"VE", in.Ve}, {"Vw", in.Vw}};
    for (std::size_t i = 0; i < s.Vu.size(); ++i) {
        SheetRow row = Value(n.Formula("Vu" + std::to_string(i + 1) + " = " + formulas[i]),
                             n.Num(s.Vu[i]), "t");
        // Given the raw formula and not the label, because Substituted sets the decimal marks
        // itself, token by token.
        row.formula = n.Substituted(formulas[i], forces);
        part.rows.push_back(row);
    }
    part.rows.push_back(
        Value(s.input.hasCapacity ? "Vd = en büyük (|Vu|, |Vcap|)" : "Vd = en büyük |Vu|",
              n.Num(s.Vd), "t", SheetEmphasis::Strong));
    if (n.style.siUnits) {
        const auto kn = [&](double value) { return n.Num(InSi(value, MethodUnit::Force), 2); };
        std::string si = "Vu1 … Vu5 = ";
        for (std::size_t i = 0; i < s.Vu.size(); ++i)
            si += kn(s.Vu[i]) + (i + 1 < s.Vu.size() ? "; " : "");
        si += Fill(" kN; Vd = %1, Vcr = %2, Vc = %3, Vmax = %4 kN; fctd = %5, fywd = %6",
                   {kn(s.Vd), kn(s.Vcr), kn(s.Vc), kn(s.Vmax),
                    n.Num(InSi(s.fctd, MethodUnit::Stress), 2),
                    n.Num(InSi(s.fywd, MethodUnit::Stress), 2)}) +
              " MPa";
        part.rows.push_back(Note("SI: " + si + "."));
    }
    return part;
}

// The concrete's strengths as the shear design evaluates them: fck in MPa
// from the design strength in kg/cm², fctd from it in MPa, then in kg/cm².
std::string TensileStrengthText(const InputValues &in, const ShearDesign &s, const Numbers &n) {
    // For Fcd = 200 kg/cm², fck = 1.5·200·0.0980665 = 29.42 MPa and fctd = 0.35·√29.42 / 1.5 =
    // 1.266 MPa, which is 12.91 kg/cm². The results are read from the design and not worked out
    // here; the formula only shows the way to them.
    return Fill(n.Formula("fck = 1.5·fcd = 1.5·%1·%2 = %3 MPa; fctd = 0.35·√fck / 1.5 = "
                          "0.35·√%3 / 1.5 = %4 MPa = %5 kg/cm²."),
                {n.Num(in.Fcd), n.Val(kMegapascalPerKgCm2), n.Num(s.fck),
                 n.Num(s.fctdMegapascal, 3), n.Num(s.fctd)});
}

// The upper limit of the design shear: TS500's in kg/cm² and cm (kg, to
// t), TBDY's for a section that resists earthquake in MPa and mm (N, to
// t); the smaller governs.
std::string ShearLimitText(const InputValues &in, const ShearDesign &s, const Numbers &n) {
    // The sign is the first argument though it stands second in the text; it follows the design's
    // flag, not a comparison of the rounded values.
    const std::string vd = Fill("Vd = %2 %1 Vmax = %3 t",
                                {Numbers::Within(s.withinMaximum), n.Num(s.Vd), n.Num(s.Vmax)});
    // With fcd = 200 kg/cm², bw = 30 cm and d = 45 cm this is 0.22·200·30·45 = 59400 kg, or 59.40
    // t.
    const std::string ts500 = Fill(n.Formula("0.22·fcd·bw·d = 0.22·%1·%2·%3 kg = %4 t"),
                                   {n.Num(in.Fcd), n.Term(in.Bw), n.Num(s.d), n.Num(s.VmaxTS500)});
    // Without earthquake only the first limit applies, and the text must not mention a value that
    // plays no part in the result.
    if (!s.seismic)
        return Fill("Vmax = %1 (TS500 8.1; deprem yok: TBDY sınırı uygulanmaz): %2.", {ts500, vd});
    // The same section in MPa and mm: 0.85·√29.42·300·450 = about 622 400 N, or 63.47 t. Against
    // 59.40 t from the other formula, the TS500 limit is the smaller and governs.
    const std::string tbdy =
        Fill(n.Formula("0.85·√fck·bw·d = 0.85·√%1·%2·%3 N = %4 t"),
             {n.Num(s.fck), n.Millimetres(in.Bw), n.Millimetres(s.d), n.Num(s.VmaxTBDY)});
    return Fill("TS500: Vmax = %1; TBDY 2018 (MPa, mm): Vmax = %2; küçüğü, %3, belirleyici: %4.",
                {ts500, tbdy, S(ShearLimitName(s.tbdyGoverns)), vd});
}

// What the stirrups must give between the zones: the strength's Asw/s and
// the least, each with its values; the larger is required.
std::string RequiredStirrupsText(const InputValues &in, const ShearDesign &s, const Numbers &n) {
    // With fctd = 12.91 kg/cm², bw = 30 cm and fywd = 3650 kg/cm² the least is 0.3·12.91·30 / 3650
    // = 0.0318 cm²/cm. Four decimals are needed: at two it would read 0,03.
    const std::string least =
        Fill(n.Formula("Asw/s = 0.3·fctd·bw / fywd = 0.3·%1·%2 / %3 = %4 cm²/cm"),
             {n.Num(s.fctd), n.Term(in.Bw), n.Num(s.fywd), n.Num(s.AswSMin, 4)});
    if (!s.beyondConcrete)
        return Fill("Vd ≤ Vcr (%1 ≤ %2 t): en az donatı, %3.", {n.Num(s.Vd), n.Num(s.Vcr), least});
    // Continuing with d = 45 cm, Vcr is 11.32 t and Vc 9.06 t. For Vd = 15 t the strength asks (15
    // − 9.06)·1000 / (3650·45) = 0.0362 cm²/cm, more than the least 0.0318, so 0.0362 is required.
    // The factor 1000 turns t into kg.
    return Fill(n.Formula("Vd > Vcr (%1 > %2 t): Asw/s = (Vd − Vc)·1000 / (fywd·d) = (%1 − "
                          "%3)·1000 / (%4·%5) = %6 cm²/cm; en az %7; bölgeler arasında Asw/s = %8 "
                          "cm²/cm."),
                {n.Num(s.Vd), n.Num(s.Vcr), n.Num(s.Vc), n.Num(s.fywd), n.Num(s.d),
                 n.Num(s.AswSStrength, 4), least, n.Num(s.AswSRequired, 4)});
}

// Whether the confinement zones count the concrete, the comparison that
// decides it with its values, and what the zones need.
std::string ZoneStirrupsText(const ShearDesign &s, const Numbers &n) {
    const ShearInput &in = s.input;
    // One sign for all the wordings below, taken from the design's decision, so that the sentence
    // and the stirrups cannot disagree.
    const std::string than = s.concreteIgnoredInZones ? ">" : "≤";
    std::string text;
    // The order of the cases matters: a capacity shear from the beam is held against half of
    // |Vcap|, an entered one against half of Vd. For Vcap = 20, Vg = 5, Vq = 3 and VE = 10 t, the
    // second case gives the larger of 20 − 8 and 10, that is 12 t; with Vd = 20 t this exceeds 10
    // t.
    if (in.fromBeam)
        text = Fill("Depremin kesmedeki payı E = (Mp,i + Mp,j) / ln = %1 t %2 Vcap / 2 = %3 t",
                    {n.Num(s.earthquakeShear), than, n.Num(std::fabs(in.Vcap) / 2)});
    else if (in.hasCapacity)
        text = Fill("Depremin kesmedeki payı E = en büyük (|Vcap| − |Vg + Vq|, |VE|) = en büyük "
                    "(|%1| − |%2 + %3|, |%4|) = %5 t %6 Vd / 2 = %7 t",
                    {n.Term(in.Vcap), n.Term(in.Vg), n.Term(in.Vq), n.Term(in.Ve),
                     n.Num(s.earthquakeShear), than, n.Num(s.Vd / 2)});
    else if (s.hasEarthquakeShear)
        text = Fill("Deprem kesmesi: |VE| %1 %2·|Vg + Vq + VE|, |%3| %1 %2·|%4 + %5 + %3|",
                    {than, n.Val(0.5), n.Term(in.Ve), n.Term(in.Vg), n.Term(in.Vq)});
    else
        text = "Deprem kesmesi yok";
    // Where the concrete counts, the zones need no strength calculation of their own, so the
    // sentence ends here.
    if (!s.concreteIgnoredInZones)
        return text + ": sarılma bölgelerinde beton katkısı alınır.";
    // (The clause's number is set in after the formula's decimal marks.)
    return text + Fill(n.Formula(": sarılma bölgelerinde beton katkısı alınmaz, Vc = 0 (%6); "
                                 "Asw/s = Vd·1000 / (fywd·d) = %1·1000 / (%2·%3) = %4 cm²/cm, en "
                                 "az ile en büyüğü %5 cm²/cm."),
                       {n.Num(s.Vd), n.Num(s.fywd), n.Num(s.d), n.Num(s.AswSStrengthConfinement, 4),
                        n.Num(s.AswSRequiredConfinement, 4), "TBDY 2018 7.4.5"});
}

// The steps of the shear design, each a paragraph: each formula in the
// units it is evaluated in, its values substituted, then its result.
SheetPart ShearStepsPart(const InputValues &in, const ShearDesign &s, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::ShearSteps);
    const auto step = [&](std::string text, SheetEmphasis emphasis = SheetEmphasis::Plain) {
        part.rows.push_back(Text(std::move(text), emphasis));
    };
    // The distance taken from D is either the centroid of the tension bars or the cover entered;
    // the words say which, since it changes d and with it every step that follows.
    step(Fill("d = D − %1 = %2 − %3 = %4 cm.",
              {s.depthFromBars ? "çekme donatısının ağırlık merkezi" : "pas payı", n.Term(in.D),
               n.Num(s.depthOffset), n.Num(s.d)}));
    step(TensileStrengthText(in, s, n));
    // The clause number is an argument so that Formula does not touch its dot. Each value is
    // rounded on its own for display, so a product of the printed figures can differ in the last
    // digit: 0.65·12.91·30·45 gives 11.33 t where the page has 11.32.
    step(Fill(n.Formula("Vcr = 0.65·fctd·bw·d = 0.65·%1·%2·%3 kg = %4 t (%6); Vc = 0.8·Vcr = "
                        "0.8·%4 = %5 t."),
              {n.Num(s.fctd), n.Term(in.Bw), n.Num(s.d), n.Num(s.Vcr), n.Num(s.Vc), "TS500 8.1"}));
    // When no stirrups were designed, this line stands out and the steps on required stirrups
    // further down are left out, as there are no results to put in them.
    step(ShearLimitText(in, s, n), s.designed ? SheetEmphasis::Plain : SheetEmphasis::Strong);
    // How the program chooses a stirrup is said on the cover.
    step(Fill("Etriye Ø%1, %2 kollu%5: Asw = %3 cm²; kollar arası %4 mm (en çok 350 mm); "
              "etriye çeliği fywd = %6 kg/cm²%7.",
              {std::to_string(s.stirrup), std::to_string(s.legs), n.Num(s.Asw, 3),
               n.Num(s.legSpacing, 0), s.stirrupChosen ? " (program seçti)" : "", n.Num(s.fywd),
               s.fywd == in.Fyd ? " (Fyd)" : ""}));
    if (s.designed) {
        step(RequiredStirrupsText(in, s, n));
        step(ZoneStirrupsText(s, n));
    }
    return part;
}

// The two zones against their limits.
SheetPart ShearZonesPart(const ShearDesign &s, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::ShearZones);
    part.rows.push_back(Head({"Bölge", "s = Asw / (Asw/s)", "Sınırlar", "s", "Etriye"}));
    // The spacing the strength asks, with its values: Asw over the zone's
    // Asw/s.
    const auto zone = [&](std::string name, double aswS, double required, std::string limits,
                          int spacing, SpacingLimit governs) {
        // The spacing is written as the division it comes from: two legs of Ø8 have 1.005 cm², and
        // 1.005 / 0.0362 is about 27.8 cm. The spacing chosen stands in a later column, after the
        // limits that may reduce it.
        SheetRow row;
        row.kind = SheetRow::Kind::Cells;
        row.cells = {std::move(name),
                     n.Num(s.Asw, 3) + " / " + n.Num(aswS, 4) + " = " + n.Num(required) + " cm",
                     std::move(limits), std::to_string(spacing) + " cm",
                     StirrupSpacingText(s.stirrup, spacing)};
        // What governs, beside the limits.
        row.formula = "belirleyen: " + S(SpacingLimitText(governs, kSheet));
        part.rows.push_back(row);
    };
    // For d = 45 cm the text begins "d/4 = 45,00/4 = 11,25".
    std::string zoneLimits = "d/4 = " + n.Num(s.d) + "/4 = " + n.Num(s.d / 4);
    // Zero means no bar diameter is known, and the limit that depends on it is then not listed.
    // With Ø14 it is 8·1.4 = 11.2 cm, just below the 11.25 cm of d/4.
    if (s.smallestBar > 0)
        zoneLimits += ", 8Ø" + std::to_string(s.smallestBar) + " = " + n.Num(s.barSpacingLimit, 1);
    zoneLimits += ", 15 cm";
    zone("Sarılma, 2h = " + n.Val(s.confinementLength) + " cm", s.AswSRequiredConfinement,
         s.sRequiredConfinement, zoneLimits, s.sConfinement, s.confinementGoverns);
    // Between the zones the limit is d/2, or d/4 once Vd exceeds 3 Vcr. With d = 45 cm that is
    // 22.50 or 11.25 cm, and the text gives the reason only for the stricter one.
    zone("Orta", s.AswSRequired, s.sRequired,
         (s.highShear ? "d/4" : "d/2") + std::string(" = ") + n.Num(s.d) +
             (s.highShear ? "/4" : "/2") + " = " + n.Num(s.middleLimit) +
             (s.highShear ? " (Vd > 3 Vcr)" : ""),
         s.sMiddle, s.middleGoverns);
    // How spacings are rounded and where the zones lie: on the cover.
    return part;
}

SheetPart ShearVerdictPart(const ShearDesign &s) {
    SheetPart part = Part(SheetPart::Kind::ShearVerdict);
    // A missing capacity shear is said beside the verdict as well as among the warnings, so that
    // the verdict is not read without it.
    if (s.warnings.Has(WarningCode::CapacityShearNotGiven))
        part.rows.push_back(Text(S(WarningSentence(WarningCode::CapacityShearNotGiven, kSheet)),
                                 SheetEmphasis::StrongFailing));
    // The reasons themselves are left to the warnings, which come at the end of the sheet; here
    // the reader is only sent there.
    SheetRow verdict = Verdict("Kesme:", s.ok, s.ok ? "" : "nedenleri uyarılarda");
    if (!s.ok)
        verdict.value += " (" + verdict.reason + ")";
    part.rows.push_back(verdict);
    return part;
}

// A check's quantities as the sheet's rows: a name (a group's and a list's
// after theirs), its value and its unit.
class SheetQuantities final : public QuantitySink {
  public:
    // Holds references to both, so an instance must not outlive the part it fills. The rows go
    // straight into that part while the check reports.
    SheetQuantities(const Numbers &n, SheetPart &part) : n_(n), part_(part) {}
    // As the program holds it: a small ratio keeps its digits.
    void Number(std::string_view name, double value, Unit unit) override {
        Row(name, n_.Val(value), unit);
    }
    void Integer(std::string_view name, std::int64_t value, Unit unit) override {
        Row(name, std::to_string(value), unit);
    }
    void Flag(std::string_view name, bool value) override {
        Row(name, Words(value ? Phrase::Yes : Phrase::No), Unit::None);
    }
    void Code(std::string_view name, std::string_view code) override {
        Row(name, S(code), Unit::None);
    }
    void Missing(std::string_view name) override { Row(name, "—", Unit::None); }
    void Bars(std::string_view name, const BarArrangement &bars) override {
        Row(name, BarsLabel(bars), Unit::None);
    }
    // The full path is worked out before the level is pushed, so it is built on the enclosing one.
    // Begin and end calls must pair up: ending a group that was not begun would pop an empty
    // vector.
    void BeginGroup(std::string_view name) override { path_.push_back({Path(name)}); }
    void EndGroup() override { path_.pop_back(); }
    void BeginList(std::string_view name) override { path_.push_back({Path(name)}); }
    void EndList() override { path_.pop_back(); }

  private:
    // One open group or list: its full name, and how many unnamed items have been named under it
    // so far.
    struct Level {
        std::string path;
        int items = 0;
    };
    std::string Path(std::string_view name) {
        if (path_.empty())
            return S(name);
        Level &level = path_.back();
        // An empty name is an item of a list and takes the next number, from 1. The second unnamed
        // group in the list "bars" is "bars[2]" and its member "area" is "bars[2].area". The count
        // rises with every such call, so Path must be called just once for an item.
        if (name.empty())
            return level.path + "[" + std::to_string(++level.items) + "]";
        return level.path + "." + S(name);
    }
    void Row(std::string_view name, std::string value, Unit unit) {
        part_.rows.push_back(Value(Path(name), std::move(value), S(UnitSymbol(unit))));
    }
    const Numbers &n_;
    SheetPart &part_;
    std::vector<Level> path_;
};

// A check without a layout of its own: its name, its report and verdict.
SheetPart CheckPart(const CheckBlock &block, const CheckSubject &subject,
                    const CheckOutcome *outcome, const Numbers &n) {
    SheetPart part = Part(SheetPart::Kind::Check, S(block.Name()));
    // Writes into `part` by reference as the check reports, so the quantities come before the
    // verdict row added below.
    SheetQuantities quantities(n, part);
    block.Report(subject, outcome, quantities);
    const CheckVerdict verdict = block.Verdict(subject, outcome);
    std::string failed;
    block.Failures(subject, outcome, failed);
    SheetRow row = Verdict(S(block.Name()) + ":", verdict.holds, failed);
    // The verdict row was built from `holds`, which has no meaning when nothing was checked; both
    // the mark and the word are replaced so that it reads neither as passed nor as failed. A
    // reason, if there is one, is still added.
    if (!verdict.checked) {
        // Applied, but nothing to check: neither verdict.
        row.verdict = SheetVerdict::None;
        row.value = Words(Phrase::NotChecked);
    }
    if (!failed.empty())
        row.value += " (" + failed + ")";
    part.rows.push_back(row);
    return part;
}

// A section that resists earthquake in materials TBDY 2018 7.2.5 does not
// admit: the materials named, and the section refused whatever its checks
// find. Laid out as a check without a layout of its own.
SheetPart SeismicMaterialsPart(const std::string &refused) {
    SheetPart part = Part(SheetPart::Kind::Check, "Deprem etkisi için malzeme (TBDY 2018 7.2.5)");
    // The verdict is fixed as failing: the part is added only when there is a text naming the
    // refused materials.
    SheetRow row = Verdict("Malzeme:", false, refused);
    row.value += " (" + refused + ")";
    part.rows.push_back(row);
    return part;
}

// Each check of the section's set in its turn: the program's own in their
// layouts, any other from its report.
void CheckParts(const SheetSection &s, const Numbers &n, std::vector<SheetPart> &parts) {
    const SectionResult &r = s.result;
    const CheckSet &checks = r.Checks();
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        // The program's own checks are known by the address of their object, not by name. This
        // relies on BendingCheck and ShearCheck returning the very object that the set points to;
        // a copy would be laid out as a general check.
        if (&block == &BendingCheck()) {
            if (r.detail.hasFaces) {
                parts.push_back(FacesPart(r.detail, n));
                parts.push_back(ChecksPart(r.detail, n));
            } else {
                parts.push_back(NotCheckedPart(r.detail));
            }
        } else if (&block == &ShearCheck()) {
            // A set may hold the shear check while this section has no shear result; nothing is
            // then shown for it.
            if (!r.hasShear)
                continue;
            parts.push_back(ShearForcesPart(r, s, n));
            parts.push_back(ShearCombinationsPart(r.shear, n));
            parts.push_back(ShearStepsPart(r.inputs, r.shear, n));
            // Without a design there are no spacings to list, but the verdict that follows is
            // still given.
            if (r.shear.designed)
                parts.push_back(ShearZonesPart(r.shear, n));
            parts.push_back(ShearVerdictPart(r.shear));
        } else {
            const CheckSubject subject = SubjectOf(r, i);
            const CheckOutcome *outcome = OutcomeOf(r, block);
            // A check that does not apply leaves no trace on the sheet, unlike one that applies
            // but had nothing to check, which gets a row saying so.
            if (block.Verdict(subject, outcome).applies)
                parts.push_back(CheckPart(block, subject, outcome, n));
        }
    }
}

// `failing`: the verdict above it fails, so "no warnings" would read as if
// nothing were wrong; it says where the reasons are instead.
SheetPart WarningsPart(const Warnings &warnings, bool failing = false) {
    SheetPart part = Part(SheetPart::Kind::Warnings, "Uyarılar");
    // An empty list still gives a row, so that the reader can tell "no warnings" from a list left
    // out.
    if (warnings.Empty()) {
        // The heading and that there is nothing under it, on one line.
        part.rows.push_back(
            Value("Uyarılar:",
                  failing ? "Kirişin kendi uyarısı yok; sağlanmayanlar yukarıda adlarıyla, "
                            "satırların sayfalarında sayılarıyla."
                          : Words(Phrase::NoWarnings),
                  {}, failing ? SheetEmphasis::Failing : SheetEmphasis::Muted));
        return part;
    }
    for (WarningCode code : warnings.List()) {
        SheetRow row = Text(S(WarningSentence(code, kSheet)));
        row.kind = SheetRow::Kind::Bullet;
        row.value = "•";
        part.rows.push_back(row);
    }
    return part;
}

SheetPart FullName(const std::string &given) {
    SheetPart part = Part(SheetPart::Kind::FullName, "Kirişin tam adı");
    part.rows.push_back(Text(given));
    return part;
}

// The first part of that kind, or null if there is none. The pointer refers into the vector and is
// good only while the vector lives and is not changed.
const SheetPart *FindIn(const std::vector<SheetPart> &parts, SheetPart::Kind kind) {
    for (const SheetPart &part : parts)
        if (part.kind == kind)
            return &part;
    return nullptr;
}

// An end's Ve and what follows from it: whether the zones count the
// concrete, the limit and the zones' stirrups.
std::string EndShearText(const BeamEndResult &end, const CapacityShear &c, const Numbers &n) {
    const DetailWords &w = DetailWordsIn(kSheet);
    std::string text;
    // A Ve given by the user has no sum to show. Otherwise the sum and the comparison are written
    // out: Vdy = 8 t and 12 t from the end moments give Ve = 20 t, and 12 > 20 / 2 = 10 means that
    // the zones are designed without the concrete.
    if (end.VeGiven)
        text +=
            S(w.veGiven) + n.Num(end.Ve) + " t; " +
            Words(end.concreteIgnored ? Phrase::ZonesWithoutConcrete : Phrase::ZonesWithConcrete);
    else
        text += Fill("Ve = %1 + %2 = %3 t; (Mp,i + Mp,j) / ln = %2 t %4 Ve / 2 = %5 t: %6",
                     {n.Num(end.Vdy), n.Num(c.momentShear), n.Num(end.Ve),
                      end.concreteIgnored ? ">" : "≤", n.Num(end.Ve / 2),
                      Words(end.concreteIgnored ? Phrase::ZonesWithoutConcrete
                                                : Phrase::ZonesWithConcrete)});
    // Added when a Vcap was entered but not taken, so that the user can see what became of the
    // value.
    if (end.VcapBelow)
        text += "; " + S(w.vcapGiven) + n.Num(end.Vcap) + " t" + S(w.vcapNotTaken);
    if (end.hasStirrups) {
        // The four-argument ZoneStirrupsText used below is another function than the one in this
        // part of the code that takes the shear design and the formatter.
        const ShearDesign &s = end.stirrups;
        text +=
            Fill("; Vmax = %1 t, Ve %2 Vmax; %3 %4.",
                 {n.Num(s.Vmax), Numbers::Within(end.VeWithinMaximum), Words(Phrase::ZoneStirrups),
                  s.designed ? ZoneStirrupsText(s.stirrup, s.sConfinement, s.legs, kSheet)
                             : Words(Phrase::NoStirrups)});
    } else {
        text += "; " + Words(Phrase::ZoneStirrups) + " " + Words(Phrase::NoStirrups) + ".";
    }
    return text;
}

// The bars that run the whole length, and the rows raised to them.
std::string ContinuityText(const Continuity &k) {
    const DetailWords &w = DetailWordsIn(kSheet);
    std::string text =
        Fill("%1: %2 %3, %4 %5.",
             {Words(Phrase::ContinuousBarsNote), S(FaceText(FaceSide::Top, kSheet)),
              BarsLabel(k.top), S(FaceText(FaceSide::Bottom, kSheet)), BarsLabel(k.bottom)});
    // Only the first raisedCount entries are filled in. Each names the row, the face and its bars
    // before and after the change.
    for (int i = 0; i < k.raisedCount; ++i) {
        const Continuity::Raised &r = k.raised[static_cast<std::size_t>(i)];
        text += Fill(" %1 %2, %3: %4 → %5 (%6).",
                     {Capitalised(S(w.line)), std::to_string(r.line), S(FaceText(r.face, kSheet)),
                      BarsLabel(r.before), BarsLabel(r.after), Words(Phrase::RaisedFace)});
    }
    return text;
}

// A beam's capacity shear worked out with its numbers: each end's moments
// and Vdy, both sway directions, each end's Ve and what follows from it,
// and the bars that run the whole length.
SheetPart CapacityShearPart(const BeamResult &beam, const Numbers &n) {
    const DetailWords &w = DetailWordsIn(kSheet);
    SheetPart capacity = Part(SheetPart::Kind::CapacityShear, Words(Phrase::CapacityShear));
    // Without a capacity shear the moments and sums below have no values, so one sentence takes
    // their place.
    if (!beam.hasCapacity) {
        capacity.rows.push_back(Text(Capitalised(S(w.noCapacity)) + " (uyarılara bakın).",
                                     SheetEmphasis::StrongFailing));
    } else {
        const CapacityShear &c = beam.capacity;
        for (std::size_t e = 0; e < kBeamEnds; ++e) {
            const BeamEndResult &end = beam.ends[e];
            const EndMoments &m = end.moments;
            // Vdy the span's shear as a simple beam: the engineer's, or from
            // the frame's face shear and the ends' hogging moments.
            const std::string sign = e == 0 ? " − " : " + ";
            // For the left end the sign is minus, for the right plus. With 10 t from the loads,
            // hogging moments of 3000 and 5000 t·cm and ln = 500 cm, the left Vdy is 10 − (−4) =
            // 14 t and the right 10 + (−4) = 6 t. With 3 t from the loads the right would be −1 t;
            // it is then shown as max(0; …) with the result 0.
            const std::string vdy =
                end.VdyGiven
                    ? Fill("Vdy = %1 t (%2)", {n.Num(end.Vdy), Words(Phrase::VdyFromColumn)})
                    : Fill(end.VdyRaisedToZero
                               ? "Vdy = |Vg + Vq|%1(Hi − Hj) / ln = max(0; %2%1(%3 − %4) / %5) = "
                                 "%6 t (%7)"
                               : "Vdy = |Vg + Vq|%1(Hi − Hj) / ln = %2%1(%3 − %4) / %5 = %6 t (%7)",
                           {sign, n.Num(end.frameShear), n.Num(beam.ends[0].hogging),
                            n.Num(beam.ends[1].hogging), n.Val(beam.ln), n.Num(end.Vdy),
                            Words(Phrase::VdyFromLoads)});
            capacity.rows.push_back(
                Text(Fill("%1 (%2 %3): Mr üst = %4 t·cm, Mr alt = %5 t·cm; Mp = %9·Mr: Mp üst = "
                          "%9·%4 = %6 t·cm, Mp alt = %9·%5 = %7 t·cm; %8.",
                          {Capitalised(S(w.ends[e])), S(w.line), std::to_string(end.line),
                           n.Num(m.MrTop), n.Num(m.MrBottom), n.Num(m.MpTop), n.Num(m.MpBottom),
                           vdy, n.Val(kOverstrength)})));
        }
        const EndMoments &left = beam.ends[0].moments, &right = beam.ends[1].moments;
        // In each sway direction the beam hinges with the top steel at one end and the bottom
        // steel at the other, so the moments are paired crosswise. The order of the two rows must
        // match the capacity shear's own arrays and the value of `governs`.
        const double sums[2][2] = {{left.MpTop, right.MpBottom}, {left.MpBottom, right.MpTop}};
        const char *const terms[2] = {"Mp,sol üst + Mp,sağ alt", "Mp,sol alt + Mp,sağ üst"};
        for (std::size_t d = 0; d < 2; ++d) {
            const bool governs = static_cast<std::size_t>(c.governs) == d;
            // Left tops of 6000 and right bottoms of 4000 t·cm sum to 10000; over 500 cm that is
            // 20 t, added to the Vdy of either end. Twelve arguments are passed, which is what
            // lets %10, %11 and %12 be read as two-digit placeholders.
            capacity.rows.push_back(
                Text(Fill("%1: Mp,i + Mp,j = %2 = %3 + %4 = %5 t·cm; (Mp,i + Mp,j) / ln = %5 / %6 "
                          "= %7 t; Ve = Vdy + (Mp,i + Mp,j) / ln: sol %11 + %7 = %8 t, sağ %12 + "
                          "%7 = %9 t%10.",
                          {Capitalised(S(w.directions[d])), terms[d], n.Num(sums[d][0]),
                           n.Num(sums[d][1]), n.Num(c.sumOfMoments[d]), n.Val(beam.ln),
                           n.Num(c.directionShear[d]), n.Num(c.directionVe[d][0]),
                           n.Num(c.directionVe[d][1]), governs ? " —" + S(w.governs) : "",
                           n.Num(beam.ends[0].Vdy), n.Num(beam.ends[1].Vdy)}),
                     governs ? SheetEmphasis::Strong : SheetEmphasis::Plain));
        }
        for (std::size_t e = 0; e < kBeamEnds; ++e) {
            const BeamEndResult &end = beam.ends[e];
            capacity.rows.push_back(
                Text(Capitalised(S(w.ends[e])) + ": " + EndShearText(end, c, n),
                     end.holds ? SheetEmphasis::Plain : SheetEmphasis::Failing));
        }
        if (beam.hasContinuity)
            capacity.rows.push_back(Text(ContinuityText(beam.continuity)));
    }
    return capacity;
}

// The material classes the sections were given, each with how its design
// strength follows; or that the strengths are as entered.
std::string MaterialsText(const SheetContents &contents, const Numbers &n) {
    std::string materials;
    // The loops start at 1, so the first slot is not named as a class. A class appears once
    // however many sections use it, because only a flag is kept for it.
    for (std::size_t i = 1; i < contents.concrete.size(); ++i)
        if (contents.concrete[i]) {
            const auto c = static_cast<ConcreteClass>(i);
            materials += Fill(
                "Beton %1: fck = %2 MPa, γmc = %3, fcd = %4 MPa = %5 kg/cm². ",
                {S(ClassName(c)), n.Val(CharacteristicStrength(c)), n.Val(kConcreteFactor),
                 n.Num(CharacteristicStrength(c) / kConcreteFactor), n.Num(DesignStrength(c))});
        }
    for (std::size_t i = 1; i < contents.steel.size(); ++i)
        if (contents.steel[i]) {
            const auto c = static_cast<SteelClass>(i);
            materials +=
                Fill("Donatı çeliği %1: fyk = %2 MPa, γms = %3, fyd = %4 MPa = %5 kg/cm². ",
                     {S(ClassName(c)), n.Val(CharacteristicStrength(c)), n.Val(kSteelFactor),
                      n.Num(CharacteristicStrength(c) / kSteelFactor), n.Num(DesignStrength(c))});
        }
    // Three cases: no class at all, classes for every section, or a mixture, where one more
    // sentence warns that some strengths were typed in.
    if (materials.empty())
        materials = "Tasarım dayanımları girildiği gibi (Fcd, Fyd; malzeme sınıfı verilmedi), her "
                    "kesitin sayfasında.";
    else if (contents.strengthsEntered)
        materials += "Sınıfı verilmeyen kesitlerde tasarım dayanımları girildiği gibi.";
    // Each class sentence ends in a space to part it from the next; the last one is removed here.
    while (!materials.empty() && materials.back() == ' ')
        materials.pop_back();
    return materials;
}

} // namespace

void LearnMaterials(SheetContents &contents, const SheetSection &s) {
    // A row that could not be read has no materials worth recording, and would otherwise be
    // counted as one with strengths entered by hand.
    if (s.malformed || !s.result.inputsRead)
        return;
    const MaterialClasses &m = s.result.materials;
    // The enumeration's value is the index, so the arrays must have a slot for each of its values,
    // the one for no class included.
    contents.concrete[static_cast<std::size_t>(m.concrete)] = true;
    contents.steel[static_cast<std::size_t>(m.steel)] = true;
    // Once set it stays set: a single section lacking either class is enough. The result does not
    // depend on the order in which sections are passed.
    contents.strengthsEntered = contents.strengthsEntered || m.concrete == ConcreteClass::None ||
                                m.steel == SteelClass::None;
}

std::string DayText(const SheetDay &day) {
    char text[32];
    // snprintf cuts a text too long for the buffer instead of writing past it. Day and month are
    // padded to two digits and the year to four.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
    return text;
}

const SheetPart *SectionSheet::Find(SheetPart::Kind kind) const { return FindIn(parts, kind); }
const SheetPart *BeamSheet::Find(SheetPart::Kind kind) const { return FindIn(parts, kind); }

// The order in which parts are pushed is the order of the sheet. What is shown depends on how far
// the section came: inputs if they were read, then either the results or the program's message,
// and in both cases the warnings.
SectionSheet SectionSheetOf(const SheetSection &s, const SheetStyle &style) {
    const Numbers n{style};
    const SectionResult &r = s.result;
    SectionSheet sheet;
    SheetTitle &title = sheet.title;
    NameOf(s, title.given, title.line);
    title.before = "Kiriş kesiti donatı hesabı: ";
    title.after = " — " + S(LocationText(r.location, kSheet));
    // A continued page has its own texts: there the place is part of the line, while on the first
    // page it stands apart in `after`.
    title.continuedGiven = title.given;
    title.continuedLine = title.line + title.after;
    // The row's own columns: which section of the beam, a note.
    if (!s.entered.extras.empty()) {
        std::string extras;
        for (const auto &[head, text] : s.entered.extras)
            extras += (extras.empty() ? "" : " · ") + head + ": " + text;
        SheetPart part = Part(SheetPart::Kind::Extras);
        part.rows.push_back(Text(extras, SheetEmphasis::Strong));
        sheet.parts.push_back(part);
    }
    const bool results = r.status == SectionStatus::Results;
    // Asked separately from the results: a section refused for its data can still show the inputs
    // that were read, which is where the user will look for the mistake.
    if (r.inputsRead)
        sheet.parts.push_back(InputsPart(s, n));
    if (results) {
        sheet.parts.push_back(CombinationsPart(r, n));
        sheet.parts.push_back(PassesPart(r.detail, n));
        sheet.parts.push_back(AnswerPart(r, n));
        sheet.parts.push_back(LayoutPart(r.detail));
        CheckParts(s, n, sheet.parts);
        // An empty text means the materials are not refused. The part comes after the checks since
        // it fails the section even if they all hold.
        const std::string refused = SeismicMaterialsText(r, kSheet);
        if (!refused.empty())
            sheet.parts.push_back(SeismicMaterialsPart(refused));
    } else {
        sheet.parts.push_back(OutcomePart(r));
    }
    sheet.parts.push_back(WarningsPart(r.warnings));
    if (!title.given.empty())
        sheet.parts.push_back(FullName(title.given));
    return sheet;
}

std::string BeamPageName(const SheetBeam &b) { return BeamWord() + " " + b.result.name; }

// Gives "K1 (satır 4)", "Satır 4" or "Kesit"; the summary table uses it for its first column.
std::string SectionPageName(const SheetSection &s) {
    std::string given, line;
    NameOf(s, given, line);
    return given + line;
}

BeamSheet BeamSheetOf(const SheetBeam &b, const SheetStyle &style) {
    const Numbers n{style};
    const BeamResult &beam = b.result;
    const DetailWords &w = DetailWordsIn(kSheet);
    BeamSheet sheet;
    SheetTitle &title = sheet.title;
    title.before = BeamWord() + " ";
    title.given = beam.name;
    title.continuedLine = BeamPageName(b);
    // Which rows it is made of, and its lengths.
    std::string rows;
    // The slots are the left support, the span and the right support, in that order; b.has and
    // b.lines are indexed the same way.
    const std::string places[3] = {S(w.ends[0]), Lowered(S(LocationText(Location::Span, kSheet))),
                                   S(w.ends[1])};
    for (std::size_t slot = 0; slot < 3; ++slot)
        if (b.has[slot])
            rows += (rows.empty() ? "" : ", ") + places[slot] + " " + S(w.line) + " " +
                    std::to_string(b.lines[slot]);
    // Done after joining, so only the first place named begins with a capital, whichever of the
    // three it is.
    title.subtitle = Capitalised(rows);
    if (beam.hasClearSpan)
        title.subtitle += " · ln = " + n.Val(beam.ln) + " cm";
    // A deep beam has no confinement zones of this method.
    if (beam.ends[0].present && beam.ends[1].present && !beam.deep)
        title.subtitle += " ·" + S(w.zones).substr(1) + n.Val(beam.zoneLength) + " cm" +
                          (beam.zonesOverlap ? S(w.wholeSpan) : std::string());
    // Rows that contradict each other leave no single beam to draw or work out, so the message
    // replaces both the elevation and the capacity shear. The verdict and the warnings still
    // follow.
    if (beam.conflicting) {
        SheetPart refused = Part(SheetPart::Kind::BeamRefused);
        refused.rows.push_back(Text(BeamErrorText(beam), SheetEmphasis::StrongFailing));
        sheet.parts.push_back(refused);
    } else {
        sheet.parts.push_back(Part(SheetPart::Kind::Elevation, Words(Phrase::BeamElevation)));
        sheet.parts.push_back(CapacityShearPart(beam, n));
    }
    SheetPart verdict = Part(SheetPart::Kind::BeamVerdict);
    // What fails it, by the names the warnings below and the rows' pages
    // give; and the rule the verdict follows.
    std::string fails;
    for (const std::string &name : BeamFailures(beam))
        fails += (fails.empty() ? "" : ", ") + name;
    verdict.rows.push_back(Verdict(Capitalised(S(w.beamCheck)) + ":", beam.ok,
                                   fails.empty() ? std::string() : S(w.fails) + fails));
    verdict.rows.push_back(Text(Capitalised(S(w.beamRule)) + "."));
    // Said only where the zones were worked out for a beam with a capacity shear; elsewhere their
    // overlap has no bearing on the stirrups shown.
    if (beam.hasCapacity && beam.zonesOverlap)
        verdict.rows.push_back(Text(Capitalised(S(w.noMiddleZone)) + "."));
    sheet.parts.push_back(verdict);
    // The beam's verdict is passed on so that an empty list under a failing beam points to the
    // reasons above and does not claim there is nothing to say.
    sheet.parts.push_back(WarningsPart(beam.warnings, !beam.ok));
    sheet.parts.push_back(FullName(beam.name));
    return sheet;
}

CoverSheet CoverSheetOf(const SheetContents &contents, std::size_t sections, const TitleBlock &t,
                        const DetailOptions &detailing, MomentSigns signs, const SheetDay &day,
                        const SheetStyle &style) {
    const Numbers n{style};
    // An empty field becomes a dash, so that a blank is seen to be unfilled and not lost in
    // printing.
    const auto given = [](const std::string &text) {
        return text.empty() ? std::string("—") : text;
    };
    CoverSheet cover;
    cover.title = "Betonarme kiriş kesitleri: donatı hesabı";
    cover.subtitle = "Hesap raporu eki · " + std::to_string(sections) + " kesit";
    const auto item = [](std::vector<SheetRow> &rows, std::string label, std::string text) {
        rows.push_back(Value(std::move(label), std::move(text), {}));
    };
    item(cover.project, "Proje", given(t.project));
    item(cover.project, "Yapı", given(t.building));
    item(cover.project, "Hesabı yapan", given(t.engineer));
    item(cover.project, "Firma", given(t.company));
    item(cover.project, "Revizyon", t.revision.empty() ? "0" : t.revision);
    item(cover.project, "Tarih", DayText(day));

    cover.basisHeading = "Hesap esasları";
    item(cover.basis, "Yönetmelikler",
         "TS500:2000 Betonarme Yapıların Tasarım ve Yapım Kuralları; TBDY 2018 Türkiye Bina Deprem "
         "Yönetmeliği. Eşdeğer dikdörtgen gerilme bloğu.");
    item(cover.basis, "Malzeme", MaterialsText(contents, n));
    item(cover.basis, "Deprem",
         "Deprem tasarım sınıfı DTS " + S(SeismicClassName(detailing.dts)) + ".");
    // How the moments were read: an engineer checking the sheet against an
    // analysis output must know which sign a support's moment was given in.
    item(cover.basis, "Moment işaretleri",
         signs == MomentSigns::Analysis
             ? "Analiz programının işaretiyle okundu (--moment-signs analysis): alt lifte çekme "
               "pozitif, mesnette ve açıklıkta aynı. Mesnette −Mg ve −Mq ile hesaplandı (mesnet "
               "momenti −72,9 ise 72,9); Me ve Mw her yerde mutlak değerleriyle alındı. Sayfalarda "
               "momentler hesapta alındıkları gibidir; bir tablonun satırı başka işaretle verdiyse "
               "verilen değerin altında (−Mg = …, |Me| = …)."
             : "Büyüklük olarak okundu (varsayılan): mesnette Mg ve Mq mesnet momentinin büyüklüğü "
               "(üst lifte çekme), açıklıkta verildiği gibi (alt lifte çekme pozitif); Me ve Mw "
               "büyüklük. Mesnette negatif Mg ya da Mq veren satır hesaplanmadı.");
    // Built from the same names and formulas as the sections' pages, so the cover cannot list
    // other combinations than they show.
    std::string combinations;
    for (int i = 1; i <= 5; ++i)
        combinations += n.Combination(i) + (i < 5 ? "; " : ". ");
    item(cover.basis, "Yük birleşimleri",
         combinations + "Kesme kuvvetleri aynı katsayılarla (Vu1 … Vu5).");
    const BarLayout &layout = detailing.layout;
    // Cover, stirrup and aggregate are taken from the options. The spacing rules around them are
    // fixed words, so a change to the layout's rules has to be repeated in this text.
    item(cover.basis, "Donatı yerleşimi",
         Fill("Net beton örtüsü %1 mm (etriyeye), etriye Ø%2 (satırı kendi etriyesini vermedikçe), "
              "en büyük agrega %3 mm. Çubuklar etriyenin içinde, net aralık en az çap, 25 mm ve "
              "agreganın 4/3'ü; sığmayan çubuklar ikinci sıraya (çap + en az çap ve 25 mm "
              "yukarı). Girilen pas payı tasarımda d = D − pas payı için kullanıldı; denetimler "
              "çubukların gerçek yerini kullanır. Çizimlerin ölçeği, sayfa A4'e tam boyutta "
              "basıldığında geçerlidir.",
              {std::to_string(layout.clearCover), std::to_string(layout.stirrup),
               std::to_string(layout.aggregate)}));
    // What every section's page would otherwise repeat: how the bars are
    // checked and where the limits come from, how the stirrups are chosen
    // and spaced.
    item(cover.basis, "Denetim",
         Fill("Seçilen çubuklarla her yüz, onu çeken birleşimlerin en büyüğü altında: tarafsız "
              "eksen kuvvet dengesinden (çelik gerilmesi 6 × birim şekil değiştirme oranı t/cm², "
              "±fyd ile sınırlı), Mr çekme donatısına göre. Sınırlar: Mr ≥ M; ρ ≥ ρmin (TS500 "
              "Denk. 7.3, gerçek d ile); ρ ≤ %1 (TBDY 2018 7.4.2.2, mesnetler için yazılmış, "
              "açıklıkta da uygulandı); c ≤ %2 · 6 d / (6 + fyd) (TS500'ün ρ − ρ′ ≤ %2 ρb koşulu "
              "her kesit biçimi için). En küçük çap 12 mm, her yüzde en az iki çubuk (TBDY 2018 "
              "7.4.2.4).",
              {n.Percent(kMaxTensionRatio, 0), n.Val(0.85)}));
    // Fixed words throughout: the diameters, the 5 cm and the 350 mm are not read from the shear
    // design. If its choice of stirrups changes, this paragraph must be changed by hand.
    item(cover.basis, "Kesme",
         "Etriye verilmemişse program Ø8, Ø10, Ø12 ve kol sayısı arasında aralığı en az 5 cm olan "
         "ilk düzeni seçer; kollar arası en çok 350 mm (TBDY 2018 7.4.4). Aralıklar tam "
         "santimetreye aşağı yuvarlanır. Sarılma bölgesi kolon yüzünden 2h boyunca; ilk etriye "
         "yüzden en çok 5 cm (TBDY 2018 7.4.4).");
    item(cover.basis, "Birimler",
         "kg/cm², cm, cm², t·cm, t; 1 MPa = 1 / 0,0980665 kg/cm²." +
             (style.siUnits
                  ? n.Formula(" Sayfalarda SI karşılıkları yanında (hesap yöntemin birimleriyle): "
                              "1 t = 9.80665 kN, 1 t·cm = 0.0980665 kN·m, 1 kg/cm² = 0.0980665 "
                              "MPa, 1 cm² = 100 mm².")
                  : std::string()));
    cover.listHeading = "Kesitler";
    cover.summaryEntry = "Özet tablosu";
    // The engineer appears both here and among the project's rows; the checker only here.
    cover.signers = {{{"Hesabı yapan", given(t.engineer), given(t.engineerReg)},
                      {"Kontrol eden", given(t.checker), given(t.checkerReg)}}};
    cover.nameLabel = "Ad soyad:";
    cover.registrationLabel = "Oda sicil no:";
    cover.signatureLabel = "İmza:";
    return cover;
}

std::string MoreSectionsText(std::size_t rest) {
    return "… ve " + std::to_string(rest) +
           " kesit daha: özet tablosunda ve sırayla kendi sayfalarında.";
}

SummarySheet SummarySheetOf(std::size_t readable) {
    SummarySheet summary;
    summary.title.given = "";
    summary.title.line = "Kiriş kesitleri: özet";
    summary.title.continuedLine = summary.title.line;
    summary.title.subtitle = std::to_string(readable) + " kesit; her biri kendi sayfasında.";
    // Eleven headings, matched by kColumns in the two functions that make the rows. A column added
    // or moved must be changed in all three, along with the cell indices they use.
    summary.heads = {"Kiriş", "Yer", "Kesit (cm)", "Md (t·cm)", "Ast",  "Asb",
                     "Üst",   "Alt", "Etriye",     "M/Mr",      "Durum"};
    return summary;
}

SummaryRow SummaryRowOf(const SheetSection &s, const SheetStyle &style) {
    const Numbers n{style};
    SummaryRow row;
    constexpr std::size_t kColumns = 11;
    row.cells.resize(kColumns);
    row.cells[0] = SectionPageName(s);
    const SectionResult &r = s.result;
    const InputValues &in = r.inputs;
    // Place and size need inputs that were read. Otherwise the two cells stay empty and the
    // message further down says why.
    if (!s.malformed && r.inputsRead) {
        const DetailWords &w = DetailWordsIn(kSheet);
        // A support whose side is known is named left or right; one whose side was not stated gets
        // the general word for a support.
        row.cells[1] = r.location == Location::Support && s.side != SupportSide::Unstated
                           ? Capitalised(S(w.ends[s.side == SupportSide::Left ? 0 : 1]))
                           : S(LocationText(r.location, kSheet));
        // A flanged section reads "T 30×60, 80×12": web width by depth, then flange width by
        // thickness. Any other gives only the first pair.
        row.cells[2] = IsFlanged(in) ? "T " + n.Val(in.Bw) + "×" + n.Val(in.D) + ", " +
                                           n.Val(in.Bt) + "×" + n.Val(in.Dt)
                                     : n.Val(in.Bw) + "×" + n.Val(in.D);
    }
    if (s.malformed) {
        row.cells[3] = s.error;
        // Marks the cell from which the message spreads over the columns of results, which stay
        // empty in such a row.
        row.spanning = 3;
    } else if (r.status == SectionStatus::Results) {
        const Detail &d = r.detail;
        row.cells[3] = n.Num(d.Md);
        row.cells[4] = n.Answer(r.Ast);
        row.cells[5] = n.Answer(r.Asb);
        if (d.hasFaces) {
            row.cells[6] = d.top.hasBars ? BarsLabel(d.top.bars) : Words(Phrase::NoBarsCell);
            row.cells[7] = d.bottom.hasBars ? BarsLabel(d.bottom.bars) : Words(Phrase::NoBarsCell);
            double largest = 0;
            // The return value tells whether any utilisation was found; without one the cell is
            // left blank instead of showing 0.
            if (LargestUtilisation(d, largest))
                row.cells[9] = n.Num(largest);
        }
        if (r.hasShear) {
            const ShearDesign &shear = r.shear;
            // The zones' spacing, then the middle's; their lengths are on the page.
            row.cells[8] = shear.designed
                               ? StirrupSpacingText(shear.stirrup, shear.sConfinement) + ", " +
                                     StirrupSpacingText(shear.stirrup, shear.sMiddle)
                               : Words(Phrase::NoStirrups);
        }
    } else {
        row.cells[3] = Message(r);
        row.spanning = 3;
    }
    // Whether the row must stand out, and why: a row that could not be read,
    // no results, nothing checked, a check that fails (any of the
    // section's), or warnings.
    std::string &status = row.cells[kColumns - 1];
    // Failing is the starting point, and only the last two cases below lift it. A new case that
    // forgets to set the standing therefore stands out instead of passing unseen.
    row.standing = SummaryRow::Standing::Fails;
    bool checked = false;
    // The first case that fits wins, from the worst down: a row not read, no results, nothing
    // checked, a failed check. Warnings are looked at only when all of these are passed, so a
    // failing section is not listed as merely having warnings.
    if (s.malformed)
        status = Words(Phrase::Unreadable);
    else if (r.status == SectionStatus::DataError)
        status = Words(Phrase::DataErrorShort);
    else if (r.status == SectionStatus::Fault)
        status = Words(Phrase::FaultShort);
    else if (!r.detail.hasFaces)
        status = Words(Phrase::NotChecked);
    else if (!SectionHolds(r, checked))
        status = Words(Phrase::Fails);
    else if (r.warnings.Empty()) {
        row.standing = SummaryRow::Standing::Fits;
        status = Words(Phrase::Fits);
    } else {
        row.standing = SummaryRow::Standing::Warned;
        status = std::to_string(r.warnings.List().size()) + " uyarı";
    }
    return row;
}

SummaryRow BeamSummaryRowOf(const SheetBeam &b, const SheetStyle &style) {
    const Numbers n{style};
    const BeamResult &beam = b.result;
    SummaryRow row;
    constexpr std::size_t kColumns = 11;
    row.cells.resize(kColumns);
    row.cells[0] = BeamPageName(b);
    row.cells[1] = BeamWord();
    // The two values are the left and the right end's, in t. Without a capacity shear the column
    // is left empty.
    if (beam.hasCapacity) {
        // The capacity shear at each end, in the stirrups' column.
        row.cells[8] = "Ve " + n.Num(beam.ends[0].Ve) + " / " + n.Num(beam.ends[1].Ve) + " t";
    } else if (beam.conflicting) {
        row.cells[3] = BeamErrorText(beam);
        row.spanning = 3;
    }
    std::string fails;
    for (const std::string &name : BeamFailures(beam))
        fails += (fails.empty() ? "" : ", ") + name;
    // The names of what fails go to the same cell as the message for contradicting rows, so they
    // are written only if that cell is still free.
    if (!beam.conflicting && !fails.empty() && row.spanning < 0) {
        row.cells[3] = fails;
        row.spanning = 3;
    }
    // A beam that holds but has warnings is listed as fitting: unlike a section's row, this one
    // has no standing in between.
    row.standing = beam.ok ? SummaryRow::Standing::Fits : SummaryRow::Standing::Fails;
    row.cells[kColumns - 1] = Words(beam.ok ? Phrase::Fits : Phrase::Fails);
    return row;
}

TitleBlockText TitleBlockOf(const TitleBlock &t, const SheetDay &day, int page, int pages) {
    const auto given = [](const std::string &text) {
        return text.empty() ? std::string("—") : text;
    };
    std::string engineer = given(t.engineer);
    // The company follows the name in brackets. With a company but no engineer the text is a dash
    // and then the company.
    if (!t.company.empty())
        engineer += " (" + t.company + ")";
    TitleBlockText block;
    block.rows[0] = {"Proje: " + given(t.project), "Yapı: " + given(t.building),
                     "Tarih: " + DayText(day)};
    block.rows[1] = {"Hesabı yapan: " + engineer, "Kontrol eden: " + given(t.checker),
                     "Revizyon: " + (t.revision.empty() ? std::string("0") : t.revision),
                     "Sayfa " + std::to_string(page) + " / " + std::to_string(pages)};
    // Joined by the compiler from adjacent literals, so KESIT_VERSION must be a macro that expands
    // to a string literal.
    block.program = "Kesit " KESIT_VERSION " · Kesit Donatı Hesabı";
    return block;
}

const SheetWords &SheetWordsOf() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language is fixed, so the words need no second version.
    static const SheetWords words = [] {
        SheetWords w;
        w.documentTitle = "Kesit donatı hesabı";
        w.continued = " (devam)";
        w.sectionCaption = "Kesit";
        w.cannotDraw = Words(Phrase::CannotDraw);
        w.cannotDrawBeam = Words(Phrase::CannotDrawBeam);
        w.elevationHeading = Words(Phrase::BeamElevation);
        w.capacityHeading = Words(Phrase::CapacityShear);
        return w;
    }();
    return words;
}

std::string DrawingScaleText(double ratio, const SheetStyle &style) {
    // The ratio goes through the style, so a scale of 1:12.5 has the page's decimal mark.
    return "Ölçek 1:" + StyledValue(ratio, style.numbers);
}

std::string ElevationScaleText(double ratio, const SheetStyle &style) {
    return DrawingScaleText(ratio, style) + " · ölçüler cm";
}

std::string StirrupsCaptionText(const std::string &stirrups) {
    return Words(Phrase::StirrupsCaption) + " " + stirrups;
}

std::string ElevationBarText(const ElevationBar &bar) {
    // Continuous top bars and bottom bars have words of their own; bars of any other role are
    // labelled as the supports' extra bars. A new role would get that label until it is given a
    // case here.
    const Phrase words = bar.role == BarRole::TopContinuous ? Phrase::ContinuousBars
                         : bar.role == BarRole::Bottom      ? Phrase::BottomBars
                                                            : Phrase::SupportBars;
    return bar.label + " (" + Words(words) + ")";
}

} // namespace kesit
