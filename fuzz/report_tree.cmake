# Report library: arbitrary bytes read as one of the three report trees (the first byte chooses which).
# scripts/fuzz-report-tree builds it with clang and seeds it with report_tree_seeds.
dovetta_fuzzer(fuzz_report_tree ${CMAKE_CURRENT_LIST_DIR}/report_tree_fuzz.cpp)
target_link_libraries(fuzz_report_tree PRIVATE report_print_tree)
add_executable(report_tree_seeds ${CMAKE_CURRENT_LIST_DIR}/report_tree_seeds.cpp)
target_link_libraries(report_tree_seeds PRIVATE report_content)
