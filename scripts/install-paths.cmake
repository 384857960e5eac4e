# Writes IN to OUT with the paths of a default `make install` (under
# /usr/local) replaced by those this build installs to: BINDIR and DATADIR,
# full paths. The manual pages and the README are written with the default
# paths; a package built for /usr then names its own files.
#   cmake -DIN=man/feston.1 -DOUT=build/man/feston.1 -DBINDIR=/usr/bin -DDATADIR=/usr/share -P scripts/install-paths.cmake
file(READ ${IN} text)
# Only feston's own paths: an example's /usr/local/bin/print-listing stays.
string(REPLACE "/usr/local/bin/feston" "${BINDIR}/feston" text "${text}")
string(REPLACE "/usr/local/share/feston/" "${DATADIR}/feston/" text "${text}")
file(WRITE ${OUT} "${text}")
