# Installs the build tree to a prefix of its own in the temporary directory, and runs the
# installed program headless from a directory that holds no support files: it must find its data
# beside itself (<prefix>/share/zorvin), not at the prefix it was configured for. The manual page
# and the desktop menu's entry must name the prefix they were installed to.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DWINDOW=ON|OFF -P InstallRun.cmake

string(RANDOM LENGTH 10 tag)
set(prefix "${WORK_DIR}/zorvin-install-${tag}")
set(elsewhere "${WORK_DIR}/zorvin-elsewhere-${tag}")
file(REMOVE_RECURSE "${prefix}" "${elsewhere}")
file(MAKE_DIRECTORY "${elsewhere}")

function(fail message)
  file(REMOVE_RECURSE "${prefix}" "${elsewhere}")
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("install failed: ${err}")
endif()

# Splash, opening screen (snapped), help, then Esc and yes in the passage menu.
file(WRITE "${elsewhere}/keys.txt" "a snap b c Esc f\n")
execute_process(COMMAND "${prefix}/bin/zorvin" --display=headless --keys=keys.txt
                        "--events=events.txt" "${prefix}/share/zorvin/passages"
                WORKING_DIRECTORY "${elsewhere}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed program ended with ${rc}: ${err}")
endif()
if(NOT out MATCHES "^screen 40x25 ")
  fail("no opening screen was shown: ${out}")
endif()
file(READ "${elsewhere}/events.txt" events)
if(NOT events MATCHES " exit 0\n$")
  fail("the event log does not end with exit 0: ${events}")
endif()

file(READ "${prefix}/share/man/man1/zorvin.1" page)
string(FIND "${page}" "${prefix}/share/zorvin" at)
if(at EQUAL -1)
  fail("the manual page does not name ${prefix}/share/zorvin")
endif()
string(FIND "${page}" "/usr/local/share/zorvin" at)
if(NOT at EQUAL -1)
  fail("the manual page still names /usr/local/share/zorvin")
endif()

set(entry_file "${prefix}/share/applications/zorvin.desktop")
if(WINDOW)
  if(NOT EXISTS "${entry_file}")
    fail("no desktop entry was installed")
  endif()
  file(STRINGS "${entry_file}" exec REGEX "^Exec=")
  set(expected "Exec=${prefix}/bin/zorvin --display=window ${prefix}/share/zorvin/passages")
  if(NOT exec STREQUAL expected)
    fail("the desktop entry says ${exec}, not ${expected}")
  endif()
endif()

file(REMOVE_RECURSE "${prefix}" "${elsewhere}")
