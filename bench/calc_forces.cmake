# The resulting forces of one load combination: a 4-anchor and a 16-anchor group with biaxial bending.
dovetta_bench(calc_forces ${CMAKE_CURRENT_SOURCE_DIR}/calc_forces_bench.cpp)
target_link_libraries(bench_calc_forces PRIVATE calc_forces)
