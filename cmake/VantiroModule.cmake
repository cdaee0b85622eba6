# Helpers that turn a folder into a library, a test program or a benchmark program.
# Sources are found by glob so that adding a file never means editing a list: libraries compile file by
# file, so a glob costs them nothing; the programs' unity batches below impose one naming rule instead.

# vantiro_module(NAME [DIRECTORY dir] [DEPENDS targets...] [LIBRARIES libs...] [PRIVATE targets or libs...]
#                [LAYERS folders...] [EXCLUDE files...])
# A static library from every .cpp under the directory (recursively); headers sit beside their sources
# and are included by their path from the repository root, e.g. "DrawGeometry/Rect.hpp". DEPENDS and
# LIBRARIES are what the module's headers include, passed on to whoever links the module; PRIVATE is what
# only its sources use (a static library still hands those on at link time, never their compile flags).
# Headers under a detail/ folder are the module's own: no other module includes them.
# LAYERS stacks the module's folders, lowest first ("A B" for folders of one rank); the build ignores it,
# scripts/check-layering reads it from the module's CMakeLists.txt and holds every include to it.
# EXCLUDE names files of the directory (relative to it) that belong to a program beside the library, such as
# the application's main.cpp, or folders of it that are a library of their own (declared with DIRECTORY).
function(vantiro_module name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "DEPENDS;LIBRARIES;PRIVATE;LAYERS;EXCLUDE" ${ARGN})
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.hpp)
    foreach(excluded ${ARG_EXCLUDE})
        if(IS_DIRECTORY ${ARG_DIRECTORY}/${excluded})
            list(FILTER sources EXCLUDE REGEX "^${ARG_DIRECTORY}/${excluded}/")
            list(FILTER headers EXCLUDE REGEX "^${ARG_DIRECTORY}/${excluded}/")
        else()
            list(REMOVE_ITEM sources ${ARG_DIRECTORY}/${excluded})
        endif()
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBRARIES} PRIVATE ${ARG_PRIVATE})
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_LIBRARIES})
    endif()
endfunction()

# The test and benchmark programs' own sources compile the same inline model code and GoogleTest or Google
# Benchmark templates over again in every file, which under the sanitizers costs far more than parsing.
# Unity batches compile that shared code once per few files; with VANTIRO_QUICK_PROGRAMS (the CI preset)
# the programs' own sources are also compiled without optimisation, while the libraries they exercise keep
# the build type's. Benchmark programs are batched only then: their timed code must be compiled as in the
# release build that gives the figures.
#
# A batch is one translation unit, so its files share one anonymous namespace and every `using namespace`
# of the files before. Files are therefore batched, four at a time, only with files that open the same
# helper namespace ("using namespace StoreTest;") or, like them, none: the helpers' names are shared by
# design within such a family, and a file's own helpers need names the rest of its family does not use.
# Families named in SEPARATE compile file by file. The rule is kept rather than listing every batch by
# hand: a name used twice in a batch fails to compile (a redefinition), it cannot pass unnoticed, and the
# batches halve the programs' compile time under the sanitizers (DrawGeometryTests: 35 s of CPU batched,
# 71 s file by file). An OPTIMISED program keeps the build type's optimisation
# even then: its runs are long enough for it to matter.
function(vantiro_program_build name)
    cmake_parse_arguments(ARG "BENCHMARK;OPTIMISED" "" "SEPARATE" ${ARGN})
    # Quick programs: unoptimised, with line tables only (sanitizer reports keep their files and lines; the
    # full debug information is the debug preset's).
    if(VANTIRO_QUICK_PROGRAMS AND NOT ARG_OPTIMISED)
        target_compile_options(${name} PRIVATE -O0 -g1)
    endif()
    if(NOT VANTIRO_UNITY_PROGRAMS OR (ARG_BENCHMARK AND NOT VANTIRO_QUICK_PROGRAMS))
        return()
    endif()
    get_target_property(sources ${name} SOURCES)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} opened REGEX "^using namespace [A-Za-z_]+;" LIMIT_COUNT 1)
        string(REGEX REPLACE "^using namespace ([A-Za-z_]+).*" "\\1" family "${opened}")
        if(NOT family)
            set(family none)
        endif()
        if(family IN_LIST ARG_SEPARATE)
            continue()
        endif()
        if(NOT DEFINED files_${family})
            set(files_${family} 0)
        endif()
        math(EXPR batch "${files_${family}} / 4")
        math(EXPR files_${family} "${files_${family}} + 1")
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${family}_${batch})
    endforeach()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# g++ 12 reports maybe-uninitialized falsely through std::variant and std::optional moves at -O2 in some
# targets' code; those targets, and only those, turn the warning off.
function(vantiro_quiet_false_uninitialized)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    endforeach()
endfunction()

# vantiro_test_program(NAME DIRECTORY dir DEPENDS targets... [SEPARATE helper namespaces...] [OPTIMISED]
#                      [EXCLUDE files...])
# One GoogleTest executable per folder of tests, registered with CTest as one test. EXCLUDE names files of
# the folder (relative to it) compiled elsewhere, such as the helpers a vantiro_test_support library shares.
function(vantiro_test_program name)
    cmake_parse_arguments(ARG "OPTIMISED" "DIRECTORY" "DEPENDS;SEPARATE;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${ARG_DIRECTORY}/${excluded})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE VANTIRO_TEST_FIXTURES="${ARG_DIRECTORY}/fixtures")
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${ARG_DIRECTORY})
    # GoogleTest and GoogleMock are the largest headers every test file parses; each program can precompile
    # them once (its flags and definitions differ from the other programs', so it cannot borrow theirs). Off
    # by default: with the unity batches a program has only a few translation units, and under the
    # sanitizers building and loading the 130 MB header image cost more than the parsing it spares.
    if(VANTIRO_PRECOMPILED_HEADERS)
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    if(ARG_OPTIMISED)
        vantiro_program_build(${name} SEPARATE ${ARG_SEPARATE} OPTIMISED)
    else()
        vantiro_program_build(${name} SEPARATE ${ARG_SEPARATE})
    endif()
endfunction()

# vantiro_test_support(NAME DIRECTORY dir SOURCES files... DEPENDS targets...)
# Helper files of a test folder (relative to it) that two programs use, such as a module's headless tests
# and its widget tests: compiled once, with the programs' flags, into a library both link.
function(vantiro_test_support name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "SOURCES;DEPENDS" ${ARGN})
    list(TRANSFORM ARG_SOURCES PREPEND ${ARG_DIRECTORY}/)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE VANTIRO_TEST_FIXTURES="${ARG_DIRECTORY}/fixtures")
    if(VANTIRO_QUICK_PROGRAMS)
        target_compile_options(${name} PRIVATE -O0 -g1)
    endif()
endfunction()

# vantiro_benchmark_program(NAME DIRECTORY dir DEPENDS targets...)
function(vantiro_benchmark_program name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
    vantiro_program_build(${name} BENCHMARK)
endfunction()
