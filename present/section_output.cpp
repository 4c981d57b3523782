#include "present/section_output.h"

#include "present/json_writer.h"
#include "present/numbers.h"
#include "present/wording.h"

namespace kesit {

namespace {

void Number(JsonWriter &w, double value) { w.Number(value); }

void Key(JsonWriter &w, std::string_view key) { w.Key(key); }

// The program's own texts are UTF-8 already; a beam's name from a file may
// not be.
void String(JsonWriter &w, std::string_view text) { w.String(text); }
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

void Arrangement(JsonWriter &w, const BarArrangement &bars) {
    w.StartObject();
    Key(w, "count");
    w.Integer(bars.count);
    Key(w, "diameter");
    w.Integer(bars.diameter);
    Key(w, "area");
    Number(w, bars.area);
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

void Pass(JsonWriter &w, const PassRecord &pass, std::string_view moment) {
    w.StartObject();
    Key(w, "moment");
    String(w, moment);
    Key(w, "Md");
    Number(w, pass.Md);
    Key(w, "section");
    String(w, SectionCaseName(pass.section));
    Key(w, "reinforcement");
    String(w, ReinforcementName(pass.reinforcement));
    Key(w, "compression_steel");
    if (pass.reinforcement == Reinforcement::Doubly)
        String(w, CompressionSteelName(pass.compressionYields));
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

void WarningList(JsonWriter &w, const Warnings &warnings) {
    Key(w, "warnings");
    w.StartArray();
    for (WarningCode code : warnings.List()) {
        w.StartObject();
        Key(w, "code");
        String(w, WarningCodeName(code));
        Key(w, "text");
        String(w, WarningSentence(code, Language::English));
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

void InputLines(std::string &out, const InputValues &in) {
    out += "  Fcd " + ValueText(in.Fcd) + ", Fyd " + ValueText(in.Fyd) + " kg/cm2; cover " +
           ValueText(in.Cover) + ", Bw " + ValueText(in.Bw) + ", D " + ValueText(in.D) + ", Bt " +
           ValueText(in.Bt) + ", Dt " + ValueText(in.Dt) + " cm\n";
    out += "  Mg " + ValueText(in.Mg) + ", Mq " + ValueText(in.Mq) + ", Me " + ValueText(in.Me) +
           ", Mw " + ValueText(in.Mw) + " t\u00B7cm\n";
}

std::string Heading(const SectionSource &source) {
    std::string heading = "line " + std::to_string(source.line);
    if (source.hasId)
        heading += " (" + ValidUtf8(source.id) + ")";
    return heading;
}

void PassRow(std::string &out, const PassRecord &pass, const char *moment) {
    out += "  " + LeftAligned(moment, 8) + RightAligned(Fixed(pass.Md, 2), 9) + "  " +
           LeftAligned(std::string(SectionCaseText(pass.section, Language::English)), 10) +
           LeftAligned(std::string(ReinforcementText(pass, Language::English)), 20) +
           RightAligned(std::to_string(pass.iterations), 5) + RightAligned(Fixed(pass.Ast, 2), 9) +
           RightAligned(Fixed(pass.Asb, 2), 9) + "\n";
}

void FaceRow(std::string &out, const char *name, const Face &face, const Detail &d) {
    std::string row = "  " + LeftAligned(name, 7) + RightAligned(Fixed(face.required, 2), 10) +
                      RightAligned(face.inTension && d.hasAsMin ? Fixed(d.AsMin, 2) : "-", 9) +
                      RightAligned(Fixed(face.provide, 2), 9) +
                      RightAligned(Fixed(face.rho * 100, 2) + "%", 8) + "  ";
    const std::size_t barsColumn = 2 + 7 + 10 + 9 + 9 + 8 + 2;
    row += face.hasBars ? BarsWithArea(face.bars)
                        : std::string(Words(Phrase::NoBars, Language::English));
    out += row + "\n";
    if (face.alternativeCount > 0) {
        std::string more(barsColumn, ' ');
        more += "or " + BarsWithArea(face.alternatives[0]);
        if (face.alternativeCount > 1)
            more += ", " + BarsWithArea(face.alternatives[1]);
        out += more + "\n";
    }
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        if (byte < 0x80)
            length = 1;
        else if ((byte & 0xE0) == 0xC0)
            length = 2, lowest = 0x80;
        else if ((byte & 0xF0) == 0xE0)
            length = 3, lowest = 0x800;
        else if ((byte & 0xF8) == 0xF0)
            length = 4, lowest = 0x10000;
        bool valid = length > 0 && i + length <= text.size();
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not
        // UTF-8 either.
        valid = valid && code >= lowest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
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
    String(w, StatusName(result.status));
    Key(w, "message");
    if (result.status == SectionStatus::Results)
        w.Null();
    else
        String(w, Message(result));
    InputObject(w, result);
    if (result.status == SectionStatus::Results && result.hasDetail) {
        const Detail &d = result.detail;
        Key(w, "Ast");
        Number(w, result.Ast);
        Key(w, "Asb");
        Number(w, result.Asb);
        Key(w, "Ast_text");
        String(w, ResultText(result.Ast));
        Key(w, "Asb_text");
        String(w, ResultText(result.Asb));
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
        Pass(w, d.positive, "positive");
        if (d.reversalRan)
            Pass(w, d.reversal, "reversal");
        w.EndArray();
        Key(w, "rho_min");
        if (d.hasRhoMin)
            Number(w, d.rhoMin);
        else
            w.Null();
        Key(w, "As_min");
        if (d.hasAsMin)
            Number(w, d.AsMin);
        else
            w.Null();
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
    }
    WarningList(w, result.warnings);
    w.EndObject();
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
        InputLines(out, result.inputs);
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
        out += "  " + LeftAligned("pass", 8) + RightAligned("Md", 9) + "  " +
               LeftAligned("section", 10) + LeftAligned("reinforcement", 20) +
               RightAligned("iter.", 5) + RightAligned("Ast", 9) + RightAligned("Asb", 9) + "\n";
        PassRow(out, d.positive, "positive");
        if (d.reversalRan)
            PassRow(out, d.reversal, "reversal");
        if (d.hasFaces) {
            out += "  " + LeftAligned("face", 7) + RightAligned("required", 10) +
                   RightAligned("minimum", 9) + RightAligned("provide", 9) +
                   RightAligned("ratio", 8) + "  bars\n";
            FaceRow(out, "bottom", d.bottom, d);
            FaceRow(out, "top", d.top, d);
        } else {
            out += "  no steel per face: the steel is negative, or Bw or Deff is not positive\n";
        }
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
