# Each library of src/ is given an include root that holds its own folder and nothing else, so
# that a file can include a header only from its own library and the libraries it links: an
# include against the layers is a compile error, not a habit. The roots are links in the build
# tree (layers/<target>/<folder> -> src/<folder>); each display under src/displays/ is a
# library of its own.
function(zorvin_expose target folder)
  set(root "${PROJECT_BINARY_DIR}/layers/${target}")
  set(source "${PROJECT_SOURCE_DIR}/src/${folder}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  # (A build tree from before the displays had a folder of their own holds a real folder here.)
  if(EXISTS "${root}/${folder}" AND NOT IS_SYMLINK "${root}/${folder}")
    file(REMOVE_RECURSE "${root}/${folder}")
  endif()
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# Gives target one header of another folder, for a boundary that is a header alone (the window
# display's interface, which the program loads as a module instead of linking).
function(zorvin_expose_header target header)
  set(root "${PROJECT_BINARY_DIR}/layers/${target}")
  get_filename_component(dir "${root}/${header}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${header}" "${root}/${header}" SYMBOLIC)
endfunction()
