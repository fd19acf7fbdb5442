# The core for the browser, built with emscripten (scripts/web): the core, the renderer's library
# that its tests use, the core's tests run under node, and the page (web/). No windows, no
# benchmarks, no hardening: a page carries none of them.
set(KELVANE_GUI OFF CACHE BOOL "" FORCE)
set(KELVANE_BENCH OFF CACHE BOOL "" FORCE)
set(KELVANE_HARDEN OFF CACHE BOOL "" FORCE)

# The core reports failures by exceptions; emscripten leaves them off unless asked. Its
# JavaScript-based ones: this compiler's native wasm exceptions crash it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# One file that node loads without fetching a .wasm beside it, and a heap that grows with the
# lattice or the data.
add_link_options(-sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)

# Programs run under node: the core's tests reach the real file system through it.
set(KELVANE_NODE node CACHE STRING "node, which runs the tests built for the browser")
