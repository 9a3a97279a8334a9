# dovetta-calc: designs a project file's anchors with the calculation libraries (or hand-written
# documents), over the library design_run that its tests call without a process. The ACI 318 proof
# classes are linked whole so that a result read back keeps the class of every proof.
add_library(design_run STATIC ${CMAKE_CURRENT_LIST_DIR}/design_run.cpp)
target_include_directories(design_run PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(design_run PUBLIC core_app report_anchor "$<LINK_LIBRARY:WHOLE_ARCHIVE,calc_aci318_proofs>")

add_executable(dovetta_calc ${CMAKE_CURRENT_LIST_DIR}/dovetta_calc.cpp)
set_target_properties(dovetta_calc PROPERTIES OUTPUT_NAME dovetta-calc)
# The report picture is drawn by bin/lib/ReportPicture.so, loaded at run time: dovetta-calc itself links
# neither Qt Gui nor OpenGL.
target_link_libraries(dovetta_calc PRIVATE design_run)
# What the command loads at run time: the libraries in bin/lib and the catalogue in bin/data.
add_dependencies(dovetta_calc Dovetta.ACI318 Dovetta.ResultingForces Print ReportPicture catalogue_sample_db
                 report_data)
if(TARGET Language.en_US)
  add_dependencies(dovetta_calc Language.en_US)
endif()

# The sample projects are committed in data/projects/ and installed into bin/data/projects/;
# design-run-samples writes them anew with the program's project writer (see its header).
add_executable(design_run_samples ${CMAKE_CURRENT_LIST_DIR}/design_run_samples.cpp)
set_target_properties(design_run_samples PROPERTIES OUTPUT_NAME design-run-samples)
target_link_libraries(design_run_samples PRIVATE core_app)
add_dependencies(design_run_samples catalogue_sample_db)
file(GLOB _sample_projects CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/projects/*.json)
set(_installed_projects)
foreach(_p IN LISTS _sample_projects)
  get_filename_component(_name ${_p} NAME)
  set(_out ${CMAKE_BINARY_DIR}/bin/data/projects/${_name})
  add_custom_command(OUTPUT ${_out} COMMAND ${CMAKE_COMMAND} -E copy ${_p} ${_out} DEPENDS ${_p} VERBATIM)
  list(APPEND _installed_projects ${_out})
endforeach()
add_custom_target(sample_projects ALL DEPENDS ${_installed_projects})
add_dependencies(dovetta_calc sample_projects)

file(GLOB _design_run_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/design_run*_test.cpp)
if(DOVETTA_BUILD_TESTS AND _design_run_tests)
  add_executable(design_run_tests ${_design_run_tests})
  target_link_libraries(design_run_tests PRIVATE design_run test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(design_run_tests PRIVATE
    DOVETTA_SAMPLE_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
    DOVETTA_TOOLS_TESTS_DIR="${CMAKE_CURRENT_LIST_DIR}/tests"
    DOVETTA_PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin"
    DOVETTA_SAMPLES_WRITER="$<TARGET_FILE:design_run_samples>")
  add_dependencies(design_run_tests dovetta_calc design_run_samples)
  gtest_discover_tests(design_run_tests PROPERTIES LABELS design_run
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  if(TARGET Language.es_ES)
    # One of the sessions the tests open speaks Spanish.
    add_dependencies(design_run_tests Language.es_ES)
  endif()
endif()
if(DOVETTA_BUILD_TESTS)
  # The installed command itself on the sample of scripts/run: every position is designed.
  add_test(NAME dovetta_calc.DesignsTheSampleProjectOfTheRunScript
           COMMAND dovetta_calc ${CMAKE_BINARY_DIR}/bin/data/projects/mechanical_edge.json)
  set_tests_properties(dovetta_calc.DesignsTheSampleProjectOfTheRunScript PROPERTIES LABELS "tools;design_run"
    PASS_REGULAR_EXPRESSION "Position 3 \\(ACI 318-14\\)\n  [^\n]* \\| calculated \\| passed \\| ")
  # The command runs on a server: no Qt Gui, Qt Widgets or OpenGL library among what it needs, directly
  # or through another library.
  add_test(NAME dovetta_calc.NeedsNoDisplayLibrary
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:dovetta_calc>
                   -P ${CMAKE_CURRENT_LIST_DIR}/tests/no_display_libraries.cmake)
  set_tests_properties(dovetta_calc.NeedsNoDisplayLibrary PROPERTIES LABELS "tools;design_run")
  # The same check on the report library, which draws through Qt Gui, must find it.
  add_test(NAME dovetta_calc.DisplayLibraryCheckFindsQtGui
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Print>
                   -P ${CMAKE_CURRENT_LIST_DIR}/tests/no_display_libraries.cmake)
  set_tests_properties(dovetta_calc.DisplayLibraryCheckFindsQtGui PROPERTIES LABELS "tools;design_run"
                       PASS_REGULAR_EXPRESSION "libQt6Gui\\.so")
endif()
