# design-property-check: the design engine against its own symmetries (tools/design_properties.h). The
# ctest runs a few hundred pairs of fixed seeds; the command runs any number with any seed.
add_library(design_properties STATIC
  ${CMAKE_CURRENT_LIST_DIR}/design_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/design_comparison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proof_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_design.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_exceptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_kinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_project_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_summary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/related_positions.cpp)
target_include_directories(design_properties PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(design_properties PUBLIC design_run shear_reference_check)

add_executable(design_property_check ${CMAKE_CURRENT_LIST_DIR}/design_property_check.cpp)
set_target_properties(design_property_check PROPERTIES OUTPUT_NAME design-property-check)
target_link_libraries(design_property_check PRIVATE design_properties)
add_dependencies(design_property_check dovetta_calc)
# The suite's pairs and seed (about 65 pairs a second on one core): -DDOVETTA_PROPERTY_PAIRS=N
# -DDOVETTA_PROPERTY_SEED=S.
set(DOVETTA_PROPERTY_PAIRS 400 CACHE STRING "pairs of the property check in the test suite")
set(DOVETTA_PROPERTY_SEED 1947775549 CACHE STRING "seed of the property check in the test suite")
if(DOVETTA_BUILD_TESTS)
  add_test(NAME design_property_check.RelatedPositionsDesignAlike
           COMMAND design_property_check --pairs ${DOVETTA_PROPERTY_PAIRS} --seed ${DOVETTA_PROPERTY_SEED}
                   --failures ${CMAKE_CURRENT_BINARY_DIR}/design-property-failures)
  set_tests_properties(design_property_check.RelatedPositionsDesignAlike PROPERTIES
    LABELS "tools;design_properties" TIMEOUT 300)
  # The pair check itself on sample positions: it holds for the right related position and reports a
  # wrong one. Beside it, the tables that name a proof by its kind against the kinds of the proof classes.
  add_executable(design_properties_tests ${CMAKE_CURRENT_LIST_DIR}/tests/design_properties_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/tests/property_exceptions_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/tests/proof_kind_tables_test.cpp)
  target_link_libraries(design_properties_tests PRIVATE design_properties GTest::gtest_main)
  target_compile_definitions(design_properties_tests PRIVATE
    DOVETTA_SAMPLE_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
    DOVETTA_TEST_PROJECTS_DIR="${CMAKE_CURRENT_LIST_DIR}/tests"
    DOVETTA_PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(design_properties_tests dovetta_calc)
  gtest_discover_tests(design_properties_tests PROPERTIES LABELS design_properties
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endif()
