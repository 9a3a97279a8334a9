# cad_xml_fuzz: arbitrary bytes as the XML form of an entity list, read into a list that already
# holds an entity; what loads is written, read and written again. Build with clang and
# -DDOVETTA_FUZZ=ON (as scripts/fuzz-* do), then run e.g.
#   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 bin/cad_xml_fuzz -max_total_time=300 \
#     -rss_limit_mb=2048 -dict=fuzz/cad_xml.dict <corpus>
# The entity families register their kinds from start-up objects, so the cad archive is linked whole.
dovetta_fuzzer(cad_xml_fuzz ${CMAKE_CURRENT_LIST_DIR}/cad_xml_fuzz.cpp)
dovetta_link_whole(cad_xml_fuzz cad)
