# Compiler and platform settings shared by every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# The same floats on every build: no fused multiply-adds (a native compiler may fuse a*b+c where
# WebAssembly never does) and no fast-math reassociation. Replays recorded in the browser play
# back natively only if both compute the same bits.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(EMSCRIPTEN)
  # Exceptions are off by default in emscripten; gtest and nlohmann-json need them, on the link
  # line too (else __cxa_is_pointer_type is undefined). wasm's own exception handling costs
  # nothing until something throws; emscripten's older -fexceptions routes every call that may
  # unwind through a JS trampoline (a slower frame, a bigger module).
  # Bulk memory turns memset and memcpy into single instructions; the non-trapping conversions
  # spare each float-to-int cast its range check. Every browser with wasm exceptions has both.
  set(lasso_wasm_features -fwasm-exceptions -mbulk-memory -mnontrapping-fptoint)
  add_compile_options(${lasso_wasm_features})
  add_link_options(${lasso_wasm_features} -sALLOW_MEMORY_GROWTH=1)
  if(CMAKE_CXX_FLAGS_RELEASE STREQUAL "-O3 -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags" FORCE)
  endif()
  # emcc's JS optimiser needs Debian's node modules (acorn) when linking at -O1 and above;
  # setting it here lets a plain `cmake --build` of the wasm tree work.
  if(EXISTS /usr/share/nodejs AND NOT CMAKE_CXX_LINKER_LAUNCHER)
    set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  endif()
else()
  # lld links the big test binaries in about a fifth of the time GNU ld takes (0.7 s against
  # 4.4 s for the debug game tests); the build falls back to the default linker without it.
  option(LASSO_LLD "Link native targets with lld when the compiler can" ON)
  if(LASSO_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld LASSO_HAVE_LLD)
    if(LASSO_HAVE_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
  # Cheap bounds checks in the standard containers for debug builds.
  add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
endif()

set(LASSO_SANITIZE "" CACHE STRING "Comma-separated sanitizers for every target, e.g. address,undefined")
if(LASSO_SANITIZE)
  if(EMSCRIPTEN)
    message(FATAL_ERROR "LASSO_SANITIZE is for native builds only")
  endif()
  add_compile_options(-fsanitize=${LASSO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${LASSO_SANITIZE})
  # Sanitized code at -O0 is very slow; -O1 keeps stack traces readable.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
endif()

# Fuzz targets (fuzz/) need clang's libFuzzer. With LASSO_FUZZ on, every target of the build gets
# libFuzzer's coverage hooks (-fsanitize=fuzzer-no-link), so one clang build serves the tests and
# the fuzz targets alike; only the fuzz executables link libFuzzer itself (-fsanitize=fuzzer).
# The hooks need a sanitizer runtime in every executable: LASSO_SANITIZE must name one.
option(LASSO_FUZZ "Build the fuzz targets in fuzz/ (clang only, with LASSO_SANITIZE)" OFF)
if(LASSO_FUZZ)
  if(EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LASSO_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  if(NOT LASSO_SANITIZE)
    message(FATAL_ERROR "LASSO_FUZZ needs LASSO_SANITIZE, e.g. -DLASSO_SANITIZE=address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
