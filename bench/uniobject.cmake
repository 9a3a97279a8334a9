# The universal-object stream: writing and reading the report tree of a 20-page design report.
dovetta_bench(uniobject ${CMAKE_CURRENT_SOURCE_DIR}/uniobject_bench.cpp)
target_link_libraries(bench_uniobject PRIVATE uniobject)
