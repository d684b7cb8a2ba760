# The browser side: the snapshot bridge (native and wasm, so it is tested and benchmarked
# natively too) and, under emscripten, the wasm module the web client loads:
# <build>/web/lasso.mjs + lasso.wasm, an ES module exporting the factory createLassoModule.
# Needs the host (lasso_app); without it there is nothing to bind.

if(NOT TARGET lasso_app)
  return()
endif()

lasso_add_library(lasso_web_bridge
  "${PROJECT_SOURCE_DIR}/web/bindings/SnapshotPacker.cpp"
  "${PROJECT_SOURCE_DIR}/web/bindings/ProbeObjects.cpp"
  "${PROJECT_SOURCE_DIR}/web/bindings/ScaleScene.cpp")
target_link_libraries(lasso_web_bridge PUBLIC lasso_app lasso::json)

if(EMSCRIPTEN)
  lasso_add_executable(lasso_web "${PROJECT_SOURCE_DIR}/web/bindings/GameBindings.cpp")
  target_link_libraries(lasso_web PRIVATE lasso_web_bridge)
  target_link_options(lasso_web PRIVATE
    -lembind
    -sMODULARIZE=1
    -sEXPORT_ES6=1
    -sEXPORT_NAME=createLassoModule
    -sENVIRONMENT=web
    # Shrinks the JS glue about threefold; the release flags already bring it, debug ones not.
    -O2)
  set_target_properties(lasso_web PROPERTIES
    OUTPUT_NAME lasso
    SUFFIX ".mjs"
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/web")
endif()
