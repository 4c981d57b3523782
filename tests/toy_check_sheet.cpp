// Writes the calculation sheet of two sections put to the toy check (see
// toy_check.h), one within its limit and one beyond it: the sheet paints a
// check it has no layout for from its rows.
// usage: toy_check_sheet OUT.pdf
#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "report/calculation_sheet.h"
#include "toy_check.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: toy_check_sheet OUT.pdf\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    using namespace kesit;
    const DetailOptions detail;
    std::vector<SheetSection> sections;
    // 30 x 60 cm with spans of 6 m (L/D 10) and 12 m (L/D 20).
    for (const double span : {600.0, 1200.0}) {
        const double values[kFieldCount] = {130, 3650, 3, 30, 60, 0, 0, 1500, 800, 0, 0};
        CheckInputValues inputs;
        inputs.Give(testing::WithToy().FirstInput(2), span);
        EvaluationOptions options;
        options.detail = &detail;
        options.checks = &testing::WithToy();
        options.checkInputs = &inputs;
        SheetSection section;
        section.line = sections.size() + 1;
        section.hasId = true;
        section.id = span < 1000 ? "K1" : "K2";
        section.result = EvaluateValues(values, options);
        sections.push_back(section);
    }
    SheetOptions options;
    options.date = QDate(2027, 1, 3);
    QString error;
    if (!WriteCalculationSheet(QString::fromLocal8Bit(argv[1]), sections, options, &error)) {
        std::fprintf(stderr, "toy_check_sheet: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
