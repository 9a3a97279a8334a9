# The anchor-plate drawing of the real entities built and rendered off screen (needs a display: xvfb-run).
dovetta_bench(cad_entities ${CMAKE_CURRENT_SOURCE_DIR}/cad_entities_bench.cpp)
target_link_libraries(bench_cad_entities PRIVATE cad_gl)
