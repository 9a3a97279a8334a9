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
