# A 5,000-entity CAD document drawn off screen into a 1600 x 1200 image (needs a display: xvfb-run).
dovetta_bench(cad_document ${CMAKE_CURRENT_SOURCE_DIR}/cad_document_bench.cpp)
target_link_libraries(bench_cad_document PRIVATE cad_gl)
