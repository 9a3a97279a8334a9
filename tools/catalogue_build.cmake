# The encrypted sample catalogue, built from the SQL text in data/ into bin/data/FenwaAnchor.db,
# with its generated key file bin/data/FenwaAnchor.key beside it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)

add_executable(catalogue_build ${CMAKE_CURRENT_LIST_DIR}/catalogue_build.cpp)
target_include_directories(catalogue_build PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(catalogue_build PRIVATE PkgConfig::SQLCIPHER)

set(_catalogue_sql
  ${PROJECT_SOURCE_DIR}/data/catalogue_schema.sql
  ${PROJECT_SOURCE_DIR}/data/catalogue_enums.sql
  ${PROJECT_SOURCE_DIR}/data/catalogue_sample.sql)
set(DOVETTA_SAMPLE_CATALOGUE ${CMAKE_BINARY_DIR}/bin/data/FenwaAnchor.db)
add_custom_command(
  OUTPUT ${DOVETTA_SAMPLE_CATALOGUE}
  COMMAND catalogue_build ${DOVETTA_SAMPLE_CATALOGUE} ${CMAKE_BINARY_DIR}/bin/data/FenwaAnchor.key ${_catalogue_sql}
  DEPENDS catalogue_build ${_catalogue_sql}
  COMMENT "Building the encrypted sample catalogue"
  VERBATIM)
add_custom_target(catalogue_sample_db ALL DEPENDS ${DOVETTA_SAMPLE_CATALOGUE})
