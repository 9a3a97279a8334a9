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
  # The reference of two designs worked by hand (tools/tests/shear_reference_test.cpp), from the project
  # files through the product's data and the plate's shares: whatever the engine gives, the reference's
  # value stands. FWA 1/2" x 3-1/4", four anchors in a front row 4 in from the edge and one 8.5 in behind:
  # the row behind under the whole 5000 lbf on its own body, 5000 / (0.70 · 10,943.6) = 65.3 %.
  add_test(NAME shear_reference_check.TheRowBehindOnItsOwnBody
           COMMAND shear_reference_check_command --verbose --anchor "FWA 1/2\" x 3-1/4\" carbon steel"
                   --project ${CMAKE_CURRENT_LIST_DIR}/tests/shear_row_behind_own_body.json)
  # FWA 1/2" x 2", 2 x 2 at ±1.5 in, one diagonal slotted along z, 4000 lbf: the pry-out group of the two
  # anchors that carry it, 4000 / (0.70 · 63/36 · 3041.1) = 107.4 %.
  add_test(NAME shear_reference_check.ThePryoutGroupOfTheAnchorsThatPush
           COMMAND shear_reference_check_command --verbose --anchor "FWA 1/2\" x 2\" carbon steel"
                   --project ${CMAKE_CURRENT_LIST_DIR}/tests/pryout_group_of_the_anchors_that_push.json)
  set_tests_properties(shear_reference_check.TheRowBehindOnItsOwnBody PROPERTIES
    LABELS "tools;shear_reference" PASS_REGULAR_EXPRESSION "edge 0: engine [0-9.]+ %, reference 65\\.3 %")
  set_tests_properties(shear_reference_check.ThePryoutGroupOfTheAnchorsThatPush PROPERTIES
    LABELS "tools;shear_reference" PASS_REGULAR_EXPRESSION "pry-out: engine [0-9.]+ %, reference 107\\.4 %")
endif()
