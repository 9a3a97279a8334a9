# project-file-mutations: key-level damages of project files, each loaded and, where it loads silently
# into another model, designed against the undamaged file (tools/project_mutations.cpp). The ctest runs
# a bounded random share of the sample projects' mutations; scripts/fuzz-project-files runs them all.
add_executable(project_file_mutations ${CMAKE_CURRENT_LIST_DIR}/project_mutations.cpp)
set_target_properties(project_file_mutations PROPERTIES OUTPUT_NAME project-file-mutations)
target_link_libraries(project_file_mutations PRIVATE design_run)
add_dependencies(project_file_mutations dovetta_calc)
# The families the ctest runs: every family of the tool, as scripts/fuzz-project-files runs them.
set(DOVETTA_MUTATION_FAMILIES "delete,misspell,null,retype,duplicate-before,duplicate-after")
if(DOVETTA_BUILD_TESTS)
  file(GLOB _mutated_projects CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/projects/*.json)
  add_test(NAME project_file_mutations.NoKeyDamageChangesTheDesignSilently
           COMMAND project_file_mutations --limit 2000 --seed 50
                   --families ${DOVETTA_MUTATION_FAMILIES} ${_mutated_projects})
  set_tests_properties(project_file_mutations.NoKeyDamageChangesTheDesignSilently PROPERTIES
    LABELS "tools;design_run" TIMEOUT 120)
endif()
