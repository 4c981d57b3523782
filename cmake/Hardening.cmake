# Debian's hardening flags, from dpkg-buildflags with every hardening
# feature on: _FORTIFY_SOURCE, the stack protector, format checks, RELRO
# and BIND_NOW (PIE is the compiler's default on Debian). Taken as Debian
# gives them, but for the optimisation and debug levels, which stay the
# build type's. None of them touches floating-point arithmetic:
# -ffp-contract=off and IEEE semantics stay, and the differential test
# checks the results bit for bit in this build.
#
# Off with the sanitizers (FORTIFY's checked functions and AddressSanitizer's
# interceptors do not mix) and where dpkg-buildflags is missing.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(_kesit_hardening_default OFF)
if(DPKG_BUILDFLAGS AND NOT KESIT_ENABLE_SANITIZER_ADDRESS AND NOT KESIT_ENABLE_SANITIZER_UNDEFINED_BEHAVIOR
   AND NOT KESIT_ENABLE_SANITIZER_THREAD AND NOT KESIT_BUILD_FUZZERS AND NOT CMAKE_CROSSCOMPILING)
    set(_kesit_hardening_default ON)
endif()
option(KESIT_DEBIAN_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)"
       ${_kesit_hardening_default})

if(KESIT_DEBIAN_HARDENING)
    if(NOT DPKG_BUILDFLAGS)
        message(FATAL_ERROR "KESIT_DEBIAN_HARDENING needs dpkg-buildflags (dpkg-dev)")
    endif()
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        # From the source folder, as a package build runs it: its file
        # prefix map then names sources relative to the project.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(_flags UNIX_COMMAND "${_flags}")
        list(FILTER _flags EXCLUDE REGEX "^-O[0-9sgz]*$|^-g[0-9]*$")
        set(_kesit_hardening_${kind} ${_flags})
    endforeach()
    # Not for Debug builds: _FORTIFY_SOURCE needs the optimiser.
    set(_optimised "$<NOT:$<CONFIG:Debug>>")
    target_compile_options(kesit_options INTERFACE
        "$<${_optimised}:${_kesit_hardening_CPPFLAGS};${_kesit_hardening_CXXFLAGS}>")
    target_link_options(kesit_options INTERFACE "$<${_optimised}:${_kesit_hardening_LDFLAGS}>")
    message(STATUS "Debian hardening: ${_kesit_hardening_CPPFLAGS} ${_kesit_hardening_CXXFLAGS} "
                   "${_kesit_hardening_LDFLAGS}")
endif()
