# The anchor picture of a 16-anchor position: the scene rebuilt headless, and one frame drawn off
# screen (software Mesa: LIBGL_ALWAYS_SOFTWARE=1 build/bin/bench_picture).
if(TARGET picture_gl)
  dovetta_bench(picture ${CMAKE_CURRENT_SOURCE_DIR}/picture_bench.cpp)
  target_link_libraries(bench_picture PRIVATE picture_gl)
endif()
