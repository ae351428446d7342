# Build conventions shared by every folder of QuarnApp.
include_guard(GLOBAL)

set(QUARN_APP_LIBRARIES "" CACHE INTERNAL "libraries the program links, in dependency order")

function(quarn_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(QUARN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QUARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUARN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# quarn_library(<name> [LINKS <targets...>])
# One static library from the .cpp/.h files of the calling folder (not its subfolders).
# Headers are included as "<folder>/<file>.h" from the repository root.
function(quarn_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources MATCHES "\\.cpp")
    return()  # a folder without code yet builds nothing
  endif()
  add_library(${name} STATIC ${sources})
  quarn_target_flags(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set(QUARN_APP_LIBRARIES ${name} ${QUARN_APP_LIBRARIES} CACHE INTERNAL "")
endfunction()

# quarn_test_folder(<name> [GUI] [TIMEOUT <seconds>] [LINKS <targets...>])
# Every *.cpp of the calling tests folder except fuzz_*.cpp and bench_*.cpp becomes
# one GoogleTest program; GUI programs get a QApplication (offscreen). TIMEOUT
# gives each of its tests a time limit of its own (a long whole-program run), and
# a matching cost, so a parallel run starts them first instead of ending on them.
# Each fuzz_<x>.cpp becomes a libFuzzer target in fuzz builds; each bench_<x>.cpp
# a Google Benchmark program.
function(quarn_test_folder name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "LINKS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests "")
  set(fuzzers "")
  set(benches "")
  foreach(f ${all})
    get_filename_component(base ${f} NAME)
    if(base MATCHES "^fuzz_")
      list(APPEND fuzzers ${f})
    elseif(base MATCHES "^bench_")
      list(APPEND benches ${f})
    else()
      list(APPEND tests ${f})
    endif()
  endforeach()

  if(QUARN_FUZZ)
    foreach(f ${fuzzers})
      get_filename_component(stem ${f} NAME_WE)
      add_executable(${stem} ${f})
      quarn_target_flags(${stem})
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
      target_link_libraries(${stem} PRIVATE ${ARG_LINKS})
      add_dependencies(quarn_fuzzers ${stem})
    endforeach()
    return()
  endif()

  if(tests AND QUARN_TESTS)
    add_executable(${name}_tests ${tests})
    quarn_target_flags(${name}_tests)
    if(ARG_GUI)
      target_link_libraries(${name}_tests PRIVATE quarn_test_main_gui)
    else()
      target_link_libraries(${name}_tests PRIVATE quarn_test_main)
    endif()
    target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS})
    if(ARG_TIMEOUT)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                           COST ${ARG_TIMEOUT})
    else()
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
  endif()
  if(QUARN_BENCHMARKS)
    foreach(f ${benches})
      get_filename_component(stem ${f} NAME_WE)
      add_executable(${stem} ${f})
      quarn_target_flags(${stem})
      target_link_libraries(${stem} PRIVATE quarn_test_support benchmark::benchmark ${ARG_LINKS})
    endforeach()
  endif()
endfunction()
