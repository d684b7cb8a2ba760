# Helpers that turn the folder layout into targets. Developers only add files:
# sources are globbed with CONFIGURE_DEPENDS, so a new .cpp is picked up by the next build.

option(LASSO_WERROR "Treat compiler warnings as errors" OFF)

# lasso_glob_sources(<out-var> <folder>...): every .cpp below the given folders (relative to the repo root).
function(lasso_glob_sources out_var)
  set(patterns)
  foreach(folder IN LISTS ARGN)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  set(sources)
  if(patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    list(SORT sources)
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# lasso_set_warnings(<target>): the project's warning set, as errors when LASSO_WERROR is on.
function(lasso_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${LASSO_WERROR}>:-Werror>)
endfunction()

# Precompiled headers: about half of a unit's compile time is parsing the same standard and engine
# headers, so each library and test binary parses them once (a clean debug build on 2 cores: 422 s
# without, 333 s with). The engine library itself does not get the engine headers, which it builds.
option(LASSO_PRECOMPILE "Precompile the most included headers of each target" ON)
set(LASSO_STD_PRECOMPILED <string> <vector> <memory> <functional> <map> <unordered_map> <algorithm> <cmath>)
set(LASSO_GAME_PRECOMPILED "${PROJECT_SOURCE_DIR}/engine/app/Application.h" "${PROJECT_SOURCE_DIR}/engine/scene/GameObject.h")
set(LASSO_TEST_PRECOMPILED <gtest/gtest.h> <gmock/gmock.h>)

# lasso_precompile_headers(<target> <header>...): adds the headers to the target's precompiled set.
function(lasso_precompile_headers target)
  if(LASSO_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# lasso_add_library(<name> [<source>...]): a static library rooted at the repo root
# ("engine/math/Vector3.h"). A folder without sources yet gets a generated empty unit,
# so the targets that link it keep working.
function(lasso_add_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/placeholders/${name}.cpp")
    file(CONFIGURE OUTPUT "${placeholder}" CONTENT "// ${name} has no sources yet.\n")
    set(sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  add_library(lasso::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  lasso_set_warnings(${name})
  lasso_precompile_headers(${name} ${LASSO_STD_PRECOMPILED})
  if(NOT name STREQUAL "lasso_engine")
    lasso_precompile_headers(${name} ${LASSO_GAME_PRECOMPILED})
  endif()
endfunction()

# lasso_add_executable(<name> <source>...): an executable with the project's warnings.
function(lasso_add_executable name)
  add_executable(${name} ${ARGN})
  lasso_set_warnings(${name})
endfunction()
