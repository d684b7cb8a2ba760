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
    # No file system: the content is compiled in, the save lives in localStorage, and the console
    # lines need none. Halves the JS glue.
    -sFILESYSTEM=0
    # Shrinks the JS glue about threefold, whatever the build type. -O3 here (wasm-opt's and the
    # glue's optimisers only) gives a smaller module and glue than -O2 and frames as fast; the
    # compile stays at -O2: -O3 objects grow the module for no clear gain, -Os ones shrink it
    # a sixth but take three times as long a frame.
    -O3)
  set_target_properties(lasso_web PROPERTIES
    OUTPUT_NAME lasso
    SUFFIX ".mjs"
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/web")
endif()
