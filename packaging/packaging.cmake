# What `make install` and the Debian package (scripts/make-deb.sh) put in
# place besides the programs: the manual pages, the sample board, the README
# and the systemd units.

# The version the banner shows is the package's version.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/src/report/banner.h FESTON_VERSION_LINE
  REGEX "kVersion\\[\\] = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" FESTON_VERSION "${FESTON_VERSION_LINE}")

set(FESTON_SYSTEMD_UNIT_DIR "" CACHE PATH
  "Where the systemd units go (empty: PREFIX/lib/systemd/system; the Debian package uses /lib/systemd/system)")
set(FESTON_UNIT_DIR "${FESTON_SYSTEMD_UNIT_DIR}")
if(NOT FESTON_UNIT_DIR)
  set(FESTON_UNIT_DIR "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endif()
# The units name the program where this configuration installs it.
set(FESTON_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/feston)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/feston@.service.in
  ${CMAKE_BINARY_DIR}/packaging/feston@.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/feston@.service
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/feston@.timer
  DESTINATION ${FESTON_UNIT_DIR})

# The sample board, ready to copy: its settings with CR LF line ends, its
# database and archive as the build made them, its rule file and screens,
# and the empty directory of the board's own screens.
set(FESTON_BOARD_DIR ${CMAKE_INSTALL_DATADIR}/feston/board)
install(FILES ${BOARD_BUILD}/FESTON.INI ${BOARD_BUILD}/FESTON.DAT ${BOARD_SOURCE}/holidays.rules
  DESTINATION ${FESTON_BOARD_DIR})
install(DIRECTORY ${BOARD_SOURCE}/screens DESTINATION ${FESTON_BOARD_DIR})
install(FILES ${BOARD_BUILD}/HOLIDAYS.ZIP DESTINATION ${FESTON_BOARD_DIR}/screens)
install(DIRECTORY DESTINATION ${FESTON_BOARD_DIR}/bbs)

# The manual pages and the README, as installed, name the paths this
# configuration installs to: they are written with those of a default `make
# install` (/usr/local), which scripts/install-paths.cmake replaces. CMake
# writes them when it runs, and runs again when one of them changes.
set(FESTON_INSTALLED_DOCS ${CMAKE_BINARY_DIR}/installed)
foreach(doc man/feston.1 man/feston-dat.1 README.md)
  set(IN ${CMAKE_CURRENT_SOURCE_DIR}/${doc})
  set(OUT ${FESTON_INSTALLED_DOCS}/${doc})
  set(BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
  set(DATADIR ${CMAKE_INSTALL_FULL_DATADIR})
  include(${CMAKE_CURRENT_SOURCE_DIR}/scripts/install-paths.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${IN})
endforeach()
install(FILES ${FESTON_INSTALLED_DOCS}/man/feston.1 ${FESTON_INSTALLED_DOCS}/man/feston-dat.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${FESTON_INSTALLED_DOCS}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What scripts/make-deb.sh needs to know of this build.
set(FESTON_MAINTAINER "feston developers <feston@users.noreply.github.com>" CACHE STRING
  "The Maintainer field of the Debian package")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/package.env
  "FESTON_VERSION='${FESTON_VERSION}'\nFESTON_MAINTAINER='${FESTON_MAINTAINER}'\n")
