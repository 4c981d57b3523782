# AddressSanitizer, UndefinedBehaviorSanitizer or ThreadSanitizer for every target, and the
# libFuzzer targets' coverage, through the shared options target. UBSan is
# fatal: the first report fails the test that triggered it instead of
# scrolling past.
option(KESIT_ENABLE_SANITIZER_ADDRESS "Build with AddressSanitizer" OFF)
option(KESIT_ENABLE_SANITIZER_UNDEFINED_BEHAVIOR "Build with UndefinedBehaviorSanitizer" OFF)
# ThreadSanitizer cannot share a build with AddressSanitizer: it is built
# apart, for the run on several threads.
option(KESIT_ENABLE_SANITIZER_THREAD "Build with ThreadSanitizer" OFF)
option(KESIT_BUILD_FUZZERS "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

set(_kesit_sanitizers "")
if(KESIT_ENABLE_SANITIZER_ADDRESS)
    list(APPEND _kesit_sanitizers address)
endif()
if(KESIT_ENABLE_SANITIZER_UNDEFINED_BEHAVIOR)
    list(APPEND _kesit_sanitizers undefined)
endif()
if(KESIT_ENABLE_SANITIZER_THREAD)
    list(APPEND _kesit_sanitizers thread)
endif()

if(_kesit_sanitizers)
    list(JOIN _kesit_sanitizers "," _kesit_sanitizer_list)
    target_compile_options(kesit_options INTERFACE
        -fsanitize=${_kesit_sanitizer_list}
        -fno-omit-frame-pointer)
    target_link_options(kesit_options INTERFACE -fsanitize=${_kesit_sanitizer_list})
    if(KESIT_ENABLE_SANITIZER_UNDEFINED_BEHAVIOR)
        target_compile_options(kesit_options INTERFACE -fno-sanitize-recover=undefined)
        # The calculation's design state is one per thread. UBSan's null
        # check of its address takes the flags of the add that forms it,
        # which the linker rewrites into a lea that sets none: the check
        # then fires on a stale flag. Every target is an executable, where
        # the address is known when compiling and nothing is rewritten.
        target_compile_options(kesit_options INTERFACE -ftls-model=local-exec)
    endif()
endif()

if(KESIT_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KESIT_BUILD_FUZZERS needs clang (libFuzzer)")
    endif()
    # Coverage feedback for everything the fuzz targets call, the libraries
    # included; the targets themselves link libFuzzer's main (fuzz/).
    target_compile_options(kesit_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
