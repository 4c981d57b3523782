#include "detailing/bending_check.h"
#include "detailing/check_block.h"
#include "detailing/shear_check.h"

namespace kesit {

const CheckSet &BuiltInChecks() {
    // A new check is registered here, after those whose reports come
    // before it.
    static const CheckSet checks = [] {
        CheckSet set;
        set.Register(BendingCheck());
        set.Register(ShearCheck());
        return set;
    }();
    return checks;
}

} // namespace kesit
