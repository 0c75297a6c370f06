# SPDX-License-Identifier: GPL-3.0-or-later
# A packager's configuration: the game alone. Configures the project with
# BUILD_TESTING off and fails when GoogleTest or Qt Test was looked up.
#   cmake -DSOURCE=<tree> -DBINARY=<folder> -DGENERATOR=<generator> -P without-tests.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the game alone failed")
endif()
file(STRINGS ${BINARY}/CMakeCache.txt looked_up REGEX "^(GTest|Qt6Test)_DIR:PATH=.*-NOTFOUND$|^(GTest|Qt6Test)_DIR:PATH=/")
if(looked_up)
    message(FATAL_ERROR "the game alone still looks for a test framework: ${looked_up}")
endif()
