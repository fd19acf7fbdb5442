# Release programs carry the protections every Debian package carries. The flags come from
# dpkg-buildflags with every hardening feature asked for, read when the build is configured, so
# they follow the toolchain instead of a copy that drifts from it. Only the hardening flags are
# taken: the optimisation and debug flags stay the build type's.
#
# kelvane_harden() applies them to everything built in the calling folder and below.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

function(kelvane_harden)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT DPKG_BUILDFLAGS)
        message(FATAL_ERROR "Hardening needs dpkg-buildflags (package dpkg-dev), or -DKELVANE_HARDEN=OFF")
    endif()

    set(compile_flags)
    set(link_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag IN LISTS flags)
            if(flag MATCHES "^-D_FORTIFY_SOURCE|^-fstack-|^-fcf-protection|^-Wformat|^-Werror=format")
                list(APPEND compile_flags ${flag})
            elseif(flag MATCHES "^-Wl,-z,")
                list(APPEND link_flags ${flag})
            endif()
        endforeach()
    endforeach()

    # Older dpkg releases leave these two to the compiler's defaults, which on Debian 12 have
    # neither; they cost nothing measurable here, so take them wherever the compiler has them.
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "KELVANE_HAS${flag}" has_flag)
        if(NOT flag IN_LIST compile_flags)
            check_cxx_compiler_flag(${flag} ${has_flag})
            if(${has_flag})
                list(APPEND compile_flags ${flag})
            endif()
        endif()
    endforeach()

    # Position-independent executables, said explicitly rather than left to the compiler default.
    check_pie_supported(LANGUAGES C CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)

    list(REMOVE_DUPLICATES compile_flags)
    list(REMOVE_DUPLICATES link_flags)
    add_compile_options(${compile_flags})
    add_link_options(${link_flags})
    string(JOIN " " shown ${compile_flags} ${link_flags})
    message(STATUS "Hardening: ${shown}, PIE")
endfunction()

# The same for Windows programs made with mingw-w64, where the toolchain has it: the stack
# protector and fortified functions (both through libssp), and the PE flags for address space
# randomisation with 64-bit entropy and for data that cannot be run.
function(kelvane_harden_windows)
    add_compile_options(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
    add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat
                     LINKER:--high-entropy-va)
    message(STATUS "Hardening: stack protector, fortified functions, dynamicbase, nxcompat, high-entropy-va")
endfunction()
