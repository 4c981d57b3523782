/*
 * Turns finished section and beam results into text, as a short line, a JSON record, a summary or
 * a full detail text, added to the end of a string the caller owns. JSON goes through a
 * JsonWriter, while the text forms take their words and number style from DetailText or
 * SummaryText, built for one language. A check reports its quantities to a QuantitySink, so one
 * Report serves both JSON and text; bending and shear have text layouts of their own. Between
 * calls only the kept bar texts in the caller's JsonScratch and the quoted warning sentences live
 * on. The JSON functions open and close objects in strict pairs, and each value must follow its
 * key.
 */
#include "present/section_output.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "calc/code_page.h"
#include "detailing/bending_check.h"
#include "detailing/shear_check.h"
#include "present/json_writer.h"
#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

void Number(JsonWriter &w, double value) { w.Number(value); }

void Key(JsonWriter &w, std::string_view key) { w.Key(key); }
// A string literal binds here by exact match, ahead of the string_view overload, which needs a
// conversion. The array type carries the length on to the writer, so it need not be counted at run
// time.
template <std::size_t N> void Key(JsonWriter &w, const char (&key)[N]) { w.Key(key); }

// The program's own texts are UTF-8 already; a beam's name from a file may
// not be. Its names ("results", "t_flange") need no escape at all.
void String(JsonWriter &w, std::string_view text) { w.String(text); }
// Only for text known to hold no quote, backslash or control character, such as code names and
// formatted numbers ("20.18"). A sentence goes through String, and text that came from a file
// through OutsideText, which also repairs its encoding.
void Name(JsonWriter &w, std::string_view name) { w.Name(name); }
void OutsideText(JsonWriter &w, std::string_view text) { w.String(ValidUtf8(text)); }

// Writes the two keys that begin both a result's record and an error's, so the caller must have
// opened the object already. An id that is present but empty is written as an empty string; null
// is kept for a row without one.
void Source(JsonWriter &w, const SectionSource &source) {
    Key(w, "line");
    w.Integer(static_cast<std::int64_t>(source.line));
    Key(w, "id");
    if (source.hasId)
        OutsideText(w, source.id);
    else
        w.Null();
}

// Declared ahead because Arrangement calls it on both of its paths: straight into the record, and
// into a slot of the scratch.
void ArrangementObject(JsonWriter &w, const BarArrangement &bars);

// A bar arrangement's object depends on the arrangement alone, and the
// beams of a building repeat a few dozen: each is written once and kept in
// the writer's scratch, by all it holds.
void Arrangement(JsonWriter &w, const BarArrangement &bars) {
    // The scratch is changed here without a lock, so writers running in parallel need one each.
    // Without a scratch the object is written afresh, with the same content.
    JsonScratch *scratch = w.Scratch();
    if (!scratch) {
        ArrangementObject(w, bars);
        return;
    }
    // Packs two ints into one word, the first in the upper half: pair(6, 22) is 6 * 4294967296 +
    // 22 = 25769803798. Each passes through uint32_t first; widened directly, a negative second
    // value would fill the upper half with sign bits and wipe out the first.
    const auto pair = [](int a, int b) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 |
               static_cast<std::uint32_t>(b);
    };
    // The key must cover every field that ArrangementObject writes, here four ints and two
    // doubles. A field added to the object but not to the key would let one arrangement be written
    // with the kept text of another.
    std::uint64_t key[4] = {pair(bars.count, bars.diameter),
                            pair(bars.firstLayer, bars.secondLayer), 0, 0};
    // The doubles are compared as raw bits, so two areas that differ only in their last digit get
    // separate texts. At worst, equal values with different bits (0.0 and -0.0) cost one more
    // rewrite.
    std::memcpy(&key[2], &bars.area, sizeof bars.area);
    std::memcpy(&key[3], &bars.centroid, sizeof bars.centroid);
    // The slot is a plain remainder with no search: 6 bars of 22 mm in one layer give 6 * 131 + 22
    // * 7 + 0 = 940, and 940 % 256 = 172. Different arrangements may share a slot; the key tells
    // them apart and the later one replaces the earlier. The cast to unsigned comes before the
    // remainder, so the index stays within 0 to 255 even for a negative sum.
    JsonScratch::KeptText &slot =
        scratch
            ->kept[static_cast<unsigned>(bars.count * 131 + bars.diameter * 7 + bars.secondLayer) %
                   256];
    // An empty text marks a slot not filled yet, whatever its key holds. A written object has at
    // least its braces, so a filled slot cannot look empty.
    if (slot.json.empty() || std::memcmp(slot.key, key, sizeof key) != 0) {
        std::memcpy(slot.key, key, sizeof key);
        slot.json.clear();
        // A second writer builds the object in the slot's own string, apart from the record in
        // progress. ArrangementObject does not call Arrangement, so the slot cannot be replaced
        // while it is being filled.
        JsonWriter own(slot.json, scratch);
        ArrangementObject(own, bars);
    }
    // The kept text is one whole JSON object, so it can stand wherever a value is due: after a
    // key, or as an item of a list.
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
    // One number for each layer, nearest the face first: six bars in one layer give [6], and the
    // same six laid out as 4+2 give [4,2]. A reader learns the number of layers from the length of
    // the array.
    w.StartArray();
    w.Integer(bars.firstLayer);
    if (bars.secondLayer > 0)
        w.Integer(bars.secondLayer);
    w.EndArray();
    Key(w, "centroid");
    Number(w, bars.centroid);
    w.EndObject();
}

// A number known only in some cases: null in the others.
template <std::size_t N>
void Checked(JsonWriter &w, const char (&key)[N], bool known, double value) {
    // The key is written in both cases, so a record keeps the same set of keys whether or not the
    // value is known.
    Key(w, key);
    if (known)
        Number(w, value);
    else
        w.Null();
}

// A check's quantities as JSON: each a key and its value, a group an
// object, a list an array; units are the program's and not written. A name
// given as a literal (the program's own checks report through templates)
// is written as the record's own keys are, its length known.
class JsonQuantities final : public QuantitySink {
  public:
    // Holds the writer by reference and opens nothing itself. The writer must outlive the sink,
    // and the caller must have an object open before the first named quantity arrives.
    explicit JsonQuantities(JsonWriter &w) : w_(w) {}
    // The overrides serve a check that reports through the QuantitySink interface, where the name
    // arrives as a string_view and may be empty inside a list. The unit is left unnamed because
    // JSON leaves it out.
    void Number(std::string_view name, double value, Unit) override {
        At(name);
        w_.Number(value);
    }
    void Integer(std::string_view name, std::int64_t value, Unit) override {
        At(name);
        w_.Integer(value);
    }
    void Flag(std::string_view name, bool value) override {
        At(name);
        w_.Bool(value);
    }
    void Code(std::string_view name, std::string_view code) override {
        At(name);
        w_.Name(code);
    }
    void Missing(std::string_view name) override {
        At(name);
        w_.Null();
    }
    void Bars(std::string_view name, const BarArrangement &bars) override {
        At(name);
        Arrangement(w_, bars);
    }
    void BeginGroup(std::string_view name) override {
        At(name);
        w_.StartObject();
    }
    // Closes whatever the writer opened last, with no name to compare. A check must therefore end
    // its groups and lists in the reverse of the order in which it began them.
    void EndGroup() override { w_.EndObject(); }
    void BeginList(std::string_view name) override {
        At(name);
        w_.StartArray();
    }
    void EndList() override { w_.EndArray(); }

    // Picked when the caller knows the sink's exact type and names the quantity by a literal.
    // These templates write a key without testing the name, unlike the overrides, so a list's
    // unnamed item has to come in as a string_view. Each must write the same value as the override
    // of the same name, or the record would depend on the route taken.
    template <std::size_t N> void Number(const char (&name)[N], double value, Unit) {
        w_.Key(name);
        w_.Number(value);
    }
    template <std::size_t N> void Integer(const char (&name)[N], std::int64_t value, Unit) {
        w_.Key(name);
        w_.Integer(value);
    }
    template <std::size_t N> void Flag(const char (&name)[N], bool value) {
        w_.Key(name);
        w_.Bool(value);
    }
    template <std::size_t N> void Code(const char (&name)[N], std::string_view code) {
        w_.Key(name);
        w_.Name(code);
    }
    template <std::size_t N> void Missing(const char (&name)[N]) {
        w_.Key(name);
        w_.Null();
    }
    template <std::size_t N> void Bars(const char (&name)[N], const BarArrangement &bars) {
        w_.Key(name);
        Arrangement(w_, bars);
    }
    template <std::size_t N> void BeginGroup(const char (&name)[N]) {
        w_.Key(name);
        w_.StartObject();
    }
    template <std::size_t N> void BeginList(const char (&name)[N]) {
        w_.Key(name);
        w_.StartArray();
    }

  private:
    // A quantity in a list has no name, and no key.
    void At(std::string_view name) {
        // An empty name means an item of a list. JSON allows no key inside an array, so only the
        // value follows.
        if (!name.empty())
            w_.Key(name);
    }
    JsonWriter &w_;
};

// A check's report through the JSON sink. The program's own checks report
// through their templates, each call then inline (a record has a hundred);
// what they write is what their Report writes (JsonQuantities, in the
// tests).
void ReportInto(JsonQuantities &sink, const CheckBlock &block, const CheckSubject &subject,
                const CheckOutcome *outcome) {
    // The blocks are compared by address, so another check that happens to have the same name
    // still takes the general route. The test of the subject's pointer guards the dereference in
    // the next line; when the pointer is null, the block's own Report deals with the subject.
    if (&block == &BendingCheck() && subject.detail)
        ReportBending(*subject.detail, sink);
    else if (&block == &ShearCheck() && subject.shear)
        ReportShear(*subject.shear, sink);
    else
        block.Report(subject, outcome, sink);
}

// Each check of the section's set: a nested one's report under its name
// (null where it does not apply), the others' among the record's own keys.
void CheckReports(JsonWriter &w, const SectionResult &result) {
    // The index i names the same check in Blocks() and in SubjectOf, so both must go by the order
    // of this set.
    const CheckSet &checks = result.Checks();
    JsonQuantities sink(w);
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        const CheckSubject subject = SubjectOf(result, i);
        const CheckOutcome *outcome = OutcomeOf(result, block);
        // A check that is not nested writes its keys straight into the open record. They must
        // differ from the record's own, such as "Ast" or "passes", or the object would hold a key
        // twice. Its verdict is not asked, so its Report also runs where the check does not apply.
        if (!block.Nested()) {
            ReportInto(sink, block, subject, outcome);
            continue;
        }
        // The verdict comes before the group is opened: a check that does not apply becomes a
        // single null under its name instead of an empty object, and its Report is not run on a
        // subject it has nothing to say about.
        if (!block.Verdict(subject, outcome).applies) {
            sink.Missing(block.Name());
            continue;
        }
        sink.BeginGroup(block.Name());
        ReportInto(sink, block, subject, outcome);
        sink.EndGroup();
    }
}

// A shear design on its own (a beam end's stirrups).
void ShearDesignObject(JsonWriter &w, const ShearDesign &s) {
    // ReportShear writes keys and values but no braces, since in a section's record they may go
    // among other keys. Here the design stands alone as a value, so the object is opened and
    // closed around it.
    JsonQuantities sink(w);
    w.StartObject();
    ReportShear(s, sink);
    w.EndObject();
}

// One item of the "passes" array. The moment's name, the face and the combination are handed in by
// the caller because they depend on which pass of the detail this is; the rest comes from the
// record.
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
    // Whether the compression steel yields is a question only for a doubly reinforced section. For
    // any other the flag in the record is not read, and null is written rather than a name that
    // would mean nothing.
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
    // Values that were not read are not shown as numbers: the whole object becomes null, so a
    // reader cannot take a default for an entered value.
    if (!result.inputsRead) {
        w.Null();
        return;
    }
    w.StartObject();
    // The field table gives both the key and, as a pointer to member, the place of the value. A
    // field added to the table appears in the record without a change here, and reordering the
    // table reorders the keys.
    for (const FieldDescription &field : kFields) {
        Key(w, field.name);
        Number(w, result.inputs.*field.value);
    }
    w.EndObject();
}

// The warnings' sentences as JSON strings, escaped once.
const std::string &QuotedSentence(WarningCode code) {
    // Built on the first call and kept for the life of the process; C++ guarantees that threads
    // arriving together wait for one initialization. The sentences are English because the JSON
    // record has no language setting.
    static const auto sentences = [] {
        std::array<std::string, static_cast<std::size_t>(kWarningCount)> quoted;
        // Each index is taken as a warning code, which needs the codes to run from 0 to
        // kWarningCount - 1 without gaps.
        for (std::size_t i = 0; i < quoted.size(); ++i)
            quoted[i] =
                JsonWriter::Quote(WarningSentence(static_cast<WarningCode>(i), Language::English));
        return quoted;
    }();
    // The index is not checked, so the code must be below kWarningCount. WarningList keeps to this
    // by looping over that range.
    return sentences[static_cast<std::size_t>(code)];
}

// Writes the "warnings" key with its array, which is empty rather than null when there are none.
// Section and beam records share it, so both have the same shape of warning.
void WarningList(JsonWriter &w, const Warnings &warnings) {
    Key(w, "warnings");
    w.StartArray();
    // Walks the codes in the order of the enumeration, so the list comes out in that order however
    // the warnings were raised, and each code appears at most once.
    for (int i = 0; i < kWarningCount; ++i) {
        const auto code = static_cast<WarningCode>(i);
        if (!warnings.Has(code))
            continue;
        w.StartObject();
        Key(w, "code");
        Name(w, WarningCodeName(code));
        Key(w, "text");
        // The sentence already has its escapes. Sent through String it would be escaped a second
        // time.
        w.QuotedString(QuotedSentence(code));
        w.EndObject();
    }
    w.EndArray();
}

// Columns are counted in characters, not bytes: Turkish words and the
// Turkish minus sign take more than one byte each.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    // In UTF-8 each byte of the form 10xxxxxx continues a character, so only the other bytes are
    // counted. "Ø22" is four bytes (C3 98 32 32) and three columns; the minus sign U+2212 is three
    // bytes and one column. A combining mark counts as a column of its own.
    for (unsigned char c : text)
        columns += (c & 0xC0) != 0x80;
    return columns;
}

std::string RightAligned(std::string text, std::size_t width) {
    // The width is compared before it is subtracted: both are unsigned, so a longer text would
    // otherwise ask for a huge number of spaces. Such a text is kept whole and pushes the rest of
    // its row to the right. "3380.00" in 10 columns gets 3 spaces in front.
    const std::size_t columns = Columns(text);
    if (columns < width)
        text.insert(0, width - columns, ' ');
    return text;
}

std::string LeftAligned(std::string text, std::size_t width) {
    // A text that fills its width gets no space after it, so a column has to be wider than its
    // longest entry to stay apart from the next one.
    const std::size_t columns = Columns(text);
    if (columns < width)
        text.append(width - columns, ' ');
    return text;
}

// Appends `text` in lines of at most 80 columns: the first after
// `firstIndent`, the rest after `indent`.
void Wrapped(std::string &out, std::string_view text, std::string_view firstIndent,
             std::string_view indent) {
    std::string line(firstIndent);
    // Tells whether the line holds a word yet; the indent does not count as one. A word too long
    // for any line is thus placed alone and runs past column 80, instead of leaving an empty line
    // before it.
    bool empty = true;
    while (!text.empty()) {
        // Splits at single spaces, so two in a row give an empty word and both spaces return when
        // the words are joined again. PassRow depends on this: its padded columns pass through
        // here and keep their widths. One space at the very end of the text is dropped.
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Counts the line, the joining space and the word. A line of 70 columns takes a word of 9
        // (70 + 1 + 9 = 80), while a word of 10 starts the next line.
        if (!empty && Columns(line) + 1 + Columns(word) > 80) {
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
    // The last line is written without a test, so an empty text still gives one line holding just
    // the first indent. A caller with nothing to say must not call at all, as ReportLines takes
    // care of.
    out += line;
    out += '\n';
}

// The detail text in one language: its words, and its numbers with the
// language's decimal mark (English as the program holds them, "3380.00";
// Turkish as Turkish typesetting writes them, "3.380,00").
struct DetailText {
    // Must stay ahead of w, whose initializer reads it: members are initialized in the order they
    // are declared. DetailText t{language} sets this one, and the words follow from it.
    Language language;
    const DetailWords &w = DetailWordsIn(language);

    std::string Number(double value, int decimals) const {
        return w.typeset ? StyledFixed(value, decimals, NumberStyle{','}) : Fixed(value, decimals);
    }
    // For lengths and other quantities shown with the digits the program holds, where Number would
    // round to a fixed count of decimals.
    std::string Value(double value) const {
        return w.typeset ? StyledValue(value, NumberStyle{','}) : ValueText(value);
    }
    // Takes a ratio, not a percentage: 0.0125 is printed as "1.25%" in the plain style. The
    // typeset style leaves the sign and its place to StyledPercent.
    std::string Percent(double ratio) const {
        return w.typeset ? StyledPercent(ratio * 100, 2, NumberStyle{','})
                         : Fixed(ratio * 100, 2) + "%";
    }
    // The window's result ("20.18").
    std::string Result(double value) const {
        return w.typeset ? Styled(ResultText(value), {','}) : ResultText(value);
    }
    std::string Face(FaceSide side) const { return std::string(FaceText(side, language)); }
    // The kesit:: is needed, because inside the struct the method's own name hides the type.
    std::string Location(kesit::Location location) const {
        return std::string(LocationText(location, language));
    }
    // Without kesit:: the name would be looked up in the struct first and find this method instead
    // of the free function that takes the language.
    std::string Words(Phrase phrase) const { return std::string(kesit::Words(phrase, language)); }
};

// Strengths to two decimals (a strength given in MPa is no round number
// of kg/cm2), lengths as held, moments to two decimals; a strength from a
// class names it.
void InputLines(std::string &out, const InputValues &in, const MaterialClasses &classes,
                const DetailText &t) {
    // Gives the class in brackets after a strength, or nothing when the class has no name, so an
    // entered strength stands alone.
    const auto ofClass = [](std::string_view name) {
        return name.empty() ? std::string() : " (" + std::string(name) + ")";
    };
    out += "  Fcd " + t.Number(in.Fcd, 2) + ofClass(ClassName(classes.concrete)) + ", Fyd " +
           t.Number(in.Fyd, 2) + ofClass(ClassName(classes.steel)) + " kg/cm2; " +
           std::string(t.w.cover) + " " + t.Value(in.Cover) + ", Bw " + t.Value(in.Bw) + ", D " +
           t.Value(in.D) + ", Bt " + t.Value(in.Bt) + ", Dt " + t.Value(in.Dt) + " cm\n";
    out += "  Mg " + t.Number(in.Mg, 2) + ", Mq " + t.Number(in.Mq, 2) + ", Me " +
           t.Number(in.Me, 2) + ", Mw " + t.Number(in.Mw, 2) + " t\u00B7cm\n";
}

std::string Heading(const SectionSource &source, const DetailText &t) {
    // The id comes from the input file and may hold bytes that are not UTF-8, so it is repaired
    // before it joins the program's own text.
    std::string heading = std::string(t.w.line) + " " + std::to_string(source.line);
    if (source.hasId)
        heading += " (" + ValidUtf8(source.id) + ")";
    return heading;
}

// A pass and the combination it designs; an extra pass of the envelope
// names the face it designs ("env. top"). In Turkish the section case and
// the reinforcement, longer words, end the row.
void PassRow(std::string &out, const PassRecord &pass, const std::string &moment, int combination,
             const DetailText &t) {
    const std::string section(SectionCaseText(pass.section, t.language));
    const std::string reinforcement(ReinforcementText(pass, t.language));
    std::string row = "  " + LeftAligned(moment, t.w.passColumn) +
                      LeftAligned(std::string(CombinationName(combination)), 4) +
                      RightAligned(t.Number(pass.Md, 2), t.w.momentColumn) + "  ";
    // The iterations and the two steel areas are built apart from the row because their place
    // varies: before the two case names when these come last, after them otherwise. In the first
    // form the row may wrap, with 16 spaces before what runs over.
    const std::string steel = RightAligned(std::to_string(pass.iterations), t.w.iterationsColumn) +
                              RightAligned(t.Number(pass.Ast, 2), t.w.steelColumn) +
                              RightAligned(t.Number(pass.Asb, 2), t.w.steelColumn);
    if (t.w.casesLast)
        Wrapped(out, row + steel + "  " + section + ", " + reinforcement, "", std::string(16, ' '));
    else
        out += row + LeftAligned(section, 10) + LeftAligned(reinforcement, 19) + steel + "\n";
}

void PassHeader(std::string &out, const DetailText &t) {
    // Widths and order must match PassRow in both forms, or the titles would stand over the wrong
    // columns. The entries of the word table run in the order of the form that puts the cases in
    // the middle, so h[5] and h[6] are written before h[3] and h[4] when the cases come last.
    const auto &h = t.w.passHeader;
    const std::string head = "  " + LeftAligned(std::string(h[0]), t.w.passColumn) +
                             LeftAligned(std::string(h[1]), 4) +
                             RightAligned(std::string(h[2]), t.w.momentColumn) + "  ";
    const std::string steel = RightAligned(std::string(h[5]), t.w.iterationsColumn) +
                              RightAligned(std::string(h[6]), t.w.steelColumn) +
                              RightAligned("Asb", t.w.steelColumn);
    if (t.w.casesLast)
        out += head + steel + "  " + std::string(h[3]) + ", " + std::string(h[4]) + "\n";
    else
        out += head + LeftAligned(std::string(h[3]), 10) + LeftAligned(std::string(h[4]), 19) +
               steel + "\n";
}

void FaceRow(std::string &out, FaceSide side, const Face &face, const Detail &d,
             const DetailText &t) {
    // The minimum steel is printed only for a face in tension, and only when the detail has that
    // minimum; a dash fills the cell otherwise, so the later columns stay in place.
    std::string row =
        "  " + LeftAligned(t.Face(side), 7) + RightAligned(t.Number(face.required, 2), 10) +
        RightAligned(face.inTension && d.hasAsMin ? t.Number(d.AsMin, 2) : "-", 9) +
        RightAligned(t.Number(face.provide, 2), 9) + RightAligned(t.Percent(face.rho), 8) + "  ";
    // The sum of the widths used above, 2 + 7 + 10 + 9 + 9 + 8 + 2 = 47, so that each alternative
    // starts under the chosen bars. A width changed in the row must be changed here too, and in
    // the header that BendingLines writes.
    const std::size_t barsColumn = 2 + 7 + 10 + 9 + 9 + 8 + 2;
    row +=
        face.hasBars ? BarsWithArea(face.bars, t.w.typeset ? ',' : '.') : t.Words(Phrase::NoBars);
    out += row + "\n";
    // One alternative a line: bars in two layers make them too wide for two.
    for (int i = 0; i < face.alternativeCount; ++i)
        out +=
            std::string(barsColumn, ' ') + std::string(t.w.orAlternative) +
            BarsWithArea(face.alternatives[static_cast<std::size_t>(i)], t.w.typeset ? ',' : '.') +
            "\n";
}

// A pass's check: the verdict, the moment against what the bars resist,
// the depths, the neutral axis against its ductility limit, and the ratios.
void CheckLines(std::string &out, const PassCheck &c, const Detail &d, const DetailText &t) {
    std::string head = "  " + std::string(t.w.checkOfThe) + t.Face(c.tensionFace) +
                       std::string(t.w.inTensionUnder) +
                       std::string(CombinationName(c.combination)) + ": ";
    // Without bars there are no depths or ratios to show. Leaving here also keeps the divisions by
    // c.d below away from a pass that has no depth.
    if (!c.hasBars) {
        out += head + t.Words(Phrase::Fails) + std::string(t.w.noBarsToCheck) + "\n";
        return;
    }
    std::string why;
    // Goes through the limits up to Limit::Count, the end mark of the enumeration, and gathers
    // those that do not hold, in the enumeration's order. The list is printed only when the check
    // as a whole fails.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Limit::Count); ++i)
        if (!Holds(c, static_cast<Limit>(i)))
            why += (why.empty() ? "" : ", ") +
                   std::string(LimitText(static_cast<Limit>(i), t.language));
    const std::string verdict = t.Words(c.ok ? Phrase::Holds : Phrase::Fails);
    Wrapped(out, head + verdict + (c.ok ? "" : " (" + why + ")"), "", "      ");
    out += "    M " + t.Number(c.M, 2) + ", Mr " + t.Number(c.Mr, 2) + " t\u00B7cm, M/Mr " +
           t.Number(c.utilisation, 2) + "; d " + t.Number(c.d, 2) +
           (c.hasDPrime ? ", d' " + t.Number(c.dPrime, 2) : std::string()) + ", c " +
           t.Number(c.c, 2) + " cm\n";
    // The sign comes from ductilityOk, not from the rounded figures. With c 25.01, cLimit 25 and d
    // 50 the ratios 0.5002 and 0.5 both print as 0.500, and a failed check reads "0.500 > 0.500".
    out += "    c/d " + t.Number(c.c / c.d, 3) + (c.ductilityOk ? " <= " : " > ") +
           t.Number(c.cLimit / c.d, 3) + "; rho " + t.Percent(c.rho) + " (" +
           (d.hasRhoMin ? "min " + t.Percent(d.rhoMin) + ", " : std::string()) + "max " +
           std::string(t.w.steelRatioLimit) + "), rho' " + t.Percent(c.rhoPrime) + "\n";
}

// The shear design: the combinations, the concrete's share and the
// section's limit, what the stirrups must give, and the two zones.
void ShearLines(std::string &out, const ShearDesign &s, const DetailText &t) {
    // Serves a section's own design and, through CapacityShearLines, the design at a beam's end.
    // It reads nothing but the design and the words, so it does not matter which of them it was
    // made for.
    const DetailWords &w = t.w;
    Wrapped(out,
            std::string(w.shear) + ": Vu1..Vu5 " + t.Number(s.Vu[0], 2) + "  " +
                t.Number(s.Vu[1], 2) + "  " + t.Number(s.Vu[2], 2) + "  " + t.Number(s.Vu[3], 2) +
                "  " + t.Number(s.Vu[4], 2) + " t; Vd " + t.Number(s.Vd, 2) + " t" +
                (s.input.hasCapacity ? " (Vcap " + t.Number(s.input.Vcap, 2) + ")" : std::string()),
            "  ", "      ");
    out += "    d " + t.Number(s.d, 2) + " cm, fctd " + t.Number(s.fctd, 2) + ", fywd " +
           t.Number(s.fywd, 2) + " kg/cm2; Vcr " + t.Number(s.Vcr, 2) + ", Vc " +
           t.Number(s.Vc, 2) + " t\n";
    // The limit that governs Vmax, and the other beside it.
    Wrapped(out,
            "Vmax " + t.Number(s.Vmax, 2) + " t (" + std::string(ShearLimitName(s.tbdyGoverns)) +
                std::string(w.governs) + "; TS500 0.22 fcd bw d " + t.Number(s.VmaxTS500, 2) +
                (s.seismic ? ", TBDY 0.85 sqrt(fck) bw d " + t.Number(s.VmaxTBDY, 2)
                           : std::string(w.notSeismic)) +
                ")" +
                (s.hasEarthquakeShear ? "; " + std::string(w.earthquakeShear) + " " +
                                            t.Number(s.earthquakeShear, 2) + " t"
                                      : std::string()),
            "    ", "      ");
    // Built once, because both branches below name the stirrup. A section without designed
    // stirrups still shows the bar, its legs and its area, followed by the words for none designed
    // in place of the spacings.
    const std::string stirrup =
        "\u00D8" + std::to_string(s.stirrup) + ", " + std::to_string(s.legs) + std::string(w.legs) +
        t.Number(s.legSpacing, 0) + std::string(w.apart) +
        (s.stirrupChosen ? std::string(w.chosen) : "") + ", Asw " + t.Number(s.Asw, 3) + " cm2";
    if (!s.designed) {
        Wrapped(out, std::string(w.stirrups) + stirrup + std::string(w.noneDesigned), "    ",
                "      ");
    } else {
        // An area per centimetre of beam is small, hence four decimals: two legs of 8 mm, 1.005
        // cm2, every 20 cm come to 0.0503 cm2/cm, which two decimals would cut to 0.05.
        Wrapped(out,
                std::string(w.aswRequired) + t.Number(s.AswSRequired, 4) + std::string(w.minimum) +
                    t.Number(s.AswSMin, 4) + std::string(w.inTheZones) +
                    t.Number(s.AswSRequiredConfinement, 4) + " cm2/cm" +
                    (s.concreteIgnoredInZones ? std::string(w.concreteNotCounted) : ""),
                "    ", "      ");
        Wrapped(out,
                std::string(w.stirrups) + stirrup + std::string(w.sRequired) +
                    t.Number(s.sRequired, 2) + std::string(w.inTheZones) +
                    t.Number(s.sRequiredConfinement, 2) + " cm",
                "    ", "      ");
        Wrapped(out,
                std::string(w.betweenZones) + StirrupSpacingText(s.stirrup, s.sMiddle) + " (" +
                    std::string(SpacingLimitText(s.middleGoverns, t.language)) +
                    std::string(w.governs) + ")" + std::string(w.zonesOver) +
                    t.Value(s.confinementLength) + std::string(w.fromColumnFace) +
                    StirrupSpacingText(s.stirrup, s.sConfinement) + " (" +
                    std::string(SpacingLimitText(s.confinementGoverns, t.language)) +
                    std::string(w.governs) + ")" + std::string(w.firstStirrup),
                "    ", "      ");
    }
    // Lists each warning of the design, whatever the verdict, so a design that holds can still
    // have codes in brackets. This differs from CheckLines, which gives reasons only for a
    // failure.
    std::string why;
    for (WarningCode code : s.warnings.List())
        why += (why.empty() ? "" : ", ") + std::string(WarningCodeName(code));
    out += "  " + std::string(w.shearCheck) + ": " + t.Words(s.ok ? Phrase::Holds : Phrase::Fails) +
           (why.empty() ? std::string() : " (" + why + ")") + "\n";
}

// The bending check for a person: the bars' layout, the faces' steel and
// bars, the support's share and each pass's check; or why there are none.
void BendingLines(std::string &out, const SectionResult &result, const DetailText &t) {
    const DetailWords &w = t.w;
    const Detail &d = result.detail;
    out += "  " + std::string(w.barsAsBuilt) + ": " + std::string(w.clearCover) + " " +
           std::to_string(d.layout.clearCover) + " mm, " + std::string(w.stirrup) + " \u00D8" +
           std::to_string(d.layout.stirrup) + ", " + std::string(w.aggregate) + " " +
           std::to_string(d.layout.aggregate) + " mm; DTS " + std::string(SeismicClassName(d.dts)) +
           "\n";
    if (d.hasFaces) {
        const auto &h = w.faceHeader;
        out += "  " + LeftAligned(std::string(h[0]), 7) + RightAligned(std::string(h[1]), 10) +
               RightAligned(std::string(h[2]), 9) + RightAligned(std::string(h[3]), 9) +
               RightAligned(std::string(h[4]), 8) + "  " + std::string(h[5]) + "\n";
        FaceRow(out, FaceSide::Bottom, d.bottom, d, t);
        FaceRow(out, FaceSide::Top, d.top, d, t);
        // The ratio of bottom to top steel is shown only where the detail has one. It is formatted
        // first and then given its suffix, since WithTurkishSuffix works on the number as text.
        if (d.hasSupportRatio) {
            const std::string ratio = t.Number(d.bottomOverTop, 2);
            out += "  " + std::string(w.supportRatio) +
                   (t.w.suffixed ? WithTurkishSuffix(ratio) : ratio) + std::string(w.ofTheTops) +
                   std::string(w.atLeast) + t.Number(d.supportLimit, 2) + "\n";
        }
        for (int i = 0; i < d.checkCount; ++i)
            CheckLines(out, d.checks[static_cast<std::size_t>(i)], d, t);
    } else if (d.Md < 0) {
        // With no faces laid out the text says why, and the sign of Md picks the sentence. An Md
        // of exactly 0 takes the other one.
        out += "  " + std::string(w.noFacesNegativeMd) + "\n";
    } else {
        out += "  " + std::string(w.noFacesOther) + "\n";
    }
}

// A check's quantities for a person, one after another: "name value unit",
// a group's and a list's named after them ("faces.bottom.required",
// "Vu[2]").
class TextQuantities final : public QuantitySink {
  public:
    // The counterpart of JsonQuantities for a reader: the same Report calls arrive, but nesting
    // becomes part of each name, and the whole is gathered in one string that the caller wraps
    // afterwards.
    explicit TextQuantities(const DetailText &t) : t_(t) {}
    // As the program holds it: a check's quantity may be a small ratio whose
    // digits two decimals would lose.
    void Number(std::string_view name, double value, Unit unit) override {
        Item(name, t_.Value(value), unit);
    }
    void Integer(std::string_view name, std::int64_t value, Unit unit) override {
        Item(name, std::to_string(value), unit);
    }
    void Flag(std::string_view name, bool value) override {
        Item(name, t_.Words(value ? Phrase::Yes : Phrase::No), Unit::None);
    }
    void Code(std::string_view name, std::string_view code) override {
        Item(name, std::string(code), Unit::None);
    }
    void Missing(std::string_view name) override { Item(name, "-", Unit::None); }
    void Bars(std::string_view name, const BarArrangement &bars) override {
        Item(name, BarsWithArea(bars, t_.w.typeset ? ',' : '.'), Unit::Cm2);
    }
    void BeginGroup(std::string_view name) override { Open(name); }
    // Drops the innermost level, whether it was opened as a group or a list. It must match an
    // earlier Begin call, because pop_back on an empty vector is undefined.
    void EndGroup() override { path_.pop_back(); }
    void BeginList(std::string_view name) override { Open(name); }
    void EndList() override { path_.pop_back(); }

    const std::string &Text() const { return text_; }

  private:
    struct Level {
        std::string path;
        int items = 0; // within it, for a list's items without names
    };
    // Names a quantity from the level it stands in. For an unnamed item it also advances that
    // level's count, so it must be called exactly once for each item. Inside the list "Vu" the
    // first two items become "Vu[1]" and "Vu[2]", counting from 1; a group opened as the first
    // item of a list "a" gives its members names such as "a[1].b".
    std::string Path(std::string_view name) {
        if (path_.empty())
            return std::string(name);
        Level &level = path_.back();
        if (name.empty())
            return level.path + "[" + std::to_string(++level.items) + "]";
        return level.path + "." + std::string(name);
    }
    // The new level's path is worked out while its parent is still the last one, and only then
    // pushed. The count for the new level starts at 0.
    void Open(std::string_view name) { path_.push_back({Path(name)}); }
    void Item(std::string_view name, const std::string &value, Unit unit) {
        // A quantity without a unit gets no symbol and no trailing space, which keeps the ", "
        // between items clean.
        const std::string_view symbol = UnitText(unit);
        text_ += (text_.empty() ? "" : ", ") + Path(name) + " " + value +
                 (symbol.empty() ? "" : " " + std::string(symbol));
    }
    const DetailText &t_;
    std::vector<Level> path_;
    std::string text_;
};

// A check without a layout of its own, for a person: its name and verdict
// (with what fails), then its report.
void ReportLines(std::string &out, const CheckBlock &block, const CheckSubject &subject,
                 const CheckOutcome *outcome, const DetailText &t) {
    // A check that does not apply leaves no line at all, where the JSON record gives it a null.
    const CheckVerdict verdict = block.Verdict(subject, outcome);
    if (!verdict.applies)
        return;
    std::string failed;
    block.Failures(subject, outcome, failed);
    out += "  " + std::string(block.Name()) + ": " + t.Words(VerdictPhrase(verdict)) +
           (failed.empty() ? std::string() : " (" + failed + ")") + "\n";
    TextQuantities quantities(t);
    block.Report(subject, outcome, quantities);
    // A check may report no quantities. Wrapped would then still write a line of bare indent, so
    // it is skipped.
    if (!quantities.Text().empty())
        Wrapped(out, quantities.Text(), "    ", "      ");
}

// Each check of the section's set in its turn: the program's own in their
// layouts, any other from its report.
void CheckLinesOfEach(std::string &out, const SectionResult &result, const DetailText &t) {
    const CheckSet &checks = result.Checks();
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        // The program's own checks are known by address and go to their own layouts; BendingLines
        // handles a detail without faces itself. The caller must have made sure that the result
        // holds a detail, as WriteDetailText does.
        if (&block == &BendingCheck()) {
            BendingLines(out, result, t);
        } else if (&block == &ShearCheck()) {
            if (result.hasShear)
                ShearLines(out, result.shear, t);
        } else {
            ReportLines(out, block, SubjectOf(result, i), OutcomeOf(result, block), t);
        }
    }
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    // Enough for text that is valid already. Each replaced byte becomes three, so a damaged text
    // may grow beyond this and the string then reallocates.
    out.reserve(text.size());
    char32_t codePoint;
    for (std::size_t i = 0; i < text.size();) {
        // A length above 0 is the size of a well-formed character at i, copied byte for byte; the
        // decoded value itself is not used. A length of 0 means that none starts there.
        const std::size_t length = DecodeUtf8(text, i, codePoint);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // The bytes of U+FFFD, the replacement character. Moving on by a single byte lets
            // reading resume at the next good character and makes sure that the loop ends: the
            // bytes 4B FF 31 become "K", the mark and "1".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void WritePlain(std::string &out, const SectionResult &result) {
    // Without results the message takes the place of the pair of numbers. No line end is written
    // in either case, so that is left to the caller.
    if (result.status != SectionStatus::Results) {
        out += Message(result);
        return;
    }
    out += ResultText(result.Ast);
    out += ';';
    out += ResultText(result.Asb);
}

// The keys up to "location" and the "warnings" at the end are written for every status. Those
// between them are left out altogether, not set to null, unless the section has results and a
// detail, so a reader should look at "status" first.
void WriteJson(std::string &out, const SectionResult &result, const SectionSource &source,
               JsonScratch *scratch) {
    JsonWriter w(out, scratch);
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
        // The areas are given twice: as numbers with the digits the program holds, and as the text
        // shown to a person, so that a reader who needs the displayed figure does not have to
        // round it again.
        Key(w, "Ast_text");
        Name(w, ResultText(result.Ast));
        Key(w, "Asb_text");
        Name(w, ResultText(result.Asb));
        Key(w, "K1");
        Number(w, d.K1);
        Key(w, "K1_source");
        Name(w, K1SourceName(result.K1OfClass()));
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
        // The positive pass comes first, the reversal only if it ran, then the envelope's extra
        // passes. The length of the array varies, so a reader should go by each item's "moment"
        // and not by its position. An envelope pass carries its own face, while the other two get
        // theirs from the location.
        Pass(w, d.positive, "positive", positiveFace, d.positiveCombination);
        if (d.reversalRan)
            Pass(w, d.reversal, "reversal", TensionFace(PassMoment::Reversal, d.location),
                 d.reversalCombination);
        for (int i = 0; i < d.envelopeCount; ++i) {
            const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
            Pass(w, e.record, "envelope", e.face, e.combination);
        }
        w.EndArray();
        CheckReports(w, result);
    }
    // Outside the test for results, so that a section which failed still passes on its warnings.
    WarningList(w, result.warnings);
    w.EndObject();
}

namespace {

// The short summary's words and numbers in one language.
struct SummaryText {
    // Must stay ahead of w, which is looked up from it during initialization.
    Language language;
    const SummaryWords &w = SummaryWordsIn(language);
    std::string Number(double value) const {
        return StyledFixed(value, 2, NumberStyle{w.decimalMark});
    }
    std::string Square(double value) const { return Number(value) + " cm\u00B2"; }
};

// The bending check in short: each face's steel and bars, the stretched
// face's first, then each pass's check.
void BendingSummary(std::string &out, const SectionResult &result, const SummaryText &t) {
    const SummaryWords &w = t.w;
    const Language language = t.language;
    const Detail &d = result.detail;
    // The face that the positive moment stretches follows from the location, so the order of the
    // two faces below changes with it: the stretched one is printed first and the other second.
    const FaceSide stretched = TensionFace(PassMoment::Positive, result.location);
    if (d.hasFaces) {
        for (FaceSide side :
             {stretched, stretched == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom}) {
            const Face &f = d.FaceOn(side);
            std::string face(FaceText(side, language));
            out += face + (f.inTension ? std::string(w.inTension) : "") + ": " +
                   std::string(w.required) + t.Square(f.required) + ", " + std::string(w.provide) +
                   t.Square(f.provide) + "; " +
                   (f.hasBars
                        ? BarsName(f.bars) + (f.bars.Layers() > 1 ? " " + LayersText(f.bars) : "") +
                              " = " + t.Square(f.bars.area)
                        : std::string(Words(Phrase::NoBars, language))) +
                   "\n";
        }
        for (int i = 0; i < d.checkCount; ++i) {
            const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
            // The limits are asked only of a check that has bars. One without bars prints its
            // verdict alone, with neither M/Mr nor reasons.
            std::string why;
            for (std::size_t l = 0; l < static_cast<std::size_t>(Limit::Count); ++l)
                if (c.hasBars && !Holds(c, static_cast<Limit>(l)))
                    why += (why.empty() ? "" : ", ") +
                           std::string(LimitText(static_cast<Limit>(l), language));
            out += std::string(w.check) + std::string(FaceText(c.tensionFace, language)) +
                   std::string(w.checkIn) +
                   std::string(Words(c.ok ? Phrase::Holds : Phrase::Fails, language)) +
                   (c.hasBars ? " (M/Mr " + t.Number(c.utilisation) + ")" : "") +
                   (why.empty() ? "" : " " + why) + "\n";
        }
    } else {
        out += std::string(Words(Phrase::NotChecked, language)) + "\n";
    }
}

// Each check of the section's set in short: the program's own in their
// layouts, any other by its name and verdict.
void SummaryOfEach(std::string &out, const SectionResult &result, const SummaryText &t) {
    // Walks the same set in the same order as CheckLinesOfEach, so that the short and the full
    // text agree on which checks come first.
    const CheckSet &checks = result.Checks();
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        if (&block == &BendingCheck()) {
            BendingSummary(out, result, t);
        } else if (&block == &ShearCheck()) {
            if (result.hasShear)
                out += std::string(t.w.shear) +
                       std::string(
                           Words(result.shear.ok ? Phrase::Holds : Phrase::Fails, t.language)) +
                       "; " + std::string(t.w.stirrups) + StirrupsText(result.shear, t.language) +
                       "\n";
        } else {
            const CheckVerdict verdict =
                block.Verdict(SubjectOf(result, i), OutcomeOf(result, block));
            if (verdict.applies)
                out += std::string(block.Name()) + ": " +
                       std::string(Words(VerdictPhrase(verdict), t.language)) + "\n";
        }
    }
}

} // namespace

void WriteDetailSummary(std::string &out, const SectionResult &result, Language language) {
    const SummaryText t{language};
    // Without results there is only the message and a sentence that explains the status. The
    // function returns before the detail is read, and no warnings are listed.
    if (result.status != SectionStatus::Results) {
        out += Message(result) + "\n" + std::string(StatusSentence(result, language)) + "\n";
        return;
    }
    const Detail &d = result.detail;
    out += std::string(LocationText(result.location, language)) + ": Md " + t.Number(d.Md) +
           " t\u00B7cm, d " + t.Number(d.Deff) + " cm\n";
    SummaryOfEach(out, result, t);
    // An empty text means that there is nothing to say about the materials, and then the line is
    // left out.
    const std::string refused = SeismicMaterialsText(result, language);
    if (!refused.empty())
        out += std::string(DetailWordsIn(language).seismicRefused) + refused + "\n";
    if (result.warnings.Empty()) {
        out += std::string(Words(Phrase::NoWarnings, language)) + "\n";
        return;
    }
    for (WarningCode code : result.warnings.List())
        out += "\u2022 " + std::string(WarningSentence(code, language)) + "\n";
}

// Needs a beam whose conflict is filled in, and is in English whatever language the rest is
// written in. The beam's name goes in as it came from the file, so the result has to be repaired
// before output; WriteBeamJson does so with OutsideText and WriteBeamDetailText with ValidUtf8.
std::string BeamErrorText(const BeamResult &beam) {
    const ClearSpanConflict &c = beam.conflict;
    return "error: line " + std::to_string(c.line) + " (" + beam.name + "): ln " + ValueText(c.ln) +
           " cm disagrees with ln " + ValueText(c.givenLn) + " cm on line " +
           std::to_string(c.givenLine) + " of the same beam";
}

namespace {

// A beam end's probable moments, capacity shear and the stirrups for it.
void BeamEndObject(JsonWriter &w, const BeamResult &beam, std::size_t e) {
    const BeamEndResult &end = beam.ends[e];
    w.StartObject();
    Key(w, "side");
    Name(w, BeamEndName(static_cast<BeamEnd>(e)));
    Key(w, "line");
    // An end without a row of its own is still written, with null as its line, so that "ends" has
    // its full length and a position in it means the same end in every record.
    if (end.present)
        w.Integer(static_cast<std::int64_t>(end.line));
    else
        w.Null();
    // The capacity is a property of the whole beam, so the moments and shears of both ends are
    // known together or not at all.
    const bool known = beam.hasCapacity;
    Checked(w, "Mr_top", known, end.moments.MrTop);
    Checked(w, "Mr_bottom", known, end.moments.MrBottom);
    Checked(w, "Mp_top", known, end.moments.MpTop);
    Checked(w, "Mp_bottom", known, end.moments.MpBottom);
    Checked(w, "Vdy", known, end.Vdy);
    Key(w, "Vdy_given");
    w.Bool(end.VdyGiven);
    // What the simple beam's shear came from where no Vdy was given: the
    // frame's face shear and the end's hogging moment.
    const bool statics = known && !end.VdyGiven;
    Checked(w, "V_frame", statics, end.frameShear);
    Checked(w, "H", statics, end.hogging);
    Checked(w, "Ve", known, end.Ve);
    Key(w, "Ve_given");
    w.Bool(end.VeGiven);
    // Depends on its own flag and not on the capacity: a Vcap entered for the end is shown even
    // when the beam's capacity shear could not be worked out.
    Checked(w, "Vcap", end.VcapGiven, end.Vcap);
    Key(w, "Vcap_below_computed");
    w.Bool(end.VcapBelow);
    Key(w, "Ve_direction");
    // A sway direction governs only a Ve that was computed from the probable moments. For a given
    // Ve, null is written, since no direction produced it.
    if (known && !end.VeGiven)
        Name(w, SwayName(beam.capacity.governs));
    else
        w.Null();
    Key(w, "Vc_zero");
    if (known)
        w.Bool(end.concreteIgnored);
    else
        w.Null();
    Key(w, "stirrups");
    if (known && end.hasStirrups)
        ShearDesignObject(w, end.stirrups);
    else
        w.Null();
    w.EndObject();
}

void BarCountObject(JsonWriter &w, const BarArrangement &b) {
    w.StartObject();
    Key(w, "count");
    w.Integer(b.count);
    Key(w, "diameter");
    w.Integer(b.diameter);
    w.EndObject();
}

// The bars that run the whole length, and the rows raised to them.
void ContinuityObject(JsonWriter &w, const Continuity &c) {
    // The keys are the faces' names, top before bottom, each with its area and the bars that run
    // through. "raised" is an empty array when no row had to be changed.
    w.StartObject();
    for (FaceSide side : {FaceSide::Top, FaceSide::Bottom}) {
        const bool top = side == FaceSide::Top;
        Key(w, FaceName(side));
        w.StartObject();
        Key(w, "area");
        Number(w, top ? c.topArea : c.bottomArea);
        Key(w, "bars");
        BarCountObject(w, top ? c.top : c.bottom);
        w.EndObject();
    }
    Key(w, "raised");
    w.StartArray();
    // Only the first raisedCount entries of the fixed array are filled, so the loop must not run
    // over the whole of it.
    for (int i = 0; i < c.raisedCount; ++i) {
        const Continuity::Raised &r = c.raised[static_cast<std::size_t>(i)];
        w.StartObject();
        Key(w, "line");
        w.Integer(static_cast<std::int64_t>(r.line));
        Key(w, "face");
        Name(w, FaceName(r.face));
        Key(w, "from");
        BarCountObject(w, r.before);
        Key(w, "to");
        BarCountObject(w, r.after);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// The stirrups between the zones: which row's, and their spacing (the
// design itself is in that row's record).
void MiddleStirrupsObject(JsonWriter &w, const BeamResult &beam) {
    const ShearDesign &s = beam.middle;
    w.StartObject();
    Key(w, "line");
    w.Integer(static_cast<std::int64_t>(beam.middleLine));
    Key(w, "stirrup");
    w.Integer(s.stirrup);
    Key(w, "legs");
    w.Integer(s.legs);
    Key(w, "s_middle");
    // A row can name its stirrup and legs without having a design. The spacing is then null, while
    // the bar and the legs are still written.
    if (s.designed)
        w.Integer(s.sMiddle);
    else
        w.Null();
    w.EndObject();
}

} // namespace

void WriteBeamJson(std::string &out, const BeamResult &beam, JsonScratch *scratch) {
    JsonWriter w(out, scratch);
    w.StartObject();
    Key(w, "beam");
    OutsideText(w, beam.name);
    // When two rows of one beam disagree about its clear span, the record ends here with only
    // "beam" and "error". A reader has to test for "error" before expecting any other key.
    if (beam.conflicting) {
        Key(w, "error");
        OutsideText(w, BeamErrorText(beam));
        w.EndObject();
        return;
    }
    Checked(w, "ln", beam.hasClearSpan, beam.ln);
    Key(w, "ends");
    w.StartArray();
    for (std::size_t e = 0; e < kBeamEnds; ++e)
        BeamEndObject(w, beam, e);
    w.EndArray();
    Key(w, "sum_of_moments");
    if (beam.hasCapacity) {
        w.StartArray();
        for (double sum : beam.capacity.sumOfMoments)
            Number(w, sum);
        w.EndArray();
    } else {
        w.Null();
    }
    // A zone length needs both ends, so with one of them absent it is null even if the field holds
    // a number.
    Checked(w, "zone_length", beam.ends[0].present && beam.ends[1].present, beam.zoneLength);
    Key(w, "continuous");
    if (beam.hasContinuity)
        ContinuityObject(w, beam.continuity);
    else
        w.Null();
    Key(w, "middle_stirrups");
    // Middle stirrups are reported only together with a capacity shear, the same condition as in
    // WriteBeamDetailText; the two forms should be changed together.
    if (beam.hasCapacity && beam.hasMiddleStirrups)
        MiddleStirrupsObject(w, beam);
    else
        w.Null();
    Key(w, "zones_overlap");
    w.Bool(beam.zonesOverlap);
    Key(w, "ok");
    w.Bool(beam.ok);
    Key(w, "fails");
    w.StartArray();
    for (const std::string &name : BeamFailures(beam))
        Name(w, name);
    w.EndArray();
    WarningList(w, beam.warnings);
    w.EndObject();
}

namespace {

// Each end's resisting and probable moments.
void BeamEndLines(std::string &out, const BeamResult &beam, const DetailText &t) {
    const DetailWords &w = t.w;
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        // An absent end is skipped, where the JSON record keeps it with nulls. Without a capacity
        // the line stops after the end's name and row, since there are no moments to print.
        const BeamEndResult &end = beam.ends[e];
        if (!end.present)
            continue;
        out += "  " + std::string(w.ends[e]) + " (" + std::string(w.line) + " " +
               std::to_string(end.line) + ")";
        if (!beam.hasCapacity) {
            out += "\n";
            continue;
        }
        const EndMoments &m = end.moments;
        out += ": " + std::string(w.resisting) + t.Number(m.MrTop, 2) + ", " +
               t.Face(FaceSide::Bottom) + " " + t.Number(m.MrBottom, 2) + " t\u00B7cm\n";
        out += "    " + std::string(w.probable) + t.Number(m.MpTop, 2) + ", " +
               t.Face(FaceSide::Bottom) + " " + t.Number(m.MpBottom, 2) + " t\u00B7cm\n";
    }
}

// An end's simple-beam shear from the span's statics, with its values:
// "Vdy = |Vg + Vq| − (Hi − Hj) / ln = 15.00 − (1500.00 − 2100.00) / 540.00
// = 16.11 t" (+ at the right end), "≥ 0" where the statics give less.
std::string SimpleBeamShearFormula(const BeamResult &beam, std::size_t e, const DetailText &t) {
    const BeamEndResult &end = beam.ends[e];
    // The difference of the hogging moments counts against one end and for the other. With the
    // figures above, the right end gives 15.00 + (1500.00 − 2100.00) / 540.00 = 13.89 t.
    const std::string sign = e == 0 ? " \u2212 " : " + ";
    // Less than 0 is taken as 0, and the formula says so.
    const std::string statics = t.Number(end.frameShear, 2) + sign + "(" +
                                t.Number(beam.ends[0].hogging, 2) + " \u2212 " +
                                t.Number(beam.ends[1].hogging, 2) + ") / " + t.Number(beam.ln, 2);
    // When the statics give less than 0 the formula is wrapped in max(0; ...), so the printed sum
    // still agrees with its result: 1.00 + (1500.00 − 2100.00) / 540.00 is −0.11, and the line
    // ends in 0.00 t.
    return "Vdy = |Vg + Vq|" + sign +
           "(Hi \u2212 Hj) / ln = " + (end.VdyRaisedToZero ? "max(0; " + statics + ")" : statics) +
           " = " + t.Number(end.Vdy, 2) + " t";
}

// Both sway directions' sums of the probable moments, the one that
// governs, and each end's Ve with the stirrups designed for it.
void CapacityShearLines(std::string &out, const BeamResult &beam, const DetailText &t) {
    const DetailWords &w = t.w;
    // The early return matters for what follows: the sums, the governing direction and each end's
    // Ve have meaning only with a capacity, and the loop below reads both ends without asking
    // whether they are present.
    if (!beam.hasCapacity) {
        out += "  " + std::string(w.noCapacity) + "\n";
        return;
    }
    const CapacityShear &c = beam.capacity;
    Wrapped(out,
            std::string(w.sumOfMoments) + std::string(w.directions[0]) + " " +
                t.Number(c.sumOfMoments[0], 2) + ", " + std::string(w.directions[1]) + " " +
                t.Number(c.sumOfMoments[1], 2) + " t\u00B7cm; " +
                std::string(w.directions[static_cast<std::size_t>(c.governs)]) +
                std::string(w.governs) + ": (Mp,i + Mp,j) / ln " + t.Number(c.momentShear, 2) +
                " t",
            "  ", "    ");
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamEndResult &end = beam.ends[e];
        const std::string lead = "  " + std::string(w.ends[e]) + ": ";
        // The simple beam's shear is spelled out only where the program worked it out itself. It
        // comes before the line for Ve, which uses its result; both begin with the end's name.
        if (!end.VdyGiven)
            Wrapped(out, SimpleBeamShearFormula(beam, e, t), lead, "    ");
        std::string line = lead;
        // A given Ve is printed alone. Otherwise the sum is shown, so that it can be followed: Vdy
        // 16.11 and moments adding up to 5400 over a span of 540, that is 10.00, give Ve 26.11 t.
        if (end.VeGiven)
            line += std::string(w.veGiven) + t.Number(end.Ve, 2) + " t";
        else
            line += "Ve = Vdy " + t.Number(end.Vdy, 2) +
                    (end.VdyGiven ? std::string(w.vdyGiven) : "") + " + " +
                    t.Number(c.momentShear, 2) + " = " + t.Number(end.Ve, 2) + " t" +
                    (end.concreteIgnored ? std::string(w.concreteNotCounted) : "");
        // A Vcap that was entered but lies below the computed shear is mentioned here with the
        // note that it was not taken, so the reader can see why the stirrups were designed for
        // another value.
        if (end.VcapBelow)
            line += "; " + std::string(w.vcapGiven) + t.Number(end.Vcap, 2) + " t" +
                    std::string(w.vcapNotTaken);
        out += line + "\n";
        if (end.hasStirrups)
            ShearLines(out, end.stirrups, t);
    }
}

// The bars that run the whole length, and the rows raised to them.
void ContinuityLines(std::string &out, const Continuity &c, const DetailText &t) {
    const DetailWords &w = t.w;
    out += "  " + std::string(w.continuous) + t.Number(c.topArea, 2) + " cm2 (" + BarsName(c.top) +
           "), " + t.Face(FaceSide::Bottom) + " " + t.Number(c.bottomArea, 2) + " cm2 (" +
           BarsName(c.bottom) + ")\n";
    for (int i = 0; i < c.raisedCount; ++i) {
        const Continuity::Raised &r = c.raised[static_cast<std::size_t>(i)];
        out += "    " + std::string(w.line) + " " + std::to_string(r.line) + " " + t.Face(r.face) +
               std::string(w.raised) + BarsName(r.before) + " \u2192 " + BarsName(r.after) + "\n";
    }
}

} // namespace

void WriteBeamDetailText(std::string &out, const BeamResult &beam, Language language) {
    const DetailText t{language};
    const DetailWords &w = t.w;
    const std::string heading = std::string(w.beam) + " " + ValidUtf8(beam.name);
    // A beam with conflicting spans gets one line and nothing more, as none of the quantities
    // below can be relied on without a single clear span.
    if (beam.conflicting) {
        out += heading + ": " + ValidUtf8(BeamErrorText(beam)) + "\n";
        return;
    }
    // A missing clear span is shown as a dash. The zones are added only when both ends are present
    // and the beam is not marked deep; the JSON record does not look at that mark.
    out += heading + ": ln " + (beam.hasClearSpan ? t.Value(beam.ln) + " cm" : std::string("-")) +
           (beam.ends[0].present && beam.ends[1].present && !beam.deep
                ? std::string(w.zones) + t.Value(beam.zoneLength) + " cm" +
                      (beam.zonesOverlap ? std::string(w.wholeSpan) : std::string())
                : std::string()) +
           "\n";
    BeamEndLines(out, beam, t);
    CapacityShearLines(out, beam, t);
    if (beam.hasContinuity)
        ContinuityLines(out, beam.continuity, t);
    // noneDesigned is worded to follow other text, as it does in ShearLines. Here it begins the
    // phrase, so its first two bytes are cut off; a rewording in any language must keep two bytes
    // there that can be dropped.
    if (beam.hasCapacity && beam.hasMiddleStirrups)
        out += "  " + std::string(w.middleZone) +
               (beam.middle.designed ? StirrupSpacingText(beam.middle.stirrup, beam.middle.sMiddle)
                                     : std::string(w.noneDesigned.substr(2))) +
               "\n";
    if (beam.hasCapacity && beam.zonesOverlap)
        out += "  " + std::string(w.noMiddleZone) + "\n";
    std::string why;
    for (const std::string &name : BeamFailures(beam))
        why += (why.empty() ? "" : ", ") + name;
    out += "  " + std::string(w.beamCheck) + ": " +
           t.Words(beam.ok ? Phrase::Holds : Phrase::Fails) +
           (why.empty() ? std::string() : " (" + std::string(w.fails) + why + ")") + "\n";
    Wrapped(out, std::string(w.beamRule), "    ", "    ");
    for (WarningCode code : beam.warnings.List())
        Wrapped(out, WarningSentence(code, language),
                "  " + std::string(WarningCodeName(code)) + ": ", "      ");
}

// Takes no scratch, since the record has no bar arrangements to keep. It shares "line", "id",
// "status" and "message" with WriteJson, so one reader can handle both; the message may quote
// input and is therefore repaired.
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

void WriteDetailText(std::string &out, const SectionResult &result, const SectionSource &source,
                     Language language) {
    const DetailText t{language};
    const DetailWords &w = t.w;
    const std::string heading = Heading(source, t);
    if (result.status != SectionStatus::Results)
        out += heading + ": " + Message(result) + "\n";
    else
        out +=
            heading + ": Ast " + t.Result(result.Ast) + ", Asb " + t.Result(result.Asb) + " cm2\n";
    // The inputs are repeated whenever they were read, even for a section without results, so that
    // the reader can see which values led to the message above.
    if (result.inputsRead)
        InputLines(out, result.inputs, result.materials, t);
    if (result.hasDetail)
        out += "  " + t.Location(result.location) + std::string(w.positiveStretches) +
               t.Face(TensionFace(PassMoment::Positive, result.location)) +
               std::string(w.inTension) + "\n";
    if (result.status == SectionStatus::Results && result.hasDetail) {
        const Detail &d = result.detail;
        out += "  Mu1..Mu5 " + t.Number(d.Mu[0], 2) + "  " + t.Number(d.Mu[1], 2) + "  " +
               t.Number(d.Mu[2], 2) + "  " + t.Number(d.Mu[3], 2) + "  " + t.Number(d.Mu[4], 2) +
               " t\u00B7cm\n";
        out += "  Md " + t.Number(d.Md, 2) + ", Mneg " + t.Number(d.Mneg, 2) + " t\u00B7cm; Deff " +
               t.Number(d.Deff, 2) + " cm\n";
        // K1 and where it came from, then the minimum steel on a line of its
        // own.
        out += "  K1 " + t.Number(d.K1, 2) + K1SourceText(result, language) + ", rhoB " +
               t.Number(d.RhoB, 6) + ", rhoMax " + t.Number(d.RhoMax, 6) + "\n";
        // The minimum ratio and the minimum area are known independently, so the line appears if
        // either is, and the comma only if both are.
        if (d.hasRhoMin || d.hasAsMin)
            out += "  " +
                   (d.hasRhoMin ? "rho min " + t.Number(d.rhoMin, 6) +
                                      (d.hasAsMin ? std::string(", ") : std::string())
                                : std::string()) +
                   (d.hasAsMin ? "As min " + t.Number(d.AsMin, 2) + " cm2" : std::string()) + "\n";
        // The header goes first, and its columns fit only the rows that PassRow writes. The order
        // of the passes is the same as in the JSON array.
        PassHeader(out, t);
        PassRow(out, d.positive, std::string(w.positivePass), d.positiveCombination, t);
        if (d.reversalRan)
            PassRow(out, d.reversal, std::string(w.reversalPass), d.reversalCombination, t);
        for (int i = 0; i < d.envelopeCount; ++i) {
            const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
            PassRow(out, e.record, std::string(w.envelopePass) + t.Face(e.face), e.combination, t);
        }
        CheckLinesOfEach(out, result, t);
        const std::string refused = SeismicMaterialsText(result, language);
        if (!refused.empty())
            Wrapped(out, std::string(w.seismicRefused) + refused, "  ", "      ");
    }
    // Asks for a detail but not for results, so warnings are also listed for a section that was
    // worked on and then failed. After the line for no warnings the loop finds an empty list and
    // adds nothing.
    if (result.hasDetail) {
        if (result.warnings.Empty())
            out += "  " + std::string(w.warnings) + ": " + t.Words(Phrase::NoWarnings) + "\n";
        for (WarningCode code : result.warnings.List())
            Wrapped(out, WarningSentence(code, language),
                    "  " + std::string(WarningCodeName(code)) + ": ", "      ");
    }
}

} // namespace kesit
