# Expression parser: arbitrary bytes compiled and evaluated as formulas.
dovetta_fuzzer(fuzz_parser ${CMAKE_CURRENT_SOURCE_DIR}/parser_fuzz.cpp)
target_link_libraries(fuzz_parser PRIVATE foundation)
