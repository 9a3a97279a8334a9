# The design report of a sample anchor from its result to the PDF file, 20 pages
# (bench/report_anchor_bench.cpp).
if(TARGET report_anchor AND TARGET design_run)
  dovetta_bench(report_anchor ${CMAKE_CURRENT_SOURCE_DIR}/report_anchor_bench.cpp)
  target_link_libraries(bench_report_anchor PRIVATE report_anchor design_run)
  add_dependencies(bench_report_anchor dovetta_calc Print report_data)
endif()
