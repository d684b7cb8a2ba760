# lasso::json — nlohmann-json (header-only, Debian nlohmann-json3-dev).
# Natively the package's CMake config works. Under emscripten /usr/include must never reach em++
# (it shadows emscripten's libc headers), so the headers are exposed through a private folder
# holding a single symbolic link to /usr/include/nlohmann.

add_library(lasso_json INTERFACE)
add_library(lasso::json ALIAS lasso_json)

if(EMSCRIPTEN)
  set(LASSO_NLOHMANN_DIR "/usr/include/nlohmann" CACHE PATH "Folder holding nlohmann/json.hpp")
  if(NOT EXISTS "${LASSO_NLOHMANN_DIR}/json.hpp")
    message(FATAL_ERROR "nlohmann-json not found at ${LASSO_NLOHMANN_DIR} (Debian package nlohmann-json3-dev)")
  endif()
  set(link_root "${CMAKE_BINARY_DIR}/_lasso_include/json")
  file(MAKE_DIRECTORY "${link_root}")
  if(NOT EXISTS "${link_root}/nlohmann")
    file(CREATE_LINK "${LASSO_NLOHMANN_DIR}" "${link_root}/nlohmann" SYMBOLIC)
  endif()
  target_include_directories(lasso_json SYSTEM INTERFACE "${link_root}")
else()
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(lasso_json INTERFACE nlohmann_json::nlohmann_json)
endif()
