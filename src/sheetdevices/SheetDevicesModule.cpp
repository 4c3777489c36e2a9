// The plan devices module's function table, registered when the module is
// loaded (or, in a binary that links its objects, at its start).

#include "SheetPrinting.h"
#include "SvgSheet.h"

namespace {

const SheetDeviceFunctions functions{&writeSvgSheet, &printSheet};

[[maybe_unused]] const bool registeredAtLoad = [] {
    registerPlanDevices(&functions);
    return true;
}();

}  // namespace
