# Inner-loop geometry: point transformation, matrix products, hull and polygon tests.
dovetta_bench(geometry ${CMAKE_CURRENT_SOURCE_DIR}/geometry_bench.cpp)
target_link_libraries(bench_geometry PRIVATE foundation)
