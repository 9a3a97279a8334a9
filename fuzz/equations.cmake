# Formula language: arbitrary bytes preprocessed and parsed into a token tree.
dovetta_fuzzer(fuzz_equations ${CMAKE_CURRENT_SOURCE_DIR}/equations_fuzz.cpp)
target_link_libraries(fuzz_equations PRIVATE report_equations)
