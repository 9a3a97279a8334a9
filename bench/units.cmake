# Quantity reads (converted on every read), value formatting and the number texts of the reports.
dovetta_bench(units ${CMAKE_CURRENT_SOURCE_DIR}/units_bench.cpp)
target_link_libraries(bench_units PRIVATE foundation)
