// Runs sections through the design run and prints each outcome in a form the
// reference transcription prints too: exact bits for the results.
//   input:  Fcd Fyd Cover Bw D Bt Dt Mg Mq Me Mw   (strtod syntax, hex allowed)
//   output: results <Ast %a> <Asb %a> | data-error | fault <kind>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "calc/design_state.h"

namespace {

const char *KindName(kesit::FaultKind kind) {
    switch (kind) {
    case kesit::FaultKind::InvalidOperation:
        return "invalid";
    case kesit::FaultKind::DivisionByZero:
        return "divzero";
    case kesit::FaultKind::Overflow:
        return "overflow";
    case kesit::FaultKind::NotConverged:
        return "notconverged";
    }
    return "?";
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        double v[11];
        int n = 0;
        std::string token;
        while (n < 11 && fields >> token)
            v[n++] = std::strtod(token.c_str(), nullptr);
        if (n == 0)
            continue;
        if (n != 11) {
            std::cerr << "expected 11 values: " << line << '\n';
            return 2;
        }
        try {
            auto outcome =
                kesit::RunDesign(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
            if (outcome == kesit::RunOutcome::DataError) {
                std::printf("data-error\n");
            } else {
                std::printf("results %a %a\n", kesit::State.Ast.value(), kesit::State.Asb.value());
            }
        } catch (const kesit::CalcFault &fault) {
            std::printf("fault %s\n", KindName(fault.kind()));
        }
    }
    return 0;
}
