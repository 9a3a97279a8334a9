# shear-reference-check: the engine's concrete shear proofs held to the reference (tools/shear_reference.h)
# on random positions (tools/shear_reference_check.h).
add_library(shear_reference_check STATIC ${CMAKE_CURRENT_LIST_DIR}/shear_reference_check.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/shear_reference_positions.cpp)
target_include_directories(shear_reference_check PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(shear_reference_check PUBLIC shear_reference design_run)

add_executable(shear_reference_check_command ${CMAKE_CURRENT_LIST_DIR}/shear_reference_check_main.cpp)
set_target_properties(shear_reference_check_command PROPERTIES OUTPUT_NAME shear-reference-check)
target_link_libraries(shear_reference_check_command PRIVATE shear_reference_check)
add_dependencies(shear_reference_check_command dovetta_calc)

# The suite's positions: the engine is never below the reference on them, and above it by more than 10 %
# only under a named reading.
set(DOVETTA_SHEAR_REFERENCE_POSITIONS 1000 CACHE STRING "positions of the shear reference check in the test suite")
set(DOVETTA_SHEAR_REFERENCE_SEED 20261226 CACHE STRING "seed of the shear reference check in the test suite")
if(DOVETTA_BUILD_TESTS)
  add_test(NAME shear_reference_check.TheEngineHoldsToTheReference
           COMMAND shear_reference_check_command --positions ${DOVETTA_SHEAR_REFERENCE_POSITIONS}
                   --seed ${DOVETTA_SHEAR_REFERENCE_SEED})
  set_tests_properties(shear_reference_check.TheEngineHoldsToTheReference PROPERTIES
    LABELS "tools;shear_reference" TIMEOUT 600)
endif()
