# Installing the game the way a Linux game is installed, and its Debian package.
#
#   cmake --install build --prefix /usr        (or /usr/local, or anywhere)
#   (cd build && cpack -G DEB)                  quorvin_<version>_<arch>.deb
#
# The programs go into <prefix>/games and their data into <prefix>/share: an installed program
# finds the shipped levels at <its folder>/../share/quorvin/Levels, so the two must stay
# siblings under one prefix, whatever the prefix is.
include(GNUInstallDirs)

set(QUORVIN_INSTALL_GAMESDIR games CACHE STRING
  "Folder of the installed programs, below the prefix; a sibling of the data folder, share")
if(IS_ABSOLUTE "${QUORVIN_INSTALL_GAMESDIR}" OR QUORVIN_INSTALL_GAMESDIR MATCHES "/"
   OR NOT CMAKE_INSTALL_DATAROOTDIR STREQUAL "share")
  message(WARNING "The installed programs look for their levels in <program folder>/../share/quorvin: "
    "keep QUORVIN_INSTALL_GAMESDIR (${QUORVIN_INSTALL_GAMESDIR}) one folder below the prefix and "
    "CMAKE_INSTALL_DATAROOTDIR (${CMAKE_INSTALL_DATAROOTDIR}) at share")
endif()

# The release: its version is the project's, its date is set here.
set(QUORVIN_RELEASE_DATE 2026-12-16)
set(QUORVIN_RELEASE_TIME "Wed, 16 Dec 2026 12:00:00 +0000")
# The project has no domain and so no mail: the address says so in the one form the field
# takes (a name alone is not a contact to dpkg's tools). Whoever packages it for others sets
# their own.
set(QUORVIN_PACKAGE_MAINTAINER "The Quorvin developers <no-mail@quorvin.invalid>"
  CACHE STRING "Maintainer named in the Debian package and its changelog")

# Outside a git checkout, the package's files take the release's time (cmake/CPackProject.cmake.in).
execute_process(COMMAND date -u -d "${QUORVIN_RELEASE_TIME}" +%s
  OUTPUT_VARIABLE QUORVIN_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)
set(_share ${CMAKE_INSTALL_DATAROOTDIR}/quorvin)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvin)

# Files made from the project's version, and the compressed ones Debian wants: manual pages and
# the changelog by gzip -9n (no name, no time stamp: the same bytes every build).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVIN_PACKAGE_MAINTAINER}")
configure_file(${_pkg}/quorvin.metainfo.xml.in ${_out}/quorvin.metainfo.xml @ONLY)
configure_file(${_pkg}/changelog.in ${_out}/changelog @ONLY)
set(_gzipped "")
foreach(src ${_pkg}/quorvin.6 ${_pkg}/quorvin-editor.6 ${_out}/changelog)
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${_out}/${name}.gz
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${src} ${_out}/${name}.gz
    DEPENDS ${src} VERBATIM)
  list(APPEND _gzipped ${_out}/${name}.gz)
endforeach()
# Built with the programs, so that building them is all an install needs.
add_custom_target(quorvin_install_files DEPENDS ${_gzipped})
add_dependencies(quorvin quorvin_install_files)
# An install or a package takes what is built; it does not build the tests and benchmarks too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# Linked as Debian links its own programs (cmake/Hardening.cmake): the symbol tables made
# read-only once loaded.
install(TARGETS quorvin quorvin-editor RUNTIME DESTINATION ${QUORVIN_INSTALL_GAMESDIR})
# A stripped install (cmake --install --strip, and the package) also drops the compilers' notes,
# as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program quorvin quorvin-editor)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUORVIN_INSTALL_GAMESDIR}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

file(GLOB _levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Levels/level*.lvl)
install(FILES ${_levels} DESTINATION ${_share}/Levels)

install(FILES ${_pkg}/quorvin.desktop ${_pkg}/quorvin-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 48 64 128 256)
  foreach(program quorvin quorvin-editor)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${program}-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME ${program}.png)
  endforeach()
endforeach()
install(FILES ${_out}/quorvin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${_out}/quorvin.6.gz ${_out}/quorvin-editor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_pkg}/copyright ${_out}/changelog.gz DESTINATION ${_doc})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvin)
set(CPACK_PACKAGE_VENDOR "The Quorvin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rolling-ball arcade puzzle game steered with the mouse")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer a rolling ball with the mouse over a scrolling board of 64 by 64 tiles,
collect diamonds and keys, open doors, mind the holes and magnets, and reach
the goal flag with energy to spare. Fifteen levels come with the game, and
each player's best scores are kept.
.
The package also holds the level editor, which paints ground and sprites,
sets magnets, repellers and batteries, and test-plays a level at once.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL shows its message boxes on Wayland through zenity; where it cannot, the game draws the
# same box in its own window, so zenity is only a nicety.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS zenity)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The static libraries linked into the programs, which the package names in Static-Built-Using
# (and packaging/copyright with their notices).
set(QUORVIN_STATIC_LIBRARIES "")
foreach(library ${IMGUI_LINK_LIBRARIES})
  if(library MATCHES "\\.a$")
    list(APPEND QUORVIN_STATIC_LIBRARIES "${library}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackProject.cmake.in ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
include(CPack)

# The screenshots in packaging/screenshots are made by this program from the game itself:
#   cmake --build build --target quorvin_screenshot && build/quorvin_screenshot packaging/screenshots
add_executable(quorvin_screenshot EXCLUDE_FROM_ALL packaging/screenshot/Screenshot.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp ${CMAKE_SOURCE_DIR}/tests/support/BuildSwitches.cpp ${CMAKE_SOURCE_DIR}/tools/assetgen/PngWriter.cpp)
target_include_directories(quorvin_screenshot PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools/assetgen)
target_link_libraries(quorvin_screenshot PRIVATE quorvin_game)
target_compile_definitions(quorvin_screenshot PRIVATE QUORVIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(quorvin_screenshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The install checked in a scratch folder, and the installed game run from it.
if(QUORVIN_TESTS)
  add_test(NAME install_layout
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES LABELS install TIMEOUT 120)
  add_test(NAME smoke_destdir_install
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/installed_smoke.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(smoke_destdir_install PROPERTIES LABELS "smoke;install" TIMEOUT 600)
endif()
