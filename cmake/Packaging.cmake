# Installation in the standard places, and a Debian package from cpack
# that lintian accepts.

set(KESIT_PACKAGE_MAINTAINER "The Kesit developers <kesit@example.org>" CACHE STRING
    "Maintainer of the Debian package, as Name <address> (the publisher's)")
set(KESIT_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")
set(KESIT_HOMEPAGE "https://example.org/kesit" CACHE STRING
    "The project's home page, for the AppStream metadata")
set(KESIT_SCREENSHOT_URL "${KESIT_HOMEPAGE}/docs/kesit-window.png" CACHE STRING
    "Where the AppStream metadata finds the window's screenshot (docs/kesit-window.png)")

set(_kesit_doc ${CMAKE_INSTALL_DATADIR}/doc/kesit)
set(_kesit_generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS kesit-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kesit)
    install(TARGETS kesit kesit-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/ui/kesit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${PROJECT_SOURCE_DIR}/ui/org.kesit.kesit.metainfo.xml.in
        ${_kesit_generated}/org.kesit.kesit.metainfo.xml @ONLY)
    install(FILES ${_kesit_generated}/org.kesit.kesit.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The skyline redrawn at each size a desktop asks for.
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/ui/images/icons/kesit-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME kesit.png)
    endforeach()
endif()

# Manual pages, made by help2man from each program's --help and --version:
# the help the programs print is the one text, tested with them, and the
# pages cannot drift from it.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
    set(_kesit_pages "")
    set(_kesit_programs kesit-calc)
    set(_kesit_purpose_kesit-calc "size the bending reinforcement of beam sections")
    if(TARGET kesit)
        list(APPEND _kesit_programs kesit kesit-report)
        set(_kesit_purpose_kesit "the window that sizes the reinforcement of a beam section")
        set(_kesit_purpose_kesit-report "write the calculation sheet of beam sections as a PDF")
    endif()
    foreach(program ${_kesit_programs})
        set(page ${_kesit_generated}/${program}.1)
        # What a help screen cannot hold (the table rules, examples, the
        # errors) comes from docs/man/<program>.h2m.
        set(_include "")
        set(_include_file ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
        if(EXISTS ${_include_file})
            set(_include --include=${_include_file})
        endif()
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${_kesit_generated}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                    ${HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr --section=1
                    --name=${_kesit_purpose_${program}} ${_include} --output=${page}
                    $<TARGET_FILE:${program}>
            # -n: no time stamp in the archive, so the page is made again
            # byte for byte.
            COMMAND ${GZIP} -9nf ${page}
            DEPENDS ${program} $<$<BOOL:${_include}>:${_include_file}>
            COMMENT "Manual page of ${program}"
            VERBATIM)
        list(APPEND _kesit_pages ${page}.gz)
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${_kesit_pages})
    install(FILES ${_kesit_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(WARNING "help2man or gzip not found: no manual pages")
endif()

# The Debian changelog and copyright file, and lintian's overrides.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${_kesit_generated}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${_kesit_generated}/changelog @ONLY)
add_custom_command(OUTPUT ${_kesit_generated}/changelog.Debian.gz
    COMMAND ${GZIP} -9nc ${_kesit_generated}/changelog > ${_kesit_generated}/changelog.Debian.gz
    DEPENDS ${_kesit_generated}/changelog
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${_kesit_generated}/changelog.Debian.gz)
install(FILES ${_kesit_generated}/copyright ${_kesit_generated}/changelog.Debian.gz
    DESTINATION ${_kesit_doc})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/kesit.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kesit)

set(CPACK_PACKAGE_NAME kesit)
set(CPACK_PACKAGE_VENDOR "The Kesit developers")
set(CPACK_PACKAGE_CONTACT "${KESIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KESIT_PACKAGE_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "bending reinforcement of reinforced-concrete beam sections")
# Lines of the extended description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Kesit sizes the tension and compression reinforcement of rectangular and\n\
T-shaped reinforced-concrete beam sections for five load combinations of\n\
dead, live, earthquake and wind moments, with the equivalent rectangular\n\
stress block. It has a window (kesit), a command line for scripts and\n\
spreadsheets (kesit-calc) with the steel per face, the TS500 minimum steel,\n\
the TBDY 2018 ratio limit and bar arrangements, and a program that writes\n\
calculation sheets as PDF (kesit-report).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kesit)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KESIT_HOMEPAGE}")
# Library dependencies from dpkg-shlibdeps; Qt's xcb platform plugin comes
# with libqt6gui6. The window's font is Arial, met by Liberation Sans; Qt's
# own texts (the file dialog, context menus) in Turkish come from
# qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
