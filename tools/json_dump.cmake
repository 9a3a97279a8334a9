# qorvat-dump: prints the indented JSON of a project file or configuration container.
add_executable(qorvat-dump ${CMAKE_CURRENT_LIST_DIR}/json_dump.cpp)
target_link_libraries(qorvat-dump PRIVATE persistence)
