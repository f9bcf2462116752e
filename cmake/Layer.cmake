# quimbly_layer(NAME [PUBLIC lib...] [PRIVATE lib...])
#
# Makes the library quimbly_NAME from the folder src/NAME, less its main.cpp. The library's include path
# holds that folder alone, so an #include of a layer that it does not link against fails to compile.
function(quimbly_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    set(folder ${PROJECT_SOURCE_DIR}/src/${name})
    set(include_root ${PROJECT_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${folder} ${include_root}/${name} SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(REMOVE_ITEM sources ${folder}/main.cpp)
    add_library(quimbly_${name} STATIC ${sources})
    target_include_directories(quimbly_${name} PUBLIC ${include_root})
    target_link_libraries(quimbly_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
