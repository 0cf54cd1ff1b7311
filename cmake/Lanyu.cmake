# Shared settings for every target of the project.

set(LANYU_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

option(LANYU_TSAN "Build with ThreadSanitizer (instead of LANYU_SANITIZE)" OFF)
if(LANYU_TSAN AND LANYU_SANITIZE)
  message(FATAL_ERROR "LANYU_TSAN and LANYU_SANITIZE cannot be combined")
endif()
set(LANYU_PCH ${LANYU_ROOT}/cmake/pch.h)

function(lanyu_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12's optimiser reports impossible sizes inside libstdc++'s own string concatenation
  # ("literal" + std::string&&) at -O2; these memory checks are noise there, and stay on elsewhere.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-restrict>)
  endif()
  target_include_directories(${target} PUBLIC ${LANYU_ROOT})
  if(LANYU_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(LANYU_TSAN)
    target_compile_options(${target} PUBLIC -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
  target_precompile_headers(${target} PRIVATE ${LANYU_PCH})
endfunction()

# lanyu_library(name SOURCES... [DEPS targets...])
function(lanyu_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  lanyu_settings(${name})
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# lanyu_test(name SOURCES... [DEPS targets...]): one executable per folder, run by CTest.
function(lanyu_test name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  lanyu_settings(${name})
  target_link_libraries(${name} PRIVATE ${L_DEPS} lanyu_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LANYU_RESOURCES=${LANYU_ROOT}/resources")
endfunction()
