# Shared settings for every target of the project.

set(LANYU_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

option(LANYU_TSAN "Build with ThreadSanitizer (instead of LANYU_SANITIZE)" OFF)
if(LANYU_TSAN AND LANYU_SANITIZE)
  message(FATAL_ERROR "LANYU_TSAN and LANYU_SANITIZE cannot be combined")
endif()
set(LANYU_PCH ${LANYU_ROOT}/cmake/pch.h)
set(LANYU_PCH_TEST ${LANYU_ROOT}/cmake/pch_test.h)

# lld links the large sanitizer-instrumented test programs in a fraction of the default
# linker's time (scripts/deps.sh installs it).
find_program(LANYU_LLD ld.lld)
if(LANYU_LLD AND NOT LANYU_FUZZ)
  add_link_options(-fuse-ld=lld)
endif()

# Unity builds: a library's sources are compiled some files at a time as one translation unit,
# which parses the shared headers once per batch instead of once per file. Files whose
# file-local names clash with another file's stay on their own (listed from the project root).
set(LANYU_UNITY_BATCH 16)
# Test files instantiate much of the same (GoogleTest, JSON, std::function): compiled together
# they generate that code once per batch.
set(LANYU_UNITY_TEST_BATCH 8)
set(LANYU_UNITY_SKIP
    platform/foundation/Sandbox.cpp
    platform/ui/Device.cpp
    platform/ui/Keyboard.cpp
    platform/ui/Layer.cpp
    platform/sdk/AnalyticsStartup.cpp
    platform/sdk/PushService.cpp
    platform/sdk/QQ.cpp
    platform/sdk/Speech.cpp
    platform/sdk/WeChat.cpp
    platform/sdk/Weibo.cpp
    classes/common/DeviceInfo.cpp
    classes/common/HNNetworkOperation.cpp
    classes/common/controls/DivizActionSheet.cpp
    classes/common/controls/ZQActionSheet.cpp
    classes/common/monitor/MonitorCenter.cpp
    classes/flights/search/ActivityFlightSearch.cpp
    classes/flights/search/Flight.cpp
    classes/flights/search/FlightCalendarCache.cpp
    classes/flights/search/FlightFactory.cpp
    classes/flights/search/FlightSearchDataCenter.cpp
    classes/flights/search/FlightSearchEngine.cpp
    hostsim/protocol/FlightSearchRoutes.cpp
    hostsim/sample/SampleTimetable.cpp
    classes/flights/search/FlightDataCenter.cpp
    classes/refdata/calendar/CalendarDataCacheUtil.cpp
    classes/refdata/calendar/LunarHelper.cpp
    classes/refdata/pickers/CitySelectViewController.cpp
    classes/refdata/route/RouteNetworkBuilder.cpp
    classes/refdata/route/VersionBaseAirlinesCache.cpp
    classes/shell/CircleViewBoard.cpp
    classes/web/CommonWebViewController.cpp
    classes/screens/MyNavigationViewController.cpp
    classes/ads/banner/AdItem.cpp
    classes/ads/banner/QueryActivityImgsDataCenter.cpp
    classes/shell/home/HomeViewController.cpp
    classes/web/COShareView.cpp
    hostsim/sample/RouteNetwork.cpp)

function(lanyu_unity target batch)
  if(NOT LANYU_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # GCC exempts only the main file's classes from this check, and in a batch no source is the
  # main file: a class holding a file-local type would be reported for nothing.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(rel ${LANYU_UNITY_SKIP})
    set_source_files_properties(${LANYU_ROOT}/${rel} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

function(lanyu_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12's optimiser reports impossible sizes inside libstdc++'s own string concatenation
  # ("literal" + std::string&&) at -O2; these memory checks are noise there, and stay on elsewhere.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-restrict>)
  endif()
  target_include_directories(${target} PUBLIC ${LANYU_ROOT})
  if(LANYU_SANITIZE)
    # GCC's "undefined" leaves out out-of-range float-to-integer conversions: add them.
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow
                                            -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
    # A position-independent program has the loader apply millions of relocations of sanitizer
    # metadata at every start (a third of a second); linked at a fixed address, a few thousand.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -no-pie)
    endif()
  endif()
  if(LANYU_TSAN)
    target_compile_options(${target} PUBLIC -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()

# One precompiled header for all libraries and one for all test programs, each compiled once
# and reused (every target shares the flags of lanyu_settings, which the reuse requires).
function(lanyu_pch_owner name header)
  if(NOT TARGET ${name})
    file(WRITE ${CMAKE_BINARY_DIR}/${name}.cpp "// Owns the shared precompiled header.\n")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    lanyu_settings(${name})
    if(LANYU_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    target_precompile_headers(${name} PRIVATE ${header})
    # The libraries' header is compiled as they are: position-independent when they are shared.
    if(LANYU_SHARED AND name STREQUAL "lanyu_pch_lib")
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
endfunction()

function(lanyu_pch target)
  lanyu_pch_owner(lanyu_pch_lib ${LANYU_PCH})
  target_precompile_headers(${target} REUSE_FROM lanyu_pch_lib)
endfunction()

# lanyu_library(name [STATIC] SOURCES... [DEPS targets...]): STATIC keeps it an archive under
# LANYU_SHARED too (test helpers that replace operator new or define main for their program).
function(lanyu_library name)
  cmake_parse_arguments(L "STATIC" "" "SOURCES;DEPS" ${ARGN})
  if(LANYU_SHARED AND NOT L_STATIC)
    add_library(${name} SHARED ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  lanyu_settings(${name})
  if(LANYU_SHARED)
    # Archives too, as they share the libraries' precompiled header.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  lanyu_pch(${name})
  lanyu_unity(${name} ${LANYU_UNITY_BATCH})
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# lanyu_test(name SOURCES... [DEPS targets...] [TIMEOUT seconds]): one executable per folder,
# one CTest entry each. A test program runs all its tests in one process: under the sanitizers
# starting a process costs more than most tests, and the suite's hooks reset shared state
# before each test. A failing test is named in the program's output (the last "[ RUN ]" line
# names one that crashed or hung). TIMEOUT bounds the whole program: 600 s unless given. It
# only catches a hang: with every CPU busy four times over with other work, the slowest
# programs take several times their idle time, and such a run must still pass.
function(lanyu_test name)
  cmake_parse_arguments(L "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  lanyu_settings(${name})
  lanyu_unity(${name} ${LANYU_UNITY_TEST_BATCH})
  target_link_libraries(${name} PRIVATE ${L_DEPS} lanyu_testsupport GTest::gtest GTest::gmock)
  lanyu_pch_owner(lanyu_pch_test ${LANYU_PCH_TEST})
  target_link_libraries(lanyu_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM lanyu_pch_test)
  if(NOT L_TIMEOUT)
    set(L_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${L_TIMEOUT}
                       ENVIRONMENT "LANYU_RESOURCES=${LANYU_ROOT}/resources")
endfunction()
