/*
 * Turns enum values and calculation results into the words that people and other programs read, in
 * English or Turkish. Identifiers such as warning codes come from tables without a language;
 * sentences and labels come mostly from tables indexed first by language, then by enum value,
 * through one lookup helper. Longer texts (bars, stirrups, refused materials) are joined from
 * those lookups, formatted numbers and sentence fragments. Nothing here changes state, so calls
 * need no order, and the views of text handed out point at string literals that last as long as
 * the program. The rule to keep is order: a table's entries must stand in the order of the enum
 * that indexes it.
 */
#include "present/wording.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "detailing/shear_check.h"
#include "present/numbers.h"

namespace kesit {

namespace {

// The first dimension of the bilingual tables: row 0 is English and row 1 Turkish, so Language
// must number its values the same way. A third language needs a new row in each of those tables; a
// row left out of a std::array would still compile and read as empty texts.
constexpr std::size_t kLanguages = 2;
// Sizes the names check and both rows of sentences from the enum's own count, so a new warning
// changes all of them together.
constexpr std::size_t kWarnings = static_cast<std::size_t>(kWarningCount);
// Count is the enumerator after the last phrase, so its value is the number of phrases; new
// phrases go before it.
constexpr std::size_t kPhrases = static_cast<std::size_t>(Phrase::Count);
// Written by hand, not taken from the enum: a new section case needs this number raised as well as
// its entries added in the name and text tables.
constexpr std::size_t kSectionCases = 4;

// Scoped enums do not convert to an index by themselves, hence the cast. The plain auto return
// gives a copy: At(At(table, language), code) copies one language's row and then one view out of
// it, and that view still points at the literal after the row is gone. There is no bounds check,
// so a Count enumerator or a value cast from a stray number would read past the table.
template <typename Table, typename Index> auto At(const Table &table, Index index) {
    return table[static_cast<std::size_t>(index)];
}

// Identifiers with no language, one per WarningCode and in its order. The size is left to the
// compiler so that the assertion below can count the entries. BeamFailures puts these names in its
// list, so a renamed entry changes what its readers see.
constexpr std::string_view kWarningCodeNames[] = {
    "negative_input",
    "negative_moment",
    "no_moment",
    "cover_too_large",
    "flange_ignored",
    "flange_deeper_than_section",
    "flange_in_tension",
    "k1_beyond_table",
    "section_limits",
    "web_bars_required",
    "diameter_below_minimum",
    "clear_cover_below_minimum",
    "negative_design_moment",
    "negative_steel",
    "combination_beyond_method",
    "steel_exceeds_concrete",
    "bars_do_not_fit",
    "effective_depth_overstated",
    "capacity_below_moment",
    "ratio_below_minimum",
    "ratio_above_limit",
    "ductility_limit_exceeded",
    "shear_exceeds_maximum",
    "capacity_shear_not_given",
    "stirrup_legs_too_far",
    "stirrups_too_dense",
    "stirrup_below_minimum",
    "material_below_seismic_minimum",
    "beam_incomplete",
    "clear_span_missing",
    "capacity_shear_exceeds_limit",
    "gravity_shear_missing",
    "capacity_shear_below_computed",
    "confinement_zones_overlap",
    "deep_beam",
};
// Compares counts, not order: two swapped names pass here and would label each other's warnings.
static_assert(std::size(kWarningCodeNames) == kWarnings, "a name for every warning");

// Both rows follow the order of kWarningCodeNames: index 2 is "no_moment" there, "All four moments
// are 0" here and "Dört moment de 0" in the second row. Adjacent literals join until a comma, so a
// lost comma merges two sentences and moves each later one up by a place. The compiler rejects too
// many entries but not too few, which end in empty texts; add a warning to both rows at the same
// position.
constexpr std::array<std::array<std::string_view, kWarnings>, kLanguages> kWarningSentences = {{
    {{
        "A strength, the cover or a dimension is negative. The method computes it through as "
        "entered; check the input.",
        "A moment is negative. At a span enter Mg and Mq as they act (positive when the bottom "
        "is in tension); at a support enter the magnitudes of the hogging moment, or give every "
        "moment as an analysis program signs it with --moment-signs analysis. Me and Mw are "
        "magnitudes everywhere: the combinations apply them both ways.",
        "All four moments are 0, so there is nothing to design; this is why such a run ends in "
        "\"Invalid floating point operation\". Enter the moments.",
        "The cover is half the depth or more, which leaves no room for the steel. Check the "
        "cover and D.",
        "Bt or Dt is given, but not a flange wider than the web with a thickness, so the section "
        "was designed as a rectangle. For a T section give Bt > Bw and Dt > 0.",
        "The flange is as deep as the section or deeper (Dt >= D). Check Dt and D.",
        "At a support the flange lies on the tension side and takes no compression: the section "
        "was designed and checked as the web's rectangle, Bw x D.",
        "Fcd entered is above 330 kg/cm2, beyond the K1 table; K1 = 0.70 was assumed. Check the "
        "stress-block factor for this concrete, or name its class (--concrete, a beton column) "
        "to take TS500's.",
        "The section is outside the dimensions TBDY 2018 7.4.1.1 sets for beams: Bw at least 25 "
        "cm, D at least 30 cm and at most 3.5 Bw, and with a slab D at least 3 times its "
        "thickness.",
        "D is more than 60 cm: bars along both sides of the web are required. They are not "
        "designed here.",
        "A bar diameter below 12 mm is among those to choose from; the longitudinal bars of a "
        "beam are at least 12 mm (TBDY 2018 7.4.2.4).",
        "The clear cover is below 25 mm, the least TS500 sets for beams. Use at least 25 mm.",
        "The governing moment Md is negative, so no face is in tension under it and nothing was "
        "checked. At a span this is hogging: enter the section as a support, with Mg and Mq as "
        "the magnitudes of the hogging moment. At a support the moments act as sagging: under "
        "--moment-signs analysis a support's Mg and Mq were given positive.",
        "The calculation gave negative steel, which no section can have. Check the signs of the "
        "moments and the dimensions.",
        "A load combination that the method's two passes leave aside stretches a face more "
        "than they do: an extra pass designed that face for it, and the face's steel and check "
        "follow it (the passes and checks name the face and the combination). The answer "
        "Ast;Asb is the method's and does not include it.",
        "The steel required exceeds the gross concrete area: the section is far too small for "
        "the moment. Enlarge the section.",
        "No arrangement of the chosen bar diameters fits across the web, in one layer or two, "
        "with the clear cover, the stirrups and the clear spacing. Use a wider web or other "
        "diameters.",
        "The bars' centroid lies farther from the face than the cover entered: the effective "
        "depth the design assumed is larger than the bars allow. The checks use the real depth; "
        "enter the cover to the bars' centroid.",
        "The bars chosen resist less than the design moment (Mr < M). Enlarge the section or "
        "the steel.",
        "The tension steel ratio of the bars chosen, at their real depth, is below the minimum "
        "(TS500). Add steel.",
        "The tension steel ratio of the bars chosen is above 2 % (TBDY 2018 7.4.2.2, written for "
        "supports and applied at spans too). Enlarge the section or use stronger materials.",
        "The neutral axis lies deeper than the ductility limit c <= 0.85 * 6 d / (6 + fyd) "
        "(TS500's rho - rho' <= 0.85 rhob for any shape): the concrete would fail before the "
        "steel yields. Add compression steel or enlarge the section.",
        "The design shear exceeds the section's limit Vmax, the smaller of 0.22 fcd bw d (TS500 "
        "8.1) and, where the section resists earthquake, 0.85 sqrt(fck) bw d (TBDY 2018): the "
        "web would crush before any stirrups yield, and none were designed. Enlarge the "
        "section.",
        "The section resists earthquake (Me or VE is given), but no capacity shear Vcap was "
        "given. The design "
        "shear of a beam's confinement zones is the capacity shear from the probable moments "
        "of both ends (TBDY 2018 7.4.5.1), which one section does not know: the confinement "
        "zones are not verified. Give Vcap.",
        "The stirrup legs are more than 350 mm apart across the web (TBDY 2018 7.4.4). Use "
        "more legs; a web that twelve legs do not cover needs another arrangement.",
        "The stirrups come closer than 5 cm: they cannot be placed and the concrete cannot be "
        "compacted between them. Use a larger stirrup diameter or more legs, or enlarge the "
        "section.",
        "The stirrup diameter is below 8 mm, the least for beams (TBDY 2018 7.4.4).",
        "The section resists earthquake (Me, VE or Vcap is given), but its concrete is below C25 "
        "(a design strength below 169.95 kg/cm2) or its steel below B420C (S220, S420, or a "
        "design strength below 3000 kg/cm2): TBDY 2018 7.2.5 admits neither in members that "
        "resist earthquake. Each check is computed as given, but the section is not accepted.",
        "The beam has one support only: its capacity shear needs the bars of both ends. Give "
        "the other support's row with the same name (\"sol mesnet\" / \"left support\", "
        "\"sa\u011f mesnet\" / \"right support\").",
        "No clear span ln is given on any row of the beam: the capacity shear cannot be worked "
        "out, and the supports are designed as sections on their own. Give the column ln (the "
        "clear span between the column faces).",
        "The capacity shear Ve at an end exceeds the section's limit, the smaller of 0.22 fcd bw "
        "d (TS500) and 0.85 sqrt(fck) bw d (TBDY 2018): the web would crush before the stirrups "
        "of the confinement zone yield. Enlarge the section, or reconsider the bars that make "
        "the probable moments so large.",
        "An end of the beam has neither the gravity shears Vg, Vq nor Vdy: the vertical loads' "
        "share of its capacity shear is unknown, so the capacity shear is not worked out and the "
        "confinement zones are not verified. Give Vg and Vq (or Vdy) at both supports.",
        "A capacity shear Vcap given at an end is smaller than the one worked out from the bars "
        "as chosen; it was not taken: the end is designed for the larger, computed one.",
        "The clear span is shorter than four times the depth: the two confinement zones (2 D "
        "from each face) overlap, so the confinement stirrups run the whole span and there is "
        "no middle zone.",
        "The clear span is shorter than 2.5 times the depth: a deep beam, whose shear and "
        "bending this method does not cover. Nothing of the beam is checked; design it as a deep "
        "beam.",
    }},
    {{
        "Bir dayanım, pas payı ya da boyut negatif. Yöntem girildiği gibi hesaplar; girdiyi "
        "denetleyin.",
        "Bir moment negatif. Açıklıkta Mg ve Mq etkidikleri gibi girilir (alt yüz çekmedeyse "
        "pozitif); mesnette mesnet momentinin büyüklüğü girilir, ya da bütün momentler analiz "
        "programının işaretiyle --moment-signs analysis ile verilir. Me ve Mw her yerde "
        "büyüklüktür: birleşimler onları iki yönde uygular.",
        "Dört moment de 0: tasarlanacak bir şey yok; böyle bir hesabın \"Invalid floating point "
        "operation\" ile bitmesi bundandır. Momentleri girin.",
        "Pas payı yüksekliğin yarısı ya da daha fazla; donatıya yer kalmıyor. Pas payını ve D'yi "
        "denetleyin.",
        "Bt ya da Dt verilmiş, ama gövdeden geniş ve kalınlığı olan bir tabla yok; kesit "
        "dikdörtgen olarak tasarlandı. T kesit için Bt > Bw ve Dt > 0 verin.",
        "Tabla kesit kadar ya da daha derin (Dt ≥ D). Dt ve D'yi denetleyin.",
        "Mesnette tabla çekme tarafındadır ve basınç almaz: kesit gövde dikdörtgeni (Bw × D) "
        "olarak tasarlandı ve denetlendi.",
        "Girilen Fcd 330 kg/cm²'nin üstünde, K1 tablosunun dışında; K1 = 0.70 alındı. Bu beton "
        "için gerilme bloğu katsayısını denetleyin ya da sınıfını verin (--concrete, beton "
        "sütunu): TS500'ünki alınır.",
        "Kesit, TBDY 2018 7.4.1.1'in kirişler için verdiği boyutların dışında: Bw en az 25 cm, D "
        "en az 30 cm ve en çok 3.5 Bw, döşemeli kirişte D döşeme kalınlığının en az 3 katı.",
        "D 60 cm'den büyük: gövdenin iki yanında gövde donatısı gerekir. Burada "
        "tasarlanmadı.",
        "Seçilebilen çaplar arasında 12 mm'den küçük bir çap var; kiriş boyuna donatısı en az 12 "
        "mm'dir (TBDY 2018 7.4.2.4).",
        "Net pas payı 25 mm'nin altında; TS500 kirişlerde en az 25 mm ister. En az 25 mm "
        "kullanın.",
        "Hesap momenti Md negatif: bu moment altında çekmede yüz yok, denetim yapılmadı. "
        "Açıklıkta bu mesnet momentidir: kesiti mesnet olarak, Mg ve Mq'yu mesnet momentinin "
        "büyüklüğü olarak girin. Mesnette momentler açıklık momenti gibi etkiyor: "
        "--moment-signs analysis ile mesnetin Mg ve Mq'su pozitif verilmiş.",
        "Hesap negatif donatı verdi; hiçbir kesitte olamaz. Momentlerin işaretlerini ve boyutları "
        "denetleyin.",
        "Yöntemin iki geçişinin dışında kalan bir yük birleşimi bir yüzü onlardan çok germekte: "
        "o yüz bu birleşim için ek bir geçişle tasarlandı, donatısı ve denetimi ona göredir "
        "(geçişler ve denetimler yüzü ve birleşimi adlandırır). Ast;Asb sonucu yöntemindir, "
        "bunu içermez.",
        "Gereken donatı kesitin brüt beton alanını aşıyor: kesit bu moment için çok küçük. "
        "Kesiti büyütün.",
        "Seçilebilen çaplardan hiçbir düzen, pas payı, etriye ve net aralıkla gövdeye bir ya da "
        "iki sıra sığmıyor. Gövdeyi genişletin ya da başka çaplar kullanın.",
        "Çubukların ağırlık merkezi yüzden girilen pas payından daha uzakta: tasarımın "
        "varsaydığı faydalı yükseklik çubukların izin verdiğinden büyük. Denetimler gerçek "
        "yüksekliği kullanır; pas payını çubukların ağırlık merkezine göre girin.",
        "Seçilen çubukların taşıdığı moment hesap momentinden küçük (Mr < M). Kesiti ya da "
        "donatıyı büyütün.",
        "Seçilen çubukların gerçek yükseklikle çekme donatısı oranı en küçük orandan (TS500) "
        "küçük. Donatıyı artırın.",
        "Seçilen çubukların çekme donatısı oranı %2'nin üstünde (TBDY 2018 7.4.2.2; mesnetler "
        "için yazılmış, açıklıkta da uygulandı). Kesiti büyütün ya da daha yüksek dayanımlı "
        "malzeme kullanın.",
        "Tarafsız eksen süneklik sınırından derinde, c > 0.85 · 6 d / (6 + fyd) (TS500'ün "
        "ρ − ρ′ ≤ 0.85 ρb koşulu her kesit biçimi için): beton, çelik akmadan kırılır. Basınç "
        "donatısı ekleyin ya da kesiti büyütün.",
        "Kesme kuvveti kesitin sınırını aşıyor: Vmax, 0.22 fcd bw d (TS500 8.1) ile, kesit "
        "depreme karşı koyuyorsa 0.85 √fck bw d (TBDY 2018) değerlerinin küçüğüdür. Etriyeler "
        "akmadan gövde betonu ezilir; etriye hesaplanmadı. Kesiti büyütün.",
        "Kesit depreme karşı koyuyor (Me ya da VE verilmiş), ama kapasite kesmesi Vcap "
        "verilmemiş. Sarılma "
        "bölgelerinin tasarım kesmesi kirişin iki ucunun olası momentlerinden bulunan kapasite "
        "kesmesidir (TBDY 2018 7.4.5.1); tek bir kesit bunu bilemez: sarılma bölgeleri "
        "doğrulanmadı. Vcap verin.",
        "Etriye kolları gövde genişliğinde 350 mm'den uzak (TBDY 2018 7.4.4). Kol sayısını "
        "artırın; on iki kolun örtmediği bir gövde başka bir düzen ister.",
        "Etriye aralığı 5 cm'nin altında: etriyeler yerleştirilemez, aralarında beton "
        "sıkıştırılamaz. Daha büyük çaplı ya da daha çok kollu etriye kullanın ya da kesiti "
        "büyütün.",
        "Etriye çapı kirişler için en küçük çap olan 8 mm'nin altında (TBDY 2018 7.4.4).",
        "Kesit deprem etkisi taşıyor (Me, VE ya da Vcap verilmiş), ama betonu C25'in altında "
        "(tasarım dayanımı 169.95 kg/cm²'nin altında) ya da çeliği B420C'nin altında (S220, "
        "S420 ya da tasarım dayanımı 3000 kg/cm²'nin altında): TBDY 2018 7.2.5 deprem etkisi "
        "taşıyan elemanlarda ikisine de izin vermez. Her denetim verildiği gibi hesaplandı, ama "
        "kesit kabul edilmez.",
        "Kirişin tek mesneti var: kapasite kesmesi iki ucun donatısını ister. Diğer mesnedin "
        "satırını aynı adla verin (\"sol mesnet\", \"sağ mesnet\").",
        "Kirişin hiçbir satırında net açıklık ln verilmemiş: kapasite kesmesi hesaplanamaz, "
        "mesnetler tek başına kesitler olarak tasarlandı. ln sütununu verin (kolon yüzleri "
        "arasındaki serbest açıklık).",
        "Bir uçtaki kapasite kesmesi Ve kesitin sınırını aşıyor: 0.22 fcd bw d (TS500) ile "
        "0.85 √fck bw d (TBDY 2018) değerlerinin küçüğü. Sarılma bölgesi etriyeleri akmadan "
        "gövde betonu ezilir. Kesiti büyütün ya da olası momentleri bu kadar büyüten donatıyı "
        "yeniden düşünün.",
        "Kirişin bir ucunda ne Vg, Vq ne de Vdy verilmiş: kapasite kesmesinin düşey yüklerden "
        "gelen payı bilinmiyor; kapasite kesmesi hesaplanmadı, sarılma bölgeleri doğrulanmadı. "
        "İki mesnette de Vg ve Vq (ya da Vdy) verin.",
        "Bir uçta verilen kapasite kesmesi Vcap, seçilen donatıdan hesaplanandan küçük; "
        "alınmadı: uç, büyük olan hesaplanan değere göre tasarlandı.",
        "Net açıklık yüksekliğin dört katından kısa: iki sarılma bölgesi (her yüzden 2 D) "
        "üst üste biniyor; sarılma etriyeleri bütün açıklık boyunca sürer, orta bölge yoktur.",
        "Net açıklık yüksekliğin 2.5 katından kısa: bu yöntemin kapsamadığı bir derin kiriş. "
        "Kirişin hiçbir denetimi yapılmadı; derin kiriş olarak tasarlayın.",
    }},
}};

// Identifiers in the order of SectionCase; SectionCaseName returns them whatever the language of
// the run.
constexpr std::string_view kSectionCaseNames[] = {"rectangle", "t_flange", "t_web", "t_doubly"};
static_assert(std::size(kSectionCaseNames) == kSectionCases, "a name for every case");

// The English row repeats the identifiers, while the Turkish row describes where the compression
// zone lies: in the flange, or in the flange overhangs and the web. A renamed identifier therefore
// has to be changed by hand in the English row too if the two are to stay equal.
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

// One entry per Phrase, at the same place in both rows; the sizes do not reveal a missing or
// swapped entry. The pairs are matched by use and not word for word: the third is "none" in
// English but "Uyarı yok." ("no warnings") in Turkish, so it fits only where warnings are listed.
// Check both languages before using a phrase in a new place.
constexpr std::array<std::array<std::string_view, kPhrases>, kLanguages> kPhraseTexts = {{
    {{
        "no arrangement fits",
        "does not fit",
        "none",
        "unreadable",
        "data error",
        "fault",
        "fits",
        "ok",
        "fails",
        "not checked",
        "tension",
        "tension under the reversal",
        "not designed",
        "The section cannot be drawn with these dimensions.",
        "Stirrups",
        "Beam elevation",
        "continuous",
        "support",
        "bottom",
        "The beam cannot be drawn: it needs both supports' rows and the clear span ln.",
        "Capacity shear",
        "from the Vdy column",
        "the simple beam's shear: the frame's face shear from the row's shear forces, less the "
        "ends' hogging moments' share",
        "the zones do not count the concrete, Vc = 0",
        "the zones count the concrete",
        "stirrups of the confinement zone",
        "Continuous bars (the whole length: at least 2Ø12, on top at least a quarter of the "
        "larger support's top bars)",
        "designed and checked again",
        "yes",
        "no",
    }},
    {{
        "donatı sığmıyor",
        "sığmıyor",
        "Uyarı yok.",
        "okunamadı",
        "veri hatası",
        "hesap hatası",
        "uygun",
        "UYGUN",
        "YETERSİZ",
        "denetim yok",
        "çekme",
        "ters momentte çekme",
        "hesaplanmadı",
        "Bu boyutlarla kesit çizilemiyor.",
        "Etriye",
        "Kiriş açılımı",
        "sürekli",
        "mesnet",
        "alt",
        "Kiriş çizilemiyor: iki mesnedin satırı ve net açıklık ln gerekli.",
        "Kapasite kesmesi",
        "Vdy sütunundan",
        "basit kiriş kesmesi: satırın kesme kuvvetlerinden çerçeve yüz kesmesi, uç mesnet "
        "momentlerinin payı düşülerek",
        "sarılma bölgelerinde Vc = 0",
        "sarılma bölgelerinde beton katkısı alınır",
        "sarılma bölgesi etriyesi",
        "Sürekli donatı (kiriş boyunca: en az 2Ø12, üstte büyük mesnet üst donatısının en az "
        "dörtte biri)",
        "yeniden tasarlandı ve denetlendi",
        "evet",
        "hayır",
    }},
}};

// Indexed by the plain number of an input field, from 0 to kFieldCount - 1. Just the cover has a
// Turkish symbol of its own; the other symbols are the same in both rows.
constexpr std::array<std::array<std::string_view, kFieldCount>, kLanguages> kFieldSymbols = {{
    {{"Fcd", "Fyd", "Cover", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"}},
    {{"Fcd", "Fyd", "Pas payı", "Bw", "D", "Bt", "Dt", "Mg", "Mq", "Me", "Mw"}},
}};

// Runs parallel to kFieldSymbols, so the two are read with the same index: field 2 is "Cover"
// there and "to the bars' centroid" here. A new input field has to be inserted at the same place
// in all four rows.
constexpr std::array<std::array<std::string_view, kFieldCount>, kLanguages> kFieldMeanings = {{
    {{"design strength of the concrete", "design strength of the steel", "to the bars' centroid",
      "web width", "overall depth", "flange width", "flange thickness", "dead-load moment",
      "live-load moment", "earthquake moment", "wind moment"}},
    {{"beton tasarım dayanımı", "çelik tasarım dayanımı", "donatı eksenine", "gövde genişliği",
      "kesit yüksekliği", "tabla genişliği", "tabla kalınlığı", "sabit yük momenti",
      "hareketli yük momenti", "deprem momenti", "rüzgâr momenti"}},
}};

// Taken from the enum's closing Count, so both rows below grow when a limit is added.
constexpr std::size_t kLimits = static_cast<std::size_t>(Limit::Count);
// Each text states the condition that was broken, not the one required: "Mr < M" means that the
// bars resist less than the design moment. A new entry should be worded the same way round.
constexpr std::array<std::array<std::string_view, kLimits>, kLanguages> kLimitTexts = {{
    {{"Mr < M", "rho < rho min", "rho > 2 %", "c > c limit"}},
    {{"Mr < M", "ρ < ρmin", "ρ > %2", "c > c sınır"}},
}};

// Span first, support second: LocationText picks the column with a comparison of its own, so this
// order is tied to that function and not to the enum's numbering.
constexpr std::array<std::array<std::string_view, 2>, kLanguages> kLocationTexts = {{
    {{"span", "support"}},
    {{"Açıklık", "Mesnet"}},
}};
// Bottom first, top second, the order FaceText counts on.
constexpr std::array<std::array<std::string_view, 2>, kLanguages> kFaceTexts = {{
    {{"bottom", "top"}},
    {{"alt", "üst"}},
}};

} // namespace

// An identifier that ignores the language; the word shown to a reader comes from LocationText. A
// location other than Support reads as "span".
std::string_view LocationName(Location location) {
    return location == Location::Support ? "support" : "span";
}

namespace {
// Load combinations 1 to 5 at indexes 0 to 4. They are symbols and numbers alone, so one table
// serves both languages; the escapes write a true minus sign instead of a hyphen, which matters to
// anyone who searches or compares the text.
constexpr std::string_view kCombinationFormulas[] = {
    "1.4 Mg + 1.6 Mq",      "Mg + 1.3 Mq + 1.3 Mw", "Mg + Mq + Me",
    "0.9 Mg \u2212 1.3 Mw", "0.9 Mg \u2212 Me",
};
// The literal 5 is also the upper bound in CombinationFormula: a sixth formula needs both numbers
// changed, or it could not be reached.
static_assert(std::size(kCombinationFormulas) == 5, "a formula for every combination");
} // namespace

// Combinations count from 1, so 3 reads index 2, "Mg + Mq + Me". The range is tested before the
// subtraction is used as an index: 0, a negative number or 6 gives an empty view instead of a read
// outside the table.
std::string_view CombinationFormula(int combination) {
    return combination >= 1 && combination <= 5 ? kCombinationFormulas[combination - 1]
                                                : std::string_view();
}

// Lists why a beam fails: first the failures already collected from its rows, then the names of
// its own failing warnings. The row failures are copied, so the result passed in stays as it was,
// and nothing is sorted or checked for duplicates.
std::vector<std::string> BeamFailures(const BeamResult &beam) {
    std::vector<std::string> fails = beam.rowFailures;
    // FailsBeam decides which warnings count against the beam. The others are left out here, so an
    // empty list does not mean that the beam has no warnings.
    for (WarningCode code : beam.warnings.List())
        if (FailsBeam(code))
            fails.emplace_back(WarningCodeName(code));
    return fails;
}

// Tells where the K1 factor came from, as a note to put straight after a value: both forms begin
// with a space. When the concrete class supplied it, the class name goes between two fragments, so
// a class named C30 gives " (TS500 for C30)" in English; otherwise the note names the band of Fcd.
std::string K1SourceText(const SectionResult &result, Language language) {
    const DetailWords &w = DetailWordsIn(language);
    if (!result.K1OfClass())
        return std::string(w.k1OfBand);
    // The fragments are views, and views do not add up with +, so each is made a string first.
    return std::string(w.k1OfClass[0]) + std::string(ClassName(result.materials.concrete)) +
           std::string(w.k1OfClass[1]);
}

// Explains which materials are refused for earthquake, or returns an empty string when none is.
// The text names the concrete, the steel or both, and has no heading of its own, so the caller
// supplies the words in front of it.
std::string SeismicMaterialsText(const SectionResult &result, Language language) {
    if (!MaterialsRefused(result))
        return {};
    const DetailWords &w = DetailWordsIn(language);
    // Writes a strength with two decimals and the mark its language expects: 169.95 is "169.95" in
    // English and "169,95" in Turkish, whose word table is the one with typeset set.
    const auto number = [&](double value) {
        return w.typeset ? StyledFixed(value, 2, NumberStyle{','}) : Fixed(value, 2);
    };
    // Stays empty until a part is added, which is how the steel part knows whether a separator is
    // needed.
    std::string text;
    // A material given by class is shown by its class name. With no class the entered strength is
    // shown instead: an Fcd of 130 reads "concrete Fcd 130.00 kg/cm2 below C25".
    if (result.concreteBelowSeismicMinimum)
        text += std::string(w.seismicConcrete[0]) +
                (result.materials.concrete != ConcreteClass::None
                     ? std::string(ClassName(result.materials.concrete))
                     : "Fcd " + number(result.inputs.Fcd) + " kg/cm2") +
                std::string(w.seismicConcrete[1]);
    // Works like the concrete part, with "; " in front only when the concrete was refused too:
    // "concrete Fcd 130.00 kg/cm2 below C25; steel Fyd 2800.00 kg/cm2 below B420C". The right side
    // is built in full before it is appended, so text.empty() still tells whether the concrete
    // part was written.
    if (result.steelBelowSeismicMinimum)
        text += (text.empty() ? "" : "; ") + std::string(w.seismicSteel[0]) +
                (result.materials.steel != SteelClass::None
                     ? std::string(ClassName(result.materials.steel))
                     : "Fyd " + number(result.inputs.Fyd) + " kg/cm2") +
                std::string(w.seismicSteel[1]);
    return text;
}

// The word for a reader, in the chosen language. The comparison maps Support to 1 and any other
// value to 0, so the lookup does not depend on how Location is numbered.
std::string_view LocationText(Location location, Language language) {
    return At(kLocationTexts, language)[location == Location::Support ? 1 : 0];
}

// Top maps to 1 and any other face to 0, which fits the order of kFaceTexts however FaceSide is
// numbered.
std::string_view FaceText(FaceSide face, Language language) {
    return At(kFaceTexts, language)[face == FaceSide::Top ? 1 : 0];
}

// Picks the language's row, then the limit's text in it. Limit::Count is a size and not a limit:
// passed here, it would read one past the end.
std::string_view LimitText(Limit limit, Language language) {
    return At(At(kLimitTexts, language), limit);
}

// The fixed name of a warning, the same in both languages; WarningSentence gives the explanation
// that goes with it.
std::string_view WarningCodeName(WarningCode code) { return At(kWarningCodeNames, code); }

// Meant for output that must not change with the language; SectionCaseText gives the wording for a
// reader.
std::string_view SectionCaseName(SectionCase section) { return At(kSectionCaseNames, section); }

// The names stand in the order results, data error, fault. The array is local, but the views it
// holds point at literals, so the one returned stays valid after the function ends.
std::string_view StatusName(SectionStatus status) {
    constexpr std::string_view kNames[] = {"results", "data_error", "fault"};
    return At(kNames, status);
}

// Says only whether the section has designed compression steel. Whether that steel yields is a
// separate word, from CompressionSteelName, while ReinforcementText joins the two facts into one
// phrase.
std::string_view ReinforcementName(Reinforcement reinforcement) {
    return reinforcement == Reinforcement::Doubly ? "doubly" : "singly";
}

// The flag has a meaning for doubly reinforced passes, as in ReinforcementText; for a singly
// reinforced one the caller has to leave this word out.
std::string_view CompressionSteelName(bool yields) { return yields ? "yields" : "below_yield"; }

// Takes the wording from the exception type itself, so the message and what() cannot drift apart,
// and ends it with a full stop. The text is copied into a string before the temporary exception is
// destroyed.
std::string FaultMessage(FaultKind fault) { return std::string(CalcFault(fault).what()) + "."; }

// The short message of a result, in one fixed wording whatever the language: empty when there are
// results, one set sentence for a data error, the fault's own message otherwise. StatusSentence
// gives the longer explanation in the reader's language.
std::string Message(const SectionResult &result) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a status is added.
    switch (result.status) {
    case SectionStatus::Results:
        return {};
    case SectionStatus::DataError:
        return "Datada Hata Var";
    case SectionStatus::Fault:
        return FaultMessage(result.fault);
    }
    // Reached only by a status value outside the three cases; it gives that path a defined return
    // value.
    return {};
}

// Explains why a run gave no answer. Call it only for a data error or a fault: the status Results
// is not told apart here, and the fault field would then pick a sentence about a calculation that
// did not stop.
std::string_view StatusSentence(const SectionResult &result, Language language) {
    // The data error, then the faults in their order.
    constexpr std::array<std::array<std::string_view, 5>, kLanguages> kSentences = {{
        {{
            "Fcd, Fyd, Bw or D is zero: nothing was calculated.",
            "An operation of the calculation has no result (such as 0 / 0, or the square root "
            "of a negative number): the calculation stopped there and gives no answer. All four "
            "moments 0, or a cover of half the depth on a section that needs compression steel, "
            "lead here.",
            "A value was divided by zero: the calculation stopped there and gives no answer.",
            "A value grew beyond the range of numbers: the calculation stopped there and gives "
            "no answer. Check the units of the input.",
            "An iteration did not settle within its bound of passes: no answer. Only moments far "
            "beyond any beam lead here.",
        }},
        {{
            "Fcd, Fyd, Bw ya da D sıfır: hesap yapılmadı.",
            "Hesabın bir işleminin sonucu yok (0 / 0 ya da negatif bir sayının karekökü gibi): "
            "hesap orada durdu, sonuç yok. Dört momentin de 0 olması ya da basınç donatısı "
            "gereken bir kesitte pas payının yüksekliğin yarısı olması buraya götürür.",
            "Bir değer sıfıra bölündü: hesap orada durdu, sonuç yok.",
            "Bir değer sayıların sınırını aştı: hesap orada durdu, sonuç yok. Girdinin "
            "birimlerini denetleyin.",
            "Bir yineleme, izin verilen geçiş sayısında yakınsamadı: sonuç yok. Buraya yalnızca "
            "hiçbir kirişte olmayacak büyüklükte momentler götürür.",
        }},
    }};
    // Row 0 is the data error and fault number k sits at row 1 + k, so the fault numbered 1 reads
    // row 2, "A value was divided by zero". The four faults fill rows 1 to 4; a fifth needs a
    // sentence in both languages and a larger inner array.
    const std::size_t row =
        result.status == SectionStatus::DataError ? 0 : 1 + static_cast<std::size_t>(result.fault);
    return At(kSentences, language)[row];
}

// The long text of a warning, advice included. It holds no values from the calculation, so one
// literal serves each occurrence of the code and nothing is allocated.
std::string_view WarningSentence(WarningCode code, Language language) {
    return At(At(kWarningSentences, language), code);
}

// In English this returns the same words as SectionCaseName; in Turkish it returns a description,
// so it cannot be used as a key.
std::string_view SectionCaseText(SectionCase section, Language language) {
    return At(At(kSectionCaseTexts, language), section);
}

// Reduces two fields of a pass to one of three phrases: singly, doubly with the compression steel
// yielding, doubly with it below yield.
std::string_view ReinforcementText(const PassRecord &pass, Language language) {
    // Singly is tested first, because compressionYields says nothing about a pass without
    // compression steel: such a pass gets row 0 whatever the flag holds.
    const std::size_t row = pass.reinforcement == Reinforcement::Singly ? 0
                            : pass.compressionYields                    ? 1
                                                                        : 2;
    return At(kReinforcementTexts, language)[row];
}

// Count, the diameter sign, then the diameter: 5 bars of 16 give "5Ø16". BarsLabel and
// BarsWithArea build on it, so a change of form shows in them as well. The sign takes more than
// one byte in UTF-8, so size() is not the width on a page.
std::string BarsName(const BarArrangement &bars) {
    return std::to_string(bars.count) + "\u00D8" + std::to_string(bars.diameter);
}

// Diameter, a slash, then the spacing, with no units: a stirrup of 8 at a spacing of 10 gives
// "Ø8/10". The arguments are both int, so swapping them compiles and gives a plausible but wrong
// text.
std::string StirrupSpacingText(int stirrup, int spacing) {
    return "\u00D8" + std::to_string(stirrup) + "/" + std::to_string(spacing);
}

// One line for all the stirrups of a section: the confinement spacing with the length it covers,
// the middle spacing, then the legs when there is something to say about them.
std::string StirrupsText(const ShearDesign &shear, Language language) {
    // Without a design the spacings are no answer, so the phrase for it is returned before they
    // are read.
    if (!shear.designed)
        return std::string(Words(Phrase::NoStirrups, language));
    // With stirrup 8, sConfinement 10 and sMiddle 20 this gives "Ø8/10 2h=", the confinement
    // length as ValueText writes it, and ", Ø8/20". Both zones share one diameter; they differ in
    // spacing.
    std::string text = StirrupSpacingText(shear.stirrup, shear.sConfinement) +
                       " 2h=" + ValueText(shear.confinementLength) + ", " +
                       StirrupSpacingText(shear.stirrup, shear.sMiddle);
    // LegsText is empty for two legs. The comma is therefore added together with the text and
    // never left hanging at the end.
    const std::string legs = LegsText(shear.legs, language);
    if (!legs.empty())
        text += ", " + legs;
    return text;
}

// The same form for a single zone, without the 2h length: stirrup 10, spacing 8 and 4 legs give
// "Ø10/8, 4 legs" in English, and 2 legs give just "Ø10/8".
std::string ZoneStirrupsText(int stirrup, int spacing, int legs, Language language) {
    std::string text = StirrupSpacingText(stirrup, spacing);
    const std::string legsText = LegsText(legs, language);
    if (!legsText.empty())
        text += ", " + legsText;
    return text;
}

// Two legs are the ordinary stirrup and go unmentioned; callers test for the empty string before
// they add a separator. Other counts are written out, 4 as " legs" or " kollu" after the number.
std::string LegsText(int legs, Language language) {
    if (legs == 2)
        return {};
    // The leading space belongs to the word, so the number can be joined to it directly.
    constexpr std::string_view kLegs[kLanguages] = {" legs", " kollu"};
    return std::to_string(legs) + std::string(At(kLegs, language));
}

// Names the rule behind a stirrup spacing: the steel required, a fraction of the effective depth,
// a multiple of the thinnest longitudinal bar, or a fixed distance. The entries follow
// SpacingLimit, and the 5 is written by hand, so a new limit needs the size and both rows changed.
std::string_view SpacingLimitText(SpacingLimit limit, Language language) {
    constexpr std::array<std::array<std::string_view, 5>, kLanguages> kTexts = {{
        {{"required", "d/2", "d/4", "8 \u00D8 of the smallest bar", "15 cm"}},
        {{"gereken", "d/2", "d/4", "8 \u00D8 en ince boyuna çubuk", "15 cm"}},
    }};
    return At(At(kTexts, language), limit);
}

// Shows how the bars are split between two layers, as "(4+2)" for 4 in the first and 2 in the
// second. A single layer has no split to show and gives an empty string.
std::string LayersText(const BarArrangement &bars) {
    if (bars.Layers() == 1)
        return {};
    return "(" + std::to_string(bars.firstLayer) + "+" + std::to_string(bars.secondLayer) + ")";
}

// The bars' name, with the split added when there are two layers: "6Ø16 (4+2)", but plain "3Ø16"
// for one.
std::string BarsLabel(const BarArrangement &bars) {
    std::string text = BarsName(bars);
    // LayersText would be empty for one layer, but the space before it would not: without this
    // test the label would end in a blank.
    if (bars.Layers() > 1)
        text += " " + LayersText(bars);
    return text;
}

// Adds the steel area with two decimals and no unit, so the caller or its heading has to name the
// unit. An area of 6.03 gives "3Ø16 = 6.03", or "3Ø16 = 6,03" when decimalMark is a comma.
std::string BarsWithArea(const BarArrangement &bars, char decimalMark) {
    // A point goes through the plain formatter; any other mark goes through the styled one, which
    // takes the mark as an argument.
    std::string text = BarsName(bars) + " = " +
                       (decimalMark == '.' ? Fixed(bars.area, 2)
                                           : StyledFixed(bars.area, 2, NumberStyle{decimalMark}));
    if (bars.Layers() > 1)
        text += " " + LayersText(bars);
    return text;
}

// Filled by position, so the order is that of the fields of DetailWords, and kTurkishDetail must
// match it entry for entry. Neighbouring strings have the same type: two swapped ones compile and
// come out in the wrong places. Many entries are fragments set around a value and carry their own
// spaces and punctuation, as in " legs " and " mm apart"; trimming one would run words and numbers
// together.
constexpr DetailWords kEnglishDetail = {
    "line",
    "cover",
    ": the positive moment puts the ",
    " in tension",
    {"pass", "Mu", "Md", "section", "reinforcement", "iter.", "Ast"},
    "positive",
    "reversal",
    "env. ",
    "bars as built",
    "clear cover",
    "stirrup",
    "aggregate",
    {"face", "required", "minimum", "provide", "ratio", "bars"},
    "or ",
    "support: bottom bars ",
    " of the top's",
    ", at least ",
    "no steel per face: the governing moment Md is negative",
    "no steel per face: the steel is negative, or Bw or Deff is not positive",
    "check of the ",
    " in tension under ",
    " (no bars to check)",
    "shear",
    " governs",
    ", not seismic: no TBDY limit",
    "earthquake shear",
    " legs ",
    " mm apart",
    " (chosen)",
    ": none designed, Vd exceeds Vmax",
    "Asw/s required ",
    ", minimum ",
    ", in the zones ",
    " (concrete not counted there)",
    "stirrups ",
    "; s required ",
    "between the zones ",
    "; in the zones, over 2h = ",
    " cm from the column face, ",
    ", the first stirrup within 5 cm of the face",
    "shear check",
    "warnings",
    "beam",
    ", confinement zones 2h = ",
    {"left support", "right support"},
    "Mr, in tension: top ",
    "Mp = 1.4 Mr: top ",
    "Mp,i + Mp,j: ",
    {"hogging left", "hogging right"},
    " (Vdy column)",
    "Ve given on the row (Vcap) ",
    "capacity shear not worked out",
    "beam check",
    "continuous bars: top ",
    " raised for continuity: ",
    "between the zones, along the span: ",
    "no middle zone: the confinement zones overlap, their stirrups run the whole span",
    " (overlapping: the whole span)",
    "Vcap on the row ",
    " is below the computed Ve: not taken",
    "failing: ",
    "the beam holds when every check of its rows holds, each row had something checked, and no "
    "warning of the beam's own fails it",
    false,
    "2%",
    false,
    12,
    8,
    5,
    9,
    false,
    {" (TS500 for ", ")"},
    " (band of Fcd)",
    "refused for earthquake (TBDY 2018 7.2.5): ",
    {"concrete ", " below C25"},
    {"steel ", " below B420C"},
};

// The same fields in the same order as the English table. Word order differs between the
// languages, so a sentence is cut where its value goes and each half is worded to suit: the face
// stands between ": the positive moment puts the " and " in tension" in English, and between ":
// pozitif moment " and " yüzü çeker" here. Translate both halves together. The flags are true here
// and false in English.
constexpr DetailWords kTurkishDetail = {
    "satır",
    "pas payı",
    ": pozitif moment ",
    " yüzü çeker",
    {"hesap", "Mu", "Md", "kesit", "donatı", "it.", "Ast"},
    "pozitif",
    "ters",
    "zarf ",
    "çubuklar",
    "net pas payı",
    "etriye",
    "agrega",
    {"yüz", "gereken", "en az", "konacak", "oran", "çubuklar"},
    "ya da ",
    "mesnet: alt çubuklar üsttekilerin ",
    "",
    ", en az ",
    "yüzlere göre donatı yok: tasarım momenti Md negatif",
    "yüzlere göre donatı yok: donatı negatif ya da Bw veya Deff pozitif değil",
    "kontrol, ",
    " yüz çekmede, ",
    " (denetlenecek çubuk yok)",
    "kesme",
    " belirleyici",
    ", deprem etkisi yok: TBDY sınırı uygulanmaz",
    "deprem kesmesi",
    " kollu, kollar arası ",
    " mm",
    " (program seçti)",
    ": hesaplanmadı, Vd Vmax'ı aşıyor",
    "gereken Asw/s ",
    ", en az ",
    ", sarılma bölgelerinde ",
    " (orada beton katkısı yok)",
    "etriye ",
    "; gereken s ",
    "bölgeler arasında ",
    "; sarılma bölgelerinde, kolon yüzünden 2h = ",
    " cm boyunca, ",
    ", ilk etriye yüzden en çok 5 cm",
    "kesme kontrolü",
    "uyarılar",
    "kiriş",
    ", sarılma bölgeleri 2h = ",
    {"sol mesnet", "sağ mesnet"},
    "Mr, çekmedeki yüz: üst ",
    "Mp = 1,4 Mr: üst ",
    "Mp,i + Mp,j: ",
    {"sol uç negatif momentte", "sağ uç negatif momentte"},
    " (Vdy sütunu)",
    "Ve satırda verilmiş (Vcap) ",
    "kapasite kesmesi hesaplanmadı",
    "kiriş kontrolü",
    "sürekli çubuklar: üst ",
    " süreklilik için artırıldı: ",
    "bölgeler arasında, açıklık boyunca: ",
    "orta bölge yok: sarılma bölgeleri üst üste biniyor, etriyeleri bütün açıklık boyunca sürer",
    " (üst üste biniyor: bütün açıklık)",
    "satırdaki Vcap ",
    " hesaplanan Ve'den küçük: alınmadı",
    "sağlanmayan: ",
    "kiriş, satırlarının her denetimi sağlandığında, her satırda bir denetim yapıldığında ve "
    "kirişin kendi uyarılarından hiçbiri onu geçersiz kılmadığında uygundur",
    true,
    "%2",
    true,
    10,
    10,
    4,
    8,
    true,
    {" (TS500, ", ")"},
    " (Fcd bandı)",
    "deprem için kabul edilmez (TBDY 2018 7.2.5): ",
    {"beton ", " C25'ten düşük"},
    {"çelik ", " B420C'den düşük"},
};

// An identifier for the direction of sway, the same in both languages; left comes first, as Sway
// must number it. The wording for a reader is among the DetailWords.
std::string_view SwayName(Sway sway) {
    constexpr std::string_view kNames[] = {"hogging_left", "hogging_right"};
    return At(kNames, sway);
}

// A fixed name for an end of the beam, by its index: left is 0, right is 1.
std::string_view BeamEndName(BeamEnd end) {
    constexpr std::string_view kNames[] = {"left", "right"};
    // Compares the number of names with kBeamEnds, the constant for the ends of a beam, so the two
    // cannot come apart unnoticed; the order is still for the maintainer to keep.
    static_assert(std::size(kNames) == kBeamEnds, "a name for every end");
    return At(kNames, end);
}

// Returns a reference to one of the two constant tables, valid for the whole run, so callers may
// keep it. The lookup goes through pointers on purpose: At returns a copy, and a copy of a pointer
// still leads to the real table, whereas a copied DetailWords would be gone when the function
// returned.
const DetailWords &DetailWordsIn(Language language) {
    static constexpr const DetailWords *kTables[kLanguages] = {&kEnglishDetail, &kTurkishDetail};
    return *At(kTables, language);
}

// Built like DetailWordsIn, with the tables inside the function. They must stay static: the
// reference returned outlives the call, and constexpr pointers can hold only the addresses of
// static objects.
const SummaryWords &SummaryWordsIn(Language language) {
    // The first entry is the decimal mark, a character and not a string; the fragments after it
    // carry their own spaces, since values are set between them.
    static constexpr SummaryWords kEnglish{
        '.',       " (tension)",    "required ",     "provide ",
        "Check, ", " in tension: ", "Shear check: ", "stirrups "};
    static constexpr SummaryWords kTurkish{
        ',',         " (çekme)",   "gereken ",         "konacak ",
        "Kontrol, ", " çekmede: ", "Kesme kontrolü: ", "etriye "};
    // English first, as in the other bilingual tables; the order follows Language.
    static constexpr const SummaryWords *kTables[kLanguages] = {&kEnglish, &kTurkish};
    return *At(kTables, language);
}

// Chooses the language from a locale name such as the environment gives. Turkish needs an exact
// lower-case "tr" before the first separator; the rest falls back to English, including an empty
// name, "C" and "en_US.UTF-8".
Language LanguageOfLocale(std::string_view locale) {
    // "tr", "tr_TR", "tr_TR.UTF-8", "tr_TR@euro": the language before any
    // territory, encoding or modifier.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    // The whole part is compared and not a prefix, so a longer language code that merely begins
    // with "tr" is not taken for Turkish.
    return language == "tr" ? Language::Turkish : Language::English;
}

// The lookup behind the fixed phrases, used here by StirrupsText and meant for the result of
// VerdictPhrase as well. Phrase::Count is the table's size and must not be passed.
std::string_view Words(Phrase phrase, Language language) {
    return At(At(kPhraseTexts, language), phrase);
}

// The unit an input quantity is entered in, with a raised 2 and a middle dot. The symbols are the
// same in both languages.
std::string_view UnitSymbol(Quantity quantity) {
    constexpr std::string_view kUnits[] = {"kg/cm\u00B2", "cm", "t\u00B7cm", "t"};
    // Force is taken as the last Quantity, so its value plus one is their number. A quantity added
    // after it would not be counted here: put new ones before Force, or name the new last one in
    // this check.
    static_assert(std::size(kUnits) == static_cast<std::size_t>(Quantity::Force) + 1,
                  "a unit for every quantity");
    return At(kUnits, quantity);
}

namespace {
// The number of units, from the enum's closing Count; both tables below are checked against it.
constexpr std::size_t kUnits = static_cast<std::size_t>(Unit::Count);
// Typeset symbols, with raised digits and the middle dot, in the order of Unit.
constexpr std::string_view kUnitSymbols[] = {
    "", "kg/cm\u00B2", "cm", "cm\u00B2", "cm\u00B2/cm", "mm", "t", "t\u00B7cm"};
static_assert(std::size(kUnitSymbols) == kUnits, "a symbol for every unit");
// The plainer spelling of the same units, with "cm2" where the symbol has a raised 2. The middle
// dot of the moment unit stays, so this table is not pure ASCII either.
constexpr std::string_view kUnitTexts[] = {"",       "kg/cm2", "cm", "cm2",
                                           "cm2/cm", "mm",     "t",  "t\u00B7cm"};
static_assert(std::size(kUnitTexts) == kUnits, "a text for every unit");
} // namespace

// Shares its name with the function for Quantity; the argument's enum type selects between them.
// This one knows more units, such as areas and mm, and spells the common ones alike.
std::string_view UnitSymbol(Unit unit) { return At(kUnitSymbols, unit); }

// Turns a verdict into a phrase, which Words then puts into a language.
Phrase VerdictPhrase(const CheckVerdict &verdict) {
    // Comes first because holds means nothing until something was checked: a check that was not
    // made must read neither as passed nor as failed.
    if (!verdict.checked)
        return Phrase::NotChecked;
    return verdict.holds ? Phrase::Holds : Phrase::Fails;
}

// For output that should do without raised digits; UnitSymbol gives the typeset form of the same
// unit.
std::string_view UnitText(Unit unit) { return At(kUnitTexts, unit); }

// The field is a bare number and not an enum, and it is not checked: it has to be below
// kFieldCount.
std::string_view FieldSymbol(std::size_t field, Language language) {
    return At(kFieldSymbols, language)[field];
}

// Takes the same field number as FieldSymbol, so one loop counter can fetch a symbol and its
// explanation.
std::string_view FieldMeaning(std::size_t field, Language language) {
    return At(kFieldMeanings, language)[field];
}

// The symbols of the shear inputs by position, Vg at 0 to Vcap at 4, in either language. The index
// must be below kShearInputCount.
std::string_view ShearForceSymbol(std::size_t input) {
    static constexpr std::string_view kSymbols[] = {"Vg", "Vq", "VE", "Vw", "Vcap"};
    // A new shear input stops the build here until its symbol is added; put it at the position the
    // input has among the others.
    static_assert(std::size(kSymbols) == kShearInputCount, "a symbol for every shear force");
    return At(kSymbols, input);
}

} // namespace kesit
