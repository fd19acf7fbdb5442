# The icon and version record that every Windows program carries, for kelvane.exe and
# kelvane-render.exe alike. The icon is made from the program's PNG at build time.
set(KELVANE_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KELVANE_ICO ${PROJECT_BINARY_DIR}/kelvane.ico)
add_custom_command(OUTPUT ${KELVANE_ICO}
    COMMAND ${KELVANE_WINDOWS_DIR}/make-ico ${PROJECT_SOURCE_DIR}/src/app/kelvane.png ${KELVANE_ICO}
    DEPENDS ${PROJECT_SOURCE_DIR}/src/app/kelvane.png ${KELVANE_WINDOWS_DIR}/make-ico
    VERBATIM)
add_custom_target(kelvane_ico DEPENDS ${KELVANE_ICO})

# kelvane_windows_resources(TARGET DESCRIPTION)
function(kelvane_windows_resources target description)
    set(KELVANE_PROGRAM ${target})
    set(KELVANE_FILE_DESCRIPTION ${description})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${KELVANE_WINDOWS_DIR}/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KELVANE_ICO})
    add_dependencies(${target} kelvane_ico)
endfunction()
