# Off-screen rendering of a large drawing through the scene layer (needs a display: xvfb-run).
dovetta_bench(cad_scene ${CMAKE_CURRENT_SOURCE_DIR}/cad_scene_bench.cpp)
target_link_libraries(bench_cad_scene PRIVATE cad_gl)
