# GNU FriBidi for the web page, which has no emscripten port of it: Debian's source package of
# the version this machine installs, with Debian's patches, compiled here with emscripten
# into zorvin_web_fribidi. When the source cannot be had, the target is missing and the page
# refuses reading-order passages with a message, as any build without FriBidi does.
set(fribidi_src "${CMAKE_BINARY_DIR}/fribidi-src")
if(NOT EXISTS "${fribidi_src}/lib/fribidi.c")
  message(STATUS "Fetching the source of Debian's fribidi package for the web page")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/debian-source.sh" fribidi libfribidi-dev
                          lib/fribidi.c "${fribidi_src}"
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(WARNING "No FriBidi source: the web page will refuse reading-order passages")
    return()
  endif()
endif()

enable_language(C)
file(READ "${fribidi_src}/meson.build" meson)
string(REGEX MATCH "version: '([0-9]+)\\.([0-9]+)\\.([0-9]+)'" _ "${meson}")
set(FRIBIDI_MAJOR_VERSION ${CMAKE_MATCH_1})
set(FRIBIDI_MINOR_VERSION ${CMAKE_MATCH_2})
set(FRIBIDI_MICRO_VERSION ${CMAKE_MATCH_3})
set(FRIBIDI_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
string(REGEX MATCH "interface_version = ([0-9]+)" _ "${meson}")
set(FRIBIDI_INTERFACE_VERSION ${CMAKE_MATCH_1})
set(PACKAGE fribidi)
set(PACKAGE_NAME "GNU FriBidi")
set(PACKAGE_BUGREPORT "https://github.com/fribidi/fribidi/issues/new")
set(SIZEOF_INT 4)
set(FRIBIDI_MSVC_BUILD_PLACEHOLDER "")
set(generated "${CMAKE_BINARY_DIR}/fribidi-generated")
configure_file("${fribidi_src}/lib/fribidi-config.h.in" "${generated}/fribidi-config.h" @ONLY)
# What the package's own build finds on any C library with a standard set of headers.
file(WRITE "${generated}/config.h.new" [=[
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_STRINGS_H 1
#define HAVE_MEMORY_H 1
#define HAVE_MEMMOVE 1
#define HAVE_MEMSET 1
#define HAVE_STRDUP 1
#define STDC_HEADERS 1
#define HAVE_STRINGIZE 1
]=])
configure_file("${generated}/config.h.new" "${generated}/config.h" COPYONLY)

file(GLOB fribidi_sources "${fribidi_src}/lib/*.c")
add_library(zorvin_web_fribidi STATIC ${fribidi_sources})
target_compile_definitions(zorvin_web_fribidi PRIVATE HAVE_CONFIG_H FRIBIDI_BUILD
                           PUBLIC FRIBIDI_LIB_STATIC)
target_include_directories(zorvin_web_fribidi PUBLIC "${generated}" "${fribidi_src}/lib")
# Another project's code, built as it is: none of our warnings.
target_compile_options(zorvin_web_fribidi PRIVATE -w)
