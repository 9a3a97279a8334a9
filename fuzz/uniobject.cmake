# uniobject_stream_fuzz: arbitrary bytes as a universal-object stream, and the round trip of what loads.
# Build with clang and -DDOVETTA_FUZZ=ON, then run e.g.
#   bin/uniobject_stream_fuzz -max_total_time=300 -rss_limit_mb=2048 <corpus>
dovetta_fuzzer(uniobject_stream_fuzz ${CMAKE_CURRENT_LIST_DIR}/uniobject_stream_fuzz.cpp)
target_link_libraries(uniobject_stream_fuzz PRIVATE uniobject)
