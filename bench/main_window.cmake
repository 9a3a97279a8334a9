# The program's window on the sample catalogue (bench/main_window_bench.cpp): from an input change to
# the updated result list, the longest stall of the event loop while a calculation runs, and from
# the start to the window showing the designed sample project. Offscreen; one core.
if(TARGET gui_window AND TARGET dovetta)
  dovetta_bench(main_window ${CMAKE_CURRENT_SOURCE_DIR}/main_window_bench.cpp)
  target_link_libraries(bench_main_window PRIVATE gui_window core_app)
  set_target_properties(bench_main_window PROPERTIES AUTOMOC OFF)
  add_dependencies(bench_main_window dovetta)
endif()
