# The reference of concrete breakout in shear and pry-out (tools/shear_reference.h): a plain module with
# its own hand-calculated tests, which the engine's concrete shear proofs are held to.
add_library(shear_reference STATIC ${CMAKE_CURRENT_LIST_DIR}/shear_reference.cpp)
target_include_directories(shear_reference PUBLIC ${PROJECT_SOURCE_DIR})
if(DOVETTA_BUILD_TESTS)
  add_executable(shear_reference_tests ${CMAKE_CURRENT_LIST_DIR}/tests/shear_reference_test.cpp)
  target_link_libraries(shear_reference_tests PRIVATE shear_reference GTest::gtest_main)
  # The discovered tests take a property's value as one word: a quoted list would leave only its first
  # label, so each label is given on its own.
  gtest_discover_tests(shear_reference_tests PROPERTIES LABELS tools LABELS shear_reference DISCOVERY_TIMEOUT 60)
endif()
