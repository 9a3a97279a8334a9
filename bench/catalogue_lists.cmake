# Anchor lists: the core's ACI 318 filter chain and the partner pairing over a catalogue-sized list.
dovetta_bench(catalogue_lists ${CMAKE_CURRENT_SOURCE_DIR}/catalogue_lists_bench.cpp)
target_link_libraries(bench_catalogue_lists PRIVATE catalogue)
target_include_directories(bench_catalogue_lists PRIVATE ${PROJECT_SOURCE_DIR})
