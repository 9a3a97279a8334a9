# persistence_fuzz: arbitrary bytes as a project-file container and as the object it fills.
dovetta_fuzzer(persistence_fuzz ${CMAKE_CURRENT_LIST_DIR}/persistence_fuzz.cpp)
target_link_libraries(persistence_fuzz PRIVATE persistence)
