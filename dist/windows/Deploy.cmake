# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation on Windows holds, all in one folder: the game, the
# Start menu's launcher and the licences. With QUIRINDO_DEPLOY_QT (the
# windows-gui preset) also everything the game loads that Windows does not
# bring: Qt's DLLs, the windows platform, the styles, the image format of
# its JPEG pictures (BMP and PNG are built into Qt's Gui), Qt's German
# translation of its own texts, and MinGW's runtime DLLs, which Qt's DLLs
# need, with their licences. All of it comes from the build: the Qt it was
# built with and the compiler that built it; the translation and the
# runtime's licences from the Debian packages that hold them.
option(QUIRINDO_DEPLOY_QT "Install Qt's DLLs and plugins and the compiler's runtime DLLs beside the game" OFF)

install(TARGETS quirindo quirindo-start RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME GPL-3.0-or-later.txt)
install(FILES ${assets}/fonts/OFL-ComicNeue.txt ${assets}/fonts/OFL-Liberation.txt DESTINATION licences)

if(NOT QUIRINDO_DEPLOY_QT)
    return()
endif()

foreach(module Core Gui Widgets)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION imageformats)

# Qt's licences and those of the libraries built into its DLLs, as
# tools/qt-windows keeps them beside that Qt.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
cmake_path(GET qt_core_dll PARENT_PATH qt_bin)
cmake_path(GET qt_bin PARENT_PATH qt_prefix)
if(EXISTS ${qt_prefix}/licences)
    install(DIRECTORY ${qt_prefix}/licences/ DESTINATION licences/Qt)
else()
    message(WARNING "No licences beside Qt in ${qt_prefix}: the installation will lack Qt's licences")
endif()

# quirindo_debian_package(<file> <package variable> <version variable>):
# the Debian package that installed <file>, and its version.
function(quirindo_debian_package file package_var version_var)
    file(REAL_PATH ${file} real)
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX MATCH "^[^:,]+" package "${owner}")
    if(failed OR NOT package)
        message(FATAL_ERROR "No Debian package holds ${real}: its licence cannot be found")
    endif()
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version)
    set(${package_var} ${package} PARENT_SCOPE)
    set(${version_var} ${version} PARENT_SCOPE)
endfunction()

# Qt's German translation of its own texts (a field's context menu), which
# the game loads from the folder translations beside it. Qt for Windows has
# none; a .qm file does not depend on the system, so Debian's serves, of the
# very Qt version the game is built with.
set(qt_translation /usr/share/qt6/translations/qtbase_de.qm)
if(NOT EXISTS ${qt_translation})
    message(FATAL_ERROR "No ${qt_translation}: Qt's texts would stay English (Debian: qt6-translations-l10n)")
endif()
quirindo_debian_package(${qt_translation} package version)
string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" translation_qt_version "${version}")
if(NOT translation_qt_version VERSION_EQUAL Qt6_VERSION)
    message(FATAL_ERROR "${qt_translation} is Qt ${translation_qt_version}'s (${package} ${version}), the game is built with Qt ${Qt6_VERSION}")
endif()
install(FILES ${qt_translation} DESTINATION translations)

if(MINGW)
    # The runtime's licences, as the Debian packages of its DLLs state them:
    # libstdc++ and libgcc under the GPL 3 with the GCC Runtime Library
    # Exception, winpthreads (the paragraphs of its sources, not of its tests)
    # under the expat licence and the BSD licences of a few files.
    set(licences ${CMAKE_CURRENT_BINARY_DIR}/licences)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
        endif()
        install(FILES ${found} DESTINATION .)
        quirindo_debian_package(${found} package version)
        set(copyright /usr/share/doc/${package}/copyright)
        file(READ ${copyright} text)
        if(dll STREQUAL "libwinpthread-1.dll")
            execute_process(COMMAND awk -v files=mingw-w64-libraries/winpthreads/ -v except=/tests_pthread/
                -f ${CMAKE_CURRENT_LIST_DIR}/copyright-paragraphs.awk ${copyright} ${copyright}
                OUTPUT_VARIABLE paragraphs RESULT_VARIABLE failed)
            if(failed OR NOT paragraphs MATCHES "License: expat\n Permission is hereby granted")
                message(FATAL_ERROR "No licence of winpthreads in ${copyright}")
            endif()
            file(WRITE ${licences}/winpthreads/COPYING.txt
                "The licence of ${dll} (winpthreads of the mingw-w64 project), from the copyright file of "
                "Debian's package ${package} ${version}:\n\n${paragraphs}")
        elseif(NOT gcc_licences)
            set(gcc_licences ${package})
            string(FIND "${text}" "GCC RUNTIME LIBRARY EXCEPTION" begin)
            set(last "requirements of the license of GCC.")
            string(FIND "${text}" "${last}" end)
            if(begin LESS 0 OR end LESS begin)
                message(FATAL_ERROR "No GCC Runtime Library Exception in ${copyright}")
            endif()
            string(LENGTH "${last}" length)
            math(EXPR length "${end} + ${length} - ${begin}")
            string(SUBSTRING "${text}" ${begin} ${length} exception)
            file(WRITE ${licences}/GCC/GCC-exception-3.1.txt "${exception}\n")
            # The copyright file names it as GPL 3's text on Debian.
            configure_file(/usr/share/common-licenses/GPL-3 ${licences}/GCC/GPL-3.0.txt COPYONLY)
        endif()
    endforeach()
    install(DIRECTORY ${licences}/ DESTINATION licences)
endif()
