# Fuzz harness support. A harness folder includes this file and calls tessarion_add_fuzzer.
# Normal build (gcc): each harness links the replay driver and runs as a ctest smoke test.
# TESSARION_FUZZ=ON (clang, `make fuzz`): each harness is a libFuzzer program.
include_guard(GLOBAL)

option(TESSARION_FUZZ "Build the fuzz harnesses as libFuzzer programs (needs clang)" OFF)

add_custom_target(tessarion_fuzzers)
if(NOT TESSARION_FUZZ)
  add_library(tessarion_fuzz_replay STATIC "${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp")
  target_include_directories(tessarion_fuzz_replay PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
  target_link_libraries(tessarion_fuzz_replay PUBLIC tessarion_core tessarion_core_internals)
endif()

# tessarion_add_fuzzer(<name> <source>...): <name> is also the program's file name.
function(tessarion_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/fuzz/common")
  target_link_libraries(${name} PRIVATE tessarion_core tessarion_core_internals)
  if(TESSARION_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  else()
    target_link_libraries(${name} PRIVATE tessarion_fuzz_replay)
    add_test(NAME ${name}_replay COMMAND ${name})
  endif()
  add_dependencies(tessarion_fuzzers ${name})
endfunction()
