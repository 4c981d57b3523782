# Flags every target of the project builds with, carried by one interface
# target so that the calc library, the front ends, the tests and the
# benchmarks cannot drift apart.
add_library(kesit_options INTERFACE)

target_compile_options(kesit_options INTERFACE
    # Warnings on for our own code.
    -Wall
    -Wextra
    -Wpedantic
    # No fused multiply-add: each product is rounded before it is added, so
    # the results follow the formulas' order and grouping bit for bit.
    -ffp-contract=off
    # Keep IEEE semantics (no fast-math anywhere): fault detection relies on
    # inf and NaN being produced and seen.
    -fno-fast-math
)

option(KESIT_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(KESIT_WARNINGS_AS_ERRORS)
    target_compile_options(kesit_options INTERFACE -Werror)
endif()

# WebAssembly: the calculation reports its faults by exceptions, which
# emscripten only catches when asked to; WebAssembly's own exceptions (every
# browser of the last years has them) cost nothing until one is thrown.
if(EMSCRIPTEN)
    target_compile_options(kesit_options INTERFACE -fwasm-exceptions)
    target_link_options(kesit_options INTERFACE -fwasm-exceptions)
endif()
