#include "run/section_result.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "calc/design_state.h"
#include "calc/field_text.h"
#include "detailing/code_limits.h"
#include "detailing/names.h"

namespace kesit {

namespace {

// A field as the window takes it when typed: the key filter turns a comma
// into a period before the field sees it.
double ReadTypedField(std::string_view text, std::string &scratch) {
    // Text without a comma is read in place; the copy into scratch is made for the others, and its
    // room serves again for the next field.
    if (text.find(',') == std::string_view::npos)
        return ReadFieldValue(text);
    scratch.assign(text);
    for (char &ch : scratch)
        if (ch == ',')
            ch = '.';
    return ReadFieldValue(scratch);
}

// Fcd and Fyd, the first two fields, may come from a class instead.
bool GivenByClass(const MaterialClasses &classes, std::size_t field) {
    return (field == 0 && classes.concrete != ConcreteClass::None) ||
           (field == 1 && classes.steel != SteelClass::None);
}

// An identity conversion returns the value untouched. Otherwise it multiplies before dividing: 30
// with multiply 10 and divide 4 gives 300, then 75.
double Convert(double value, const UnitConversion &conversion) {
    if (conversion.IsIdentity())
        return value;
    // Checked like every step of the calculation: a value pushed beyond
    // the double range is an overflow, not an infinite beam.
    return ((Term(value) * conversion.multiply) / conversion.divide).value();
}

// Puts a section just described to the checks of its set that take input
// values or keep an outcome (the program's own read the detail and the
// stirrups alone, and a set of them alone keeps nothing more), keeping what
// they take and find, and their warnings.
void PutToChecks(const EvaluationOptions &options, const DetailOptions &detail,
                 SectionResult &result) {
    const CheckSet &checks = result.Checks();
    if (!checks.KeepsFindings())
        return;
    auto findings = std::make_shared<CheckFindings>();
    if (options.checkInputs)
        findings->inputs = *options.checkInputs;
    result.findings = findings;
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        Warnings warnings;
        std::shared_ptr<const CheckOutcome> outcome =
            checks.Blocks()[i]->Evaluate(SubjectOf(result, i), detail, warnings);
        if (!outcome)
            continue;
        findings->outcomes.emplace_back(checks.Blocks()[i], std::move(outcome));
        result.detail.warnings.Merge(warnings);
        result.warnings.Merge(warnings);
    }
}

// TBDY 2018 7.2.5 on the materials of a section that resists earthquake:
// concrete of C25 at least (a class's fck, else the design strength
// entered against C25's) and steel of ductility class C (a class, else
// the design strength entered against the least admitted).
void JudgeSeismicMaterials(const InputValues &in, const MaterialClasses &classes,
                           const ShearInput *shear, SectionResult &result) {
    if (!ResistsEarthquake(in, shear))
        return;
    result.concreteBelowSeismicMinimum =
        classes.concrete != ConcreteClass::None
            ? CharacteristicStrength(classes.concrete) < kSeismicLeastFck
            : in.Fcd < SeismicLeastFcd();
    result.steelBelowSeismicMinimum = classes.steel != SteelClass::None
                                          ? !DuctilityClassC(classes.steel)
                                          : in.Fyd < kSeismicLeastFyd;
}

// Converts the values read and runs the design; describes the run with
// detail options.
void Evaluate(double (&v)[kFieldCount], const EvaluationOptions &options, SectionResult &result) {
    if (options.conversions)
        for (std::size_t i = 0; i < kFieldCount; ++i)
            if (!GivenByClass(options.materials, i))
                v[i] = Convert(v[i], (*options.conversions)[i]);
    const MaterialClasses &classes = options.materials;
    if (classes.concrete != ConcreteClass::None)
        v[0] = DesignStrength(classes.concrete);
    if (classes.steel != SteelClass::None)
        v[1] = DesignStrength(classes.steel);
    result.materials = classes;
    result.inputsRead = true;
    result.inputs = MomentsForDesign(ValuesInOrder(v), options.location, options.momentSigns);
    for (std::size_t i = kMgField; i < kFieldCount; ++i)
        v[i] = result.inputs.*kFields[i].value;
    // A named concrete class has TS500's K1 for its fck; entered strengths
    // take the method's bands.
    const bool k1OfClass = classes.concrete != ConcreteClass::None;
    JudgeSeismicMaterials(result.inputs, classes, options.hasShear ? &options.shear : nullptr,
                          result);
    Warnings materials;
    if (result.concreteBelowSeismicMinimum || result.steelBelowSeismicMinimum)
        materials.Add(WarningCode::MaterialBelowSeismicMinimum);
    // The row's stirrup fixes what it gives, over the run's.
    std::optional<DetailOptions> detail;
    if (options.detail) {
        detail = *options.detail;
        detail->k1OfClass = k1OfClass;
        if (options.stirrup[kStirrupDiameterField] > 0) {
            detail->layout.stirrup = options.stirrup[kStirrupDiameterField];
            detail->stirrupGiven = true;
        }
        if (options.stirrup[kStirrupLegsField] > 0) {
            detail->legs = options.stirrup[kStirrupLegsField];
            detail->legsGiven = true;
        }
        result.warnings = InputWarnings(result.inputs, options.location, *detail);
        result.warnings.Merge(materials);
    }
    if (options.location == Location::Support && IsFlanged(result.inputs))
        v[5] = v[6] = 0; // the web's rectangle
    const RunOutcome outcome =
        k1OfClass ? RunDesignWithK1(StressBlockFactor(classes.concrete), v[0], v[1], v[2], v[3],
                                    v[4], v[5], v[6], v[7], v[8], v[9], v[10])
                  : RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    if (outcome == RunOutcome::DataError) {
        result.status = SectionStatus::DataError;
        return;
    }
    result.Ast = State.Ast.value();
    result.Asb = State.Asb.value();
    if (detail) {
        if (options.hasShear) {
            SectionWithShear both = DescribeRunWithShear(result.inputs, options.location,
                                                         options.shear, *detail, options.cache);
            result.detail = both.detail;
            result.hasShear = true;
            result.shear = both.shear;
            result.detail.warnings.Merge(result.shear.warnings);
        } else {
            result.detail = DescribeRun(result.inputs, options.location, *detail,
                                        options.cache ? &options.cache->Capacities() : nullptr);
        }
        result.detail.warnings.Merge(materials);
        result.warnings = result.detail.warnings;
        PutToChecks(options, *detail, result);
    } else if (options.resultWarnings) {
        result.warnings = DescribeResults(result.inputs, options.location).warnings;
    }
}

// Reads the eleven values with `read` and evaluates them; a fault while
// reading ends the reading at that field, as it does in the window.
template <typename ReadValue>
SectionResult EvaluateWith(const EvaluationOptions &options, ReadValue read) {
    SectionResult result;
    result.hasDetail = options.detail != nullptr;
    result.location = options.location;
    result.checks = options.checks;
    try {
        double v[kFieldCount];
        for (std::size_t i = 0; i < kFieldCount; ++i)
            v[i] = GivenByClass(options.materials, i) ? 0 : read(i);
        Evaluate(v, options, result);
    } catch (const CalcFault &fault) {
        result.status = SectionStatus::Fault;
        result.fault = fault.kind();
    }
    return result;
}

} // namespace

SectionResult EvaluateSection(const std::string_view (&fields)[kFieldCount],
                              const EvaluationOptions &options) {
    std::string scratch;
    return EvaluateWith(options, [&](std::size_t i) {
        return options.reading == FieldReading::Typed ? ReadTypedField(fields[i], scratch)
                                                      : ReadFieldValue(fields[i]);
    });
}

SectionResult EvaluateValues(const double (&values)[kFieldCount],
                             const EvaluationOptions &options) {
    return EvaluateWith(options, [&](std::size_t i) { return values[i]; });
}

CheckSubject SubjectOf(const SectionResult &result, std::size_t index) {
    CheckSubject subject;
    subject.inputs = &result.inputs;
    subject.location = result.location;
    subject.warnings = &result.warnings;
    // The program's own checks take their inputs through the section's
    // stirrups; only a set beyond them keeps the values.
    if (result.findings) {
        subject.values = &result.findings->inputs;
        subject.first = result.Checks().FirstInput(index);
    }
    if (result.status == SectionStatus::Results && result.hasDetail) {
        subject.detail = &result.detail;
        subject.shear = result.hasShear ? &result.shear : nullptr;
    }
    return subject;
}

const CheckOutcome *OutcomeOf(const SectionResult &result, const CheckBlock &block) {
    if (result.findings)
        for (const auto &[owner, outcome] : result.findings->outcomes)
            if (owner == &block)
                return outcome.get();
    return nullptr;
}

bool MaterialsRefused(const SectionResult &result) {
    // With the detail, as the warning that says so.
    return result.status == SectionStatus::Results && result.hasDetail &&
           (result.concreteBelowSeismicMinimum || result.steelBelowSeismicMinimum);
}

bool SectionHolds(const SectionResult &result, bool &checked) {
    const CheckSet &checks = result.Checks();
    // Materials an earthquake-resisting member may not take: the section is
    // refused whatever its checks find (each keeps its own verdict).
    bool holds = !MaterialsRefused(result);
    checked = !holds;
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        const CheckVerdict verdict = block.Verdict(SubjectOf(result, i), OutcomeOf(result, block));
        if (!verdict.applies)
            continue;
        holds = holds && verdict.holds;
        checked = checked || verdict.checked;
    }
    return holds;
}

std::string FailedChecks(const SectionResult &result, bool &checked) {
    const CheckSet &checks = result.Checks();
    std::string failed;
    checked = false;
    for (std::size_t i = 0; i < checks.Count(); ++i) {
        const CheckBlock &block = *checks.Blocks()[i];
        const CheckSubject subject = SubjectOf(result, i);
        const CheckOutcome *outcome = OutcomeOf(result, block);
        const CheckVerdict verdict = block.Verdict(subject, outcome);
        if (!verdict.applies)
            continue;
        // A check that fails is named, whatever it names itself.
        const std::size_t before = failed.size();
        block.Failures(subject, outcome, failed);
        if (!verdict.holds && failed.size() == before)
            failed += (failed.empty() ? "" : " ") + std::string(block.Name());
        checked = checked || verdict.checked;
    }
    // The materials last, after every check's own verdict.
    if (MaterialsRefused(result)) {
        failed += (failed.empty() ? "" : " ") + std::string(kSeismicMaterialsName);
        checked = true;
    }
    return failed;
}

SectionResult EvaluateRecord(const InputRecord &record, const EvaluationOptions &options) {
    return record.hasNumbers ? EvaluateValues(record.numbers, options)
                             : EvaluateSection(record.values, options);
}

HeldSection::HeldSection(const InputRecord &record, const EvaluationOptions &evaluation)
    : line_(record.line), hasId_(record.hasId), id_(record.id), hasNumbers_(record.hasNumbers),
      evaluation_(evaluation) {
    if (hasNumbers_)
        std::copy(std::begin(record.numbers), std::end(record.numbers), numbers_);
    else
        for (std::size_t i = 0; i < kFieldCount; ++i)
            values_[i].assign(record.values[i]);
    converts_ = evaluation.conversions != nullptr;
    if (converts_)
        conversions_ = *evaluation.conversions;
    checkInputsGiven_ = evaluation.checkInputs != nullptr;
    if (checkInputsGiven_)
        checkInputs_ = *evaluation.checkInputs;
}

SectionResult HeldSection::Evaluate(DetailCache *cache) const {
    EvaluationOptions evaluation = evaluation_;
    if (converts_)
        evaluation.conversions = &conversions_;
    if (checkInputsGiven_)
        evaluation.checkInputs = &checkInputs_;
    evaluation.cache = cache;
    if (hasNumbers_)
        return EvaluateValues(numbers_, evaluation);
    std::string_view values[kFieldCount];
    for (std::size_t i = 0; i < kFieldCount; ++i)
        values[i] = values_[i];
    return EvaluateSection(values, evaluation);
}

bool GivesShearForces(const HeaderLayout &layout, const CheckSet &checks) {
    const std::size_t shear = checks.ShearForcesCheck();
    return shear < checks.Count() && layout.GivesInputs(checks.FirstInput(shear), kShearInputCount);
}

EvaluationOptions EvaluationFor(const RunOptions &options, bool detail,
                                const FieldConversions *conversions, const InputRecord *record) {
    EvaluationOptions evaluation;
    evaluation.conversions = conversions;
    evaluation.detail = detail ? &options.detailing : nullptr;
    evaluation.location = record && record->hasLocation ? record->location : options.location;
    evaluation.momentSigns = options.momentSigns;
    if (record)
        evaluation.materials = record->materials;
    if (options.materials.concrete != ConcreteClass::None)
        evaluation.materials.concrete = options.materials.concrete;
    if (options.materials.steel != SteelClass::None)
        evaluation.materials.steel = options.materials.steel;
    evaluation.checks = options.checks;
    if (record) {
        evaluation.stirrup = record->stirrup;
        if (record->checkInputs.given != 0)
            evaluation.checkInputs = &record->checkInputs;
    }
    // A row's own shear forces, any of them given, else the command line's;
    // a set without the stirrups' check designs none.
    if (!evaluation.checkInputs && !options.hasShear)
        return evaluation;
    const CheckSet &checks = options.checks ? *options.checks : BuiltInChecks();
    const std::size_t shear = checks.ShearForcesCheck();
    if (shear == checks.Count())
        return evaluation;
    if (evaluation.checkInputs &&
        record->checkInputs.AnyGiven(checks.FirstInput(shear), kShearInputCount)) {
        evaluation.hasShear = true;
        evaluation.shear = ShearInputFrom(record->checkInputs, checks.FirstInput(shear));
    } else if (options.hasShear) {
        evaluation.hasShear = true;
        evaluation.shear = options.shear;
    }
    return evaluation;
}

} // namespace kesit
