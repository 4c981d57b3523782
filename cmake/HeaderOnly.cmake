# {fmt} and fast_float, header-only, from Debian's packages (libfmt-dev,
# libfast-float-dev): the portable number formatting and reading. A cross
# build (WebAssembly, Windows) cannot take the host's /usr/include as a
# whole, whose C library would shadow its own; the two libraries' folders
# alone are linked into the build tree and that is put on the path.
find_path(KESIT_FMT_INCLUDE fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
find_path(KESIT_FAST_FLOAT_INCLUDE fast_float/fast_float.h PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT KESIT_FMT_INCLUDE OR NOT KESIT_FAST_FLOAT_INCLUDE)
    message(FATAL_ERROR "{fmt} and fast_float headers are needed: apt-get install libfmt-dev "
                        "libfast-float-dev")
endif()
set(KESIT_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${KESIT_HEADER_ONLY_DIR})
foreach(library fmt fast_float)
    if(library STREQUAL "fmt")
        set(_from ${KESIT_FMT_INCLUDE}/fmt)
    else()
        set(_from ${KESIT_FAST_FLOAT_INCLUDE}/fast_float)
    endif()
    if(NOT EXISTS ${KESIT_HEADER_ONLY_DIR}/${library})
        file(CREATE_LINK ${_from} ${KESIT_HEADER_ONLY_DIR}/${library} SYMBOLIC)
    endif()
endforeach()
