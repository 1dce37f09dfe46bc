# tessarion_add_test(<name> [SOURCES <file>...] LIBS <target>...): a GoogleTest program made of
# the given sources (by default every .cpp of the calling folder), linked with the given
# libraries and gtest_main, its tests discovered into CTest.
function(tessarion_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
