# json_reading_fuzz: arbitrary bytes through the direct and the general JSON reader, which must agree.
dovetta_fuzzer(json_reading_fuzz ${CMAKE_CURRENT_LIST_DIR}/json_reading_fuzz.cpp)
target_link_libraries(json_reading_fuzz PRIVATE persistence)
