# The unit harness (tests/support/unit_harness.h): the whole package table booted inside a
# program, for the system tests of app, windows and services, and for the benchmarks and
# fuzz targets that drive a whole unit. Built in every preset that has the app layer.
if(TARGET app)
  find_package(GTest REQUIRED)
  add_library(unit_harness STATIC ${CMAKE_SOURCE_DIR}/tests/support/unit_harness.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/unit_harness_sonar.cpp)
  target_compile_options(unit_harness PRIVATE ${FF_WARNINGS})
  target_include_directories(unit_harness PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(unit_harness PUBLIC app GTest::gtest)
endif()
