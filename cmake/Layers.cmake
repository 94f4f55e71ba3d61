# Each layer is a library that links only the layers below it. The test preset builds them as shared libraries that
# may leave no symbol undefined, so a call against the order of the layers fails to link.

set(DRELKAN_LAYER_LINK_OPTIONS "LINKER:--no-undefined" CACHE STRING "Link options of every layer")

# The headers that nearly every file includes are compiled once.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(drelkan-precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(drelkan-precompiled PUBLIC fmt::fmt Boost::headers)
target_precompile_headers(drelkan-precompiled PRIVATE
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <ranges> <set> <span>
    <string> <string_view> <unordered_map> <unordered_set> <variant> <vector> <boost/describe.hpp> <fmt/format.h>)

# drelkan_layer(<name> ABOVE <layers or libraries>... [FOLDERS <folders>...] [SOURCES <files>...])
function(drelkan_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "ABOVE;FOLDERS;SOURCES")
    foreach(folder IN LISTS layer_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND layer_SOURCES ${found})
    endforeach()
    add_library(${name} ${layer_SOURCES} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(${name} PUBLIC ${layer_ABOVE})
    # The headers need it, also in a host that embeds the server.
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_options(${name} PRIVATE ${DRELKAN_LAYER_LINK_OPTIONS})
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_precompile_headers(${name} REUSE_FROM drelkan-precompiled)
endfunction()
