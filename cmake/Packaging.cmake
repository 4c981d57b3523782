# Installation in the standard places, and a Debian package from cpack.
install(TARGETS kesit-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kesit)
    install(TARGETS kesit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/ui/kesit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/images/kesit.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()

set(CPACK_PACKAGE_NAME kesit)
set(CPACK_PACKAGE_VENDOR "Kesit developers")
set(CPACK_PACKAGE_CONTACT "Kesit developers <kesit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Bending reinforcement of reinforced-concrete beam sections")
set(CPACK_PACKAGE_DESCRIPTION
    "Kesit sizes the tension and compression reinforcement of rectangular and T-shaped\n\
reinforced-concrete beam sections for five load combinations of dead, live,\n\
earthquake and wind moments, with the equivalent rectangular stress block.\n\
It has a window (kesit) and a command line for scripts (kesit-calc).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kesit)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Library dependencies from dpkg-shlibdeps; Qt's xcb platform plugin comes
# with libqt6gui6. The window's font is Arial, met by Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
