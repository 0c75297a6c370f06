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
