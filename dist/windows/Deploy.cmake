# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation on Windows holds, all in one folder: the game, the
# Start menu's launcher and the licences. With QUIRINDO_DEPLOY_QT (the
# windows-gui preset) also everything the game loads that Windows does not
# bring: Qt's DLLs, the windows platform, the styles, the image format of
# its JPEG pictures (BMP and PNG are built into Qt's Gui), and MinGW's
# runtime DLLs, which Qt's DLLs need. All of it comes from the build: the Qt
# it was built with and the compiler that built it.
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

if(MINGW)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
        endif()
        install(FILES ${found} DESTINATION .)
    endforeach()
endif()
