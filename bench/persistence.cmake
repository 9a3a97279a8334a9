# Calculation documents: writing an object tree to JSON text and loading it back, beside RapidJSON's
# own writer and DOM reader on the same text.
dovetta_bench(persistence ${CMAKE_CURRENT_SOURCE_DIR}/persistence_bench.cpp)
target_link_libraries(bench_persistence PRIVATE persistence)
