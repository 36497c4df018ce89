# Compile settings shared by every target of the project.
add_library(tesouraria_common INTERFACE)
target_compile_features(tesouraria_common INTERFACE cxx_std_20)
target_compile_options(tesouraria_common INTERFACE -Wall -Wextra -Wold-style-cast $<$<BOOL:${TESOURARIA_WERROR}>:-Werror>)
target_compile_definitions(tesouraria_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_FORCE_ASSERTS
)
# One include root: every include names its folder ("protocol/clsAgenda.h").
target_include_directories(tesouraria_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
option(TESOURARIA_WERROR "Treat warnings as errors" OFF)

# What every test runs with: headless, one locale, the demo data, and the
# user folders (settings, data, caches, Qt's file-dialog history) inside the
# build tree rather than the home of whoever runs the tests.
set(TESOURARIA_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(TESOURARIA_TEST_ENV
    "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TESOURARIA_TEST_DATA=${PROJECT_SOURCE_DIR}/data"
    "XDG_CONFIG_HOME=${TESOURARIA_TEST_HOME}/config;XDG_DATA_HOME=${TESOURARIA_TEST_HOME}/data"
    "XDG_CACHE_HOME=${TESOURARIA_TEST_HOME}/cache")

# tesouraria_add_test(NAME name SOURCES ... LIBS ... [GUI])
# One Qt Test executable registered with ctest. GUI tests run on the
# offscreen platform so they work headless.
function(tesouraria_add_test)
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE tesouraria_common Qt6::Test ${T_LIBS})
    # Test helpers are included from the project root ("tests/support/...").
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${TESOURARIA_TEST_ENV}")
    if(T_TIMEOUT)
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
    else()
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
    endif()
endfunction()

# Checked builds, each in a build folder of its own (see scripts/):
# TESOURARIA_SANITIZE runs everything under AddressSanitizer and
# UndefinedBehaviorSanitizer; TESOURARIA_FUZZ (clang only) also builds the
# libFuzzer targets of tests/fuzz, with every library instrumented for them.
option(TESOURARIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TESOURARIA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(TESOURARIA_SANITIZE OR TESOURARIA_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(TESOURARIA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TESOURARIA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
