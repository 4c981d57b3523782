// Writes the sheet of the longest page a section can have: a support with
// its shear designed for the capacity shear, a name of 60 characters and a
// note, and every warning a section can be given at once. No input reaches
// all of them together (some exclude others); the page is laid out for
// the words, so the longest text is what has to fit.
// usage: every_warning_sheet OUT.pdf
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "report/calculation_sheet.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: every_warning_sheet OUT.pdf\n");
        return 2;
    }
    // No display needed: offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    using namespace kesit;
    // Building15's first support, in the program's units (kg/cm², cm, t·cm, t).
    const std::string_view fields[kFieldCount] = {
        "203.94", "3724.18", "5", "30", "60", "0", "0", "1223.66", "611.83", "917.74", "0"};
    const DetailOptions detail;
    ShearInput shear;
    shear.Vg = 9.687;
    shear.Vq = 4.844;
    shear.Ve = 5.099;
    shear.hasCapacity = true;
    shear.Vcap = 22.434;
    EvaluationOptions options;
    options.detail = &detail;
    options.location = Location::Support;
    options.hasShear = true;
    options.shear = shear;
    SheetSection section;
    section.result = EvaluateSection(fields, options);
    if (section.result.status != SectionStatus::Results || !section.result.hasShear) {
        std::fprintf(stderr, "the section was not designed\n");
        return 1;
    }
    // A section's own warnings: those after them are a beam's, said on the
    // beam's page.
    const int sectionWarnings = static_cast<int>(WarningCode::BeamIncomplete);
    for (int code = 0; code < sectionWarnings; ++code)
        section.result.warnings.Add(static_cast<WarningCode>(code));
    section.hasId = true;
    section.id = "K201 sol mesnet, 2. kat C aksı, D-E arası (asansör kuyusu)";
    section.line = 2;
    section.entered.extras = {{"Konum", "Sol mesnet"},
                              {"Not", "Kuyu perdesine saplanan kiriş; mesnet yüzünde ölçüldü."}};
    SheetOptions sheet;
    sheet.date = SheetDate();
    QString error;
    if (!WriteCalculationSheet(QString::fromLocal8Bit(argv[1]), {section}, sheet, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    // How many warnings the sheet must show: the test counts them on the page.
    std::printf("%d\n", sectionWarnings);
    return 0;
}
