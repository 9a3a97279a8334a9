# The three calculation documents of one anchor (parameters, calculation anchor, anchor result) written
# and read as the calculation thread and a calculation library exchange them.
dovetta_bench(calc_documents ${CMAKE_CURRENT_SOURCE_DIR}/calc_documents_bench.cpp)
target_link_libraries(bench_calc_documents PRIVATE core_calc)
