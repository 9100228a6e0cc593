# The project's warnings, given to each of its own C++ targets (not to the whole directory, so
# that nothing built from outside code gets them). -Werror belongs to developers and CI
# (ZORVIN_WERROR, on in the dev, sanitize and fuzz presets and in scripts/test.sh), not to a
# packager's build, where a newer compiler's new warning must not stop the build.
set(ZORVIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports a false -Wrestrict on std::string concatenation at -O2 and above. GCC only:
  # clang (and clang-tidy on a clang build's compile database) does not know the option.
  list(APPEND ZORVIN_WARNINGS -Wno-restrict)
endif()
if(ZORVIN_WERROR)
  list(APPEND ZORVIN_WARNINGS -Werror)
endif()

# Gives the warnings to every C++ target defined in dir and the directories under it.
function(zorvin_target_warnings dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE
                             "$<$<COMPILE_LANGUAGE:CXX>:${ZORVIN_WARNINGS}>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zorvin_target_warnings("${sub}")
  endforeach()
endfunction()
