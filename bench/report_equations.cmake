# The formulas of a 20-page design report laid out and painted into vector pictures
# (bench/report_equations_bench.cpp).
if(TARGET report_equations_paint)
  dovetta_bench(report_equations ${CMAKE_CURRENT_SOURCE_DIR}/report_equations_bench.cpp)
  target_link_libraries(bench_report_equations PRIVATE report_equations_paint)
endif()
