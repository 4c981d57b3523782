#include "present/wording.h"

#include <array>
#include <cstddef>

#include "present/numbers.h"

namespace kesit {

namespace {

constexpr std::size_t kLanguages = 2;
constexpr std::size_t kWarnings = static_cast<std::size_t>(kWarningCount);
constexpr std::size_t kPhrases = static_cast<std::size_t>(Phrase::Count);
constexpr std::size_t kSectionCases = 4;

template <typename Table, typename Index> auto At(const Table &table, Index index) {
    return table[static_cast<std::size_t>(index)];
}

constexpr std::string_view kWarningCodeNames[] = {
    "negative_input",    "negative_moment", "no_moment",
    "cover_too_large",   "flange_ignored",  "flange_deeper_than_section",
    "k1_beyond_table",   "negative_steel",  "steel_exceeds_concrete",
    "ratio_above_limit", "bars_do_not_fit",
};
static_assert(std::size(kWarningCodeNames) == kWarnings, "a name for every warning");

constexpr std::array<std::array<std::string_view, kWarnings>, kLanguages> kWarningSentences = {{
    {{
        "A strength, the cover or a dimension is negative. The method computes it through as "
        "entered; check the input.",
        "A moment is negative. Enter Mg and Mq as they act at the section and Me and Mw as "
        "magnitudes: the combinations apply Me and Mw both ways.",
        "All four moments are 0, so there is nothing to design; this is why such a run ends in "
        "\"Invalid floating point operation\". Enter the moments.",
        "The cover is half the depth or more, which leaves no room for the steel. Check the "
        "cover and D.",
        "Bt or Dt is given, but not a flange wider than the web with a thickness, so the section "
        "was designed as a rectangle. For a T section give Bt > Bw and Dt > 0.",
        "The flange is as deep as the section or deeper (Dt >= D). Check Dt and D.",
        "Fcd is above 330 kg/cm2, beyond the K1 table; K1 = 0.70 was assumed. Check the "
        "stress-block factor for this concrete.",
        "The calculation gave negative steel, which no section can have. Check the signs of the "
        "moments and the dimensions.",
        "The steel required exceeds the gross concrete area: the section is far too small for "
        "the moment. Enlarge the section.",
        "The tension steel ratio of a face is above 2 % (TBDY 2018 7.4.2.4). Enlarge the section "
        "or use stronger materials.",
        "No arrangement of the chosen bar diameters fits in one layer across the web. Use a "
        "wider web, two layers or other diameters.",
    }},
    {{
        "Bir dayanım, pas payı ya da boyut negatif. Yöntem girildiği gibi hesaplar; girdiyi "
        "denetleyin.",
        "Bir moment negatif. Mg ve Mq kesitte etkidikleri gibi, Me ve Mw büyüklük olarak girilir: "
        "birleşimler Me ve Mw'yi iki yönde uygular.",
        "Dört moment de 0: tasarlanacak bir şey yok; böyle bir hesabın \"Invalid floating point "
        "operation\" ile bitmesi bundandır. Momentleri girin.",
        "Pas payı yüksekliğin yarısı ya da daha fazla; donatıya yer kalmıyor. Pas payını ve D'yi "
        "denetleyin.",
        "Bt ya da Dt verilmiş, ama gövdeden geniş ve kalınlığı olan bir tabla yok; kesit "
        "dikdörtgen olarak tasarlandı. T kesit için Bt > Bw ve Dt > 0 verin.",
        "Tabla kesit kadar ya da daha derin (Dt ≥ D). Dt ve D'yi denetleyin.",
        "Fcd 330 kg/cm²'nin üstünde, K1 tablosunun dışında; K1 = 0.70 alındı. Bu beton için "
        "gerilme bloğu katsayısını denetleyin.",
        "Hesap negatif donatı verdi; hiçbir kesitte olamaz. Momentlerin işaretlerini ve boyutları "
        "denetleyin.",
        "Gereken donatı kesitin brüt beton alanını aşıyor: kesit bu moment için çok küçük. "
        "Kesiti büyütün.",
        "Bir yüzün çekme donatısı oranı %2'nin üstünde (TBDY 2018 7.4.2.4). Kesiti büyütün ya da "
        "daha yüksek dayanımlı malzeme kullanın.",
        "Seçilebilen çaplardan hiçbir düzen gövde genişliğine tek sıra sığmıyor. Gövdeyi "
        "genişletin, iki sıra ya da başka çaplar kullanın.",
    }},
}};

constexpr std::string_view kSectionCaseNames[] = {"rectangle", "t_flange", "t_web", "t_doubly"};
static_assert(std::size(kSectionCaseNames) == kSectionCases, "a name for every case");

constexpr std::array<std::array<std::string_view, kSectionCases>, kLanguages> kSectionCaseTexts = {{
    {{"rectangle", "t_flange", "t_web", "t_doubly"}},
    {{"dikdörtgen kesit", "T kesit, basınç bölgesi tablada", "T kesit, tabla çıkıntıları ve gövde",
      "T kesit, tabla çıkıntıları basınç bölgesinde"}},
}};

// Singly; doubly with the compression steel yielding; doubly below yield.
constexpr std::array<std::array<std::string_view, 3>, kLanguages> kReinforcementTexts = {{
    {{"singly", "doubly, yields", "doubly, below yield"}},
    {{"tek donatılı", "çift donatılı, basınç donatısı akıyor",
      "çift donatılı, basınç donatısı akmıyor"}},
}};

constexpr std::array<std::array<std::string_view, kPhrases>, kLanguages> kPhraseTexts = {{
    {{
        "no arrangement fits",
        "does not fit",
        "none",
        "unreadable",
        "data error",
        "fault",
        "fits",
    }},
    {{
        "donatı sığmıyor",
        "sığmıyor",
        "Uyarı yok.",
        "okunamadı",
        "veri hatası",
        "hesap hatası",
        "uygun",
    }},
}};

constexpr std::array<std::array<std::string_view, kFieldCount>, kLanguages> kFieldSymbols = {{
    {{"Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"}},
    {{"Fcd", "Fyd", "Pas payı", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"}},
}};

constexpr std::array<std::array<std::string_view, kFieldCount>, kLanguages> kFieldMeanings = {{
    {{"design strength of the concrete", "design strength of the steel", "to the bars' centroid",
      "web width", "overall depth", "flange width", "flange thickness", "dead-load moment",
      "live-load moment", "earthquake moment", "wind moment"}},
    {{"beton tasarım dayanımı", "çelik tasarım dayanımı", "donatı eksenine", "gövde genişliği",
      "kesit yüksekliği", "tabla genişliği", "tabla kalınlığı", "sabit yük momenti",
      "hareketli yük momenti", "deprem momenti", "rüzgâr momenti"}},
}};

} // namespace

std::string_view WarningCodeName(WarningCode code) { return At(kWarningCodeNames, code); }

std::string_view SectionCaseName(SectionCase section) { return At(kSectionCaseNames, section); }

std::string_view StatusName(SectionStatus status) {
    constexpr std::string_view kNames[] = {"results", "data_error", "fault"};
    return At(kNames, status);
}

std::string_view ReinforcementName(Reinforcement reinforcement) {
    return reinforcement == Reinforcement::Doubly ? "doubly" : "singly";
}

std::string_view CompressionSteelName(bool yields) { return yields ? "yields" : "below_yield"; }

std::string FaultMessage(FaultKind fault) { return std::string(CalcFault(fault).what()) + "."; }

std::string Message(const SectionResult &result) {
    switch (result.status) {
    case SectionStatus::Results:
        return {};
    case SectionStatus::DataError:
        return "Datada Hata Var";
    case SectionStatus::Fault:
        return FaultMessage(result.fault);
    }
    return {};
}

std::string_view WarningSentence(WarningCode code, Language language) {
    return At(At(kWarningSentences, language), code);
}

std::string_view SectionCaseText(SectionCase section, Language language) {
    return At(At(kSectionCaseTexts, language), section);
}

std::string_view ReinforcementText(const PassRecord &pass, Language language) {
    const std::size_t row = pass.reinforcement == Reinforcement::Singly ? 0
                            : pass.compressionYields                    ? 1
                                                                        : 2;
    return At(kReinforcementTexts, language)[row];
}

std::string BarsName(const BarArrangement &bars) {
    return std::to_string(bars.count) + "\u00D8" + std::to_string(bars.diameter);
}

std::string BarsWithArea(const BarArrangement &bars) {
    return BarsName(bars) + " = " + Fixed(bars.area, 2);
}

std::string_view Words(Phrase phrase, Language language) {
    return At(At(kPhraseTexts, language), phrase);
}

std::string_view UnitSymbol(Quantity quantity) {
    constexpr std::string_view kUnits[] = {"kg/cm\u00B2", "cm", "t\u00B7cm"};
    return At(kUnits, quantity);
}

std::string_view FieldSymbol(std::size_t field, Language language) {
    return At(kFieldSymbols, language)[field];
}

std::string_view FieldMeaning(std::size_t field, Language language) {
    return At(kFieldMeanings, language)[field];
}

} // namespace kesit
