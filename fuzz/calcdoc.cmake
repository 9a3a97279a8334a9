# calcdoc_fuzz: arbitrary bytes as a calculation document loaded into a described class tree.
dovetta_fuzzer(calcdoc_fuzz ${CMAKE_CURRENT_LIST_DIR}/calcdoc_fuzz.cpp)
target_link_libraries(calcdoc_fuzz PRIVATE persistence)
