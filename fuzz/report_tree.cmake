# Report library: arbitrary bytes read as one of the three report trees (the first byte chooses which).
# scripts/fuzz-report-tree builds it with clang and seeds it with report_tree_seeds, which writes the
# trees with the program's own containers (compiled in here, so the fuzz build needs no more than the
# store and the platform layer).
dovetta_fuzzer(fuzz_report_tree ${CMAKE_CURRENT_LIST_DIR}/report_tree_fuzz.cpp)
target_link_libraries(fuzz_report_tree PRIVATE report_print_tree)
add_executable(report_tree_seeds ${CMAKE_CURRENT_LIST_DIR}/report_tree_seeds.cpp
               ${PROJECT_SOURCE_DIR}/report/content/print_data.cpp ${PROJECT_SOURCE_DIR}/report/content/print_dll.cpp)
target_link_libraries(report_tree_seeds PRIVATE uniobject platform)
