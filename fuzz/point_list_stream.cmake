# Point-list stream reader and the polygon routines fed with what it reads.
dovetta_fuzzer(fuzz_point_list_stream ${CMAKE_CURRENT_SOURCE_DIR}/point_list_stream_fuzz.cpp)
target_link_libraries(fuzz_point_list_stream PRIVATE foundation)
