# What `cmake --install` puts where. The program itself is installed with its target (in
# src/CMakeLists.txt, to ${CMAKE_INSTALL_BINDIR}); this adds everything it needs beside it:
#   ${CMAKE_INSTALL_DATADIR}/zorvin           the support files kelvra.lst, kelvra.2, kelvra.hlp
#                                             (the program's ZORVIN_DATA_DIR)
#   ${CMAKE_INSTALL_DATADIR}/zorvin/passages  the sample passages and their dictionaries
#   ${CMAKE_INSTALL_DATADIR}/zorvin/zorvin.html the web page, when it has been built, which
#                                             --page writes again with a teacher's passages
#   ${CMAKE_INSTALL_MANDIR}/man1              the manual page
#   ${CMAKE_INSTALL_DOCDIR}                   the README, with the guides for pupils and teachers

set(ZORVIN_CONTENT_SOURCE "${PROJECT_SOURCE_DIR}/content")

install(FILES
          "${ZORVIN_CONTENT_SOURCE}/kelvra.lst"
          "${ZORVIN_CONTENT_SOURCE}/kelvra.2"
          "${ZORVIN_CONTENT_SOURCE}/kelvra.hlp"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/zorvin")

install(DIRECTORY "${ZORVIN_CONTENT_SOURCE}/passages/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/zorvin/passages"
        FILES_MATCHING
          PATTERN "*.TXT"
          PATTERN "*.MIL")

# The page is built apart, with emscripten (scripts/web.sh); an installation without it lacks
# only --page.
install(FILES "${ZORVIN_BUILT_PAGE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/zorvin" OPTIONAL)

# The manual page names the directories of the prefix it is installed to (which may differ from
# the one configured: cmake --install --prefix), written at install time.
install(CODE "
  file(READ \"${PROJECT_SOURCE_DIR}/docs/zorvin.1\" page)
  string(REPLACE \"/usr/local/share/doc/zorvin\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\" page \"\${page}\")
  string(REPLACE \"/usr/local/share/zorvin\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zorvin\" page \"\${page}\")
  string(REPLACE \"/usr/local/lib/zorvin\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/zorvin\" page \"\${page}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/zorvin.1\" \"\${page}\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/zorvin.1\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
")

install(FILES "${PROJECT_SOURCE_DIR}/README.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
