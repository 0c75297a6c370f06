# SPDX-License-Identifier: GPL-3.0-or-later
# Build rules shared by every target of the project (and by the picture tool,
# which builds the picture sources on their own).

# quirindo_warnings: the compiler warnings, for each compiler. Every target of
# ours links it privately. QUIRINDO_WERROR makes them errors (the check preset).
if(NOT TARGET quirindo_warnings)
    option(QUIRINDO_WERROR "Treat compiler warnings as errors" OFF)
    add_library(quirindo_warnings INTERFACE)
    if(MSVC)
        # /utf-8: the sources are UTF-8, and so are the texts they hold.
        target_compile_options(quirindo_warnings INTERFACE /W4 /permissive- /utf-8
            $<$<BOOL:${QUIRINDO_WERROR}>:/WX>)
    else()
        target_compile_options(quirindo_warnings INTERFACE -Wall -Wextra -Wpedantic
            $<$<BOOL:${QUIRINDO_WERROR}>:-Werror>)
    endif()
endif()

# quirindo_headers(<target>): the headers of the calling folder become
# reachable as "<folder>/<header>.h" for <target> and for every target that
# links it, and nothing else of the source tree does. Each header is reached
# through a one-line forwarding header in the build tree, so a library hands
# on its own headers (and, through its links, those of the layers below it),
# never a folder above its own layer.
function(quirindo_headers target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
        file(CONFIGURE OUTPUT ${root}/${folder}/${header}
            CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# The gate's folder: what the test harness retried (a program it started once
# more, one line each in "retries") and the test presets' results, which
# ./check prints at its end (tools/gate-report).
set(QUIRINDO_GATE_FOLDER ${PROJECT_SOURCE_DIR}/build/gate)

# quirindo_e2e_test(<name> <script> <argument>... [ENVIRONMENT <var=value>...]):
# an end-to-end test, a script under tests/e2e/ run with bash. It carries the
# label e2e, and when it fails it leaves what shows why in
# <build>/e2e-failures/<name> (see tests/e2e/lib.sh). Its timeout is only a
# last resort: the script's own waits are bounded. A script that cannot run
# here says why and ends with 77 (e2e_skip): CTest counts it as skipped.
function(quirindo_e2e_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 e2e "" "" "ENVIRONMENT")
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/${script} ${e2e_UNPARSED_ARGUMENTS})
    set_tests_properties(${name} PROPERTIES
        LABELS e2e
        TIMEOUT 900
        SKIP_RETURN_CODE 77
        ENVIRONMENT "E2E_EVIDENCE=${PROJECT_BINARY_DIR}/e2e-failures/${name};E2E_GATE=${QUIRINDO_GATE_FOLDER};${e2e_ENVIRONMENT}")
endfunction()

# Hardening, by default in every build with GCC or Clang for an ELF system:
# what Debian's own packages get (dpkg-buildflags with hardening=+all), that
# is position-independent executables, relocations made read-only and bound
# at start (-z relro -z now), the stack protector and glibc's checked
# functions (_FORTIFY_SOURCE=2), and besides, as Debian 13 adds them, stack
# clash protection and control-flow protection (IBT and shadow stacks on
# x86). Each flag only where the compiler and the linker take it.
#
# A packager's flags win: a flag that CMAKE_CXX_FLAGS, the linker flags (from
# CXXFLAGS and LDFLAGS) or a configuration's flags already name in any form
# (-fno-stack-protector, -U_FORTIFY_SOURCE, -Wl,-z,lazy, -no-pie, ...) is
# left to them, and the others stand before the packager's flags on the
# command line, where the last word wins. _FORTIFY_SOURCE needs optimisation:
# a configuration whose flags do not optimise (Debug, or no build type and no
# -O) goes without it. So does a build with sanitizers (the sanitize and fuzz
# presets): glibc's checked functions take the place of the calls that the
# sanitizers intercept, so the sanitizers would see less.
function(quirindo_hardening)
    # The configurations built; "-" for no build type, which has no flags of
    # its own.
    if(CMAKE_CONFIGURATION_TYPES)
        set(configs ${CMAKE_CONFIGURATION_TYPES})
    elseif(CMAKE_BUILD_TYPE)
        set(configs ${CMAKE_BUILD_TYPE})
    else()
        set(configs -)
    endif()
    set(packager " ${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS} ")
    foreach(config IN LISTS configs)
        string(TOUPPER "${config}" config)
        string(APPEND packager "${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS_${config}} ")
    endforeach()
    set(added "")
    set(left "")

    # Each flag, and what in the packager's flags decides it instead.
    set(flags -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    set(theirs " -f(no-)?stack-protector(-[a-z]+)? " " -f(no-)?stack-clash-protection " " -fcf-protection(=[a-z]+)? ")
    set(compile "")
    foreach(flag theirs IN ZIP_LISTS flags theirs)
        if(packager MATCHES "${theirs}")
            list(APPEND left ${flag})
            continue()
        endif()
        string(MAKE_C_IDENTIFIER "QUIRINDO_CXX_TAKES${flag}" takes)
        check_cxx_compiler_flag(${flag} ${takes})
        if(${takes})
            list(APPEND compile ${flag})
        endif()
    endforeach()
    list(APPEND added ${compile})
    list(JOIN compile " " compile)
    set(cxx_flags "${compile} ${CMAKE_CXX_FLAGS}")

    if(packager MATCHES "_FORTIFY_SOURCE")
        list(APPEND left _FORTIFY_SOURCE)
    elseif(packager MATCHES " -fsanitize=")
        list(APPEND left "_FORTIFY_SOURCE (sanitizers)")
    else()
        foreach(name IN LISTS configs)
            string(TOUPPER "${name}" config)
            # The last -O decides.
            string(REGEX MATCHALL "(^| )-O[^ ]*" levels "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
            list(POP_BACK levels level)
            if(NOT level OR level MATCHES "-O0$")
                list(APPEND left "_FORTIFY_SOURCE (no optimisation in the build type '${name}')")
            elseif(name STREQUAL "-")
                set(cxx_flags "-D_FORTIFY_SOURCE=2 ${cxx_flags}")
                list(APPEND added -D_FORTIFY_SOURCE=2)
            else()
                set(CMAKE_CXX_FLAGS_${config} "-D_FORTIFY_SOURCE=2 ${CMAKE_CXX_FLAGS_${config}}" PARENT_SCOPE)
                list(APPEND added "-D_FORTIFY_SOURCE=2 (${name})")
            endif()
        endforeach()
    endif()
    set(CMAKE_CXX_FLAGS "${cxx_flags}" PARENT_SCOPE)

    set(link "")
    set(keywords relro now)
    set(theirs "(no)?relro" "(now|lazy)")
    foreach(keyword theirs IN ZIP_LISTS keywords theirs)
        if(packager MATCHES "-z[, ]?${theirs}[ ,]")
            list(APPEND left "-z ${keyword}")
            continue()
        endif()
        check_linker_flag(CXX "LINKER:-z,${keyword}" QUIRINDO_LINKER_TAKES_Z_${keyword})
        if(QUIRINDO_LINKER_TAKES_Z_${keyword})
            list(APPEND link "-Wl,-z,${keyword}")
        endif()
    endforeach()
    list(APPEND added ${link})
    list(JOIN link " " link)
    set(CMAKE_EXE_LINKER_FLAGS "${link} ${CMAKE_EXE_LINKER_FLAGS}" PARENT_SCOPE)
    set(CMAKE_SHARED_LINKER_FLAGS "${link} ${CMAKE_SHARED_LINKER_FLAGS}" PARENT_SCOPE)

    # Position-independent executables, in CMake's own terms (-fPIE, -pie).
    if(DEFINED CMAKE_POSITION_INDEPENDENT_CODE OR packager MATCHES " (-no-pie|-fno-pie|-fno-PIE) ")
        list(APPEND left PIE)
    else()
        check_pie_supported(OUTPUT_VARIABLE output LANGUAGES CXX)
        if(CMAKE_CXX_LINK_PIE_SUPPORTED)
            set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
            list(APPEND added PIE)
        endif()
    endif()

    list(JOIN added ", " added)
    list(JOIN left ", " left)
    if(left)
        set(left "; left to the packager's flags or not applicable: ${left}")
    endif()
    message(STATUS "Hardening: ${added}${left}")
endfunction()

if(NOT QUIRINDO_HARDENED AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    include(CheckPIESupported)
    quirindo_hardening()
    set(QUIRINDO_HARDENED ON)
endif()

# Programs and DLLs for Windows (MinGW): ASLR with 64-bit entropy and DEP, the
# linker's defaults, named here so that they stay; no time stamp in the PE
# header, and the folders of the sources and the build not written into the
# files (__FILE__, debug information), so that two builds of one commit in
# different folders at different times give the same bytes.
if(NOT QUIRINDO_PE_FLAGS_DONE AND MINGW)
    set(QUIRINDO_PE_FLAGS_DONE ON)
    add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat LINKER:--no-insert-timestamp)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
