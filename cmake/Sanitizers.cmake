# AddressSanitizer and UndefinedBehaviorSanitizer for every target, through
# the shared options target. UBSan is fatal: the first report fails the test
# that triggered it instead of scrolling past.
option(ENABLE_SANITIZER_ADDRESS "Build with AddressSanitizer" OFF)
option(ENABLE_SANITIZER_UNDEFINED_BEHAVIOR "Build with UndefinedBehaviorSanitizer" OFF)

set(_kesit_sanitizers "")
if(ENABLE_SANITIZER_ADDRESS)
    list(APPEND _kesit_sanitizers address)
endif()
if(ENABLE_SANITIZER_UNDEFINED_BEHAVIOR)
    list(APPEND _kesit_sanitizers undefined)
endif()

if(_kesit_sanitizers)
    list(JOIN _kesit_sanitizers "," _kesit_sanitizer_list)
    target_compile_options(kesit_options INTERFACE
        -fsanitize=${_kesit_sanitizer_list}
        -fno-omit-frame-pointer)
    target_link_options(kesit_options INTERFACE -fsanitize=${_kesit_sanitizer_list})
    if(ENABLE_SANITIZER_UNDEFINED_BEHAVIOR)
        target_compile_options(kesit_options INTERFACE -fno-sanitize-recover=undefined)
    endif()
endif()
