# Expression parser: compiling and evaluating a catalogue formula, and evaluating it again.
dovetta_bench(parser ${CMAKE_CURRENT_SOURCE_DIR}/parser_bench.cpp)
target_link_libraries(bench_parser PRIVATE foundation)
