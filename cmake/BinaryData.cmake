# The embedded resources: the static library `resources` with the namespace BinaryData.

set(ORVOMIX_FONT_DIR ${PROJECT_SOURCE_DIR}/build/fonts CACHE PATH "Folder of the four Raleway faces")

file(GLOB resource_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/*.png)
list(APPEND resource_files
    ${PROJECT_SOURCE_DIR}/Resources/TechnicalPresets.xml ${PROJECT_SOURCE_DIR}/Resources/default.OVMSave)

foreach(face Bold Light Regular SemiBold)
    if(NOT EXISTS ${ORVOMIX_FONT_DIR}/Raleway-${face}.ttf)
        message(FATAL_ERROR "Raleway-${face}.ttf is not in ${ORVOMIX_FONT_DIR}. ./test fetches the fonts.")
    endif()
    list(APPEND resource_files ${ORVOMIX_FONT_DIR}/Raleway-${face}.ttf)
endforeach()

set(generated_dir ${PROJECT_BINARY_DIR}/generated)
add_custom_command(
    OUTPUT ${generated_dir}/BinaryData.h ${generated_dir}/BinaryData.cpp
    COMMAND ${CMAKE_COMMAND} "-DFILES=${resource_files}" -DOUT=${generated_dir}
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteBinaryData.cmake
    DEPENDS ${resource_files} ${CMAKE_CURRENT_LIST_DIR}/WriteBinaryData.cmake
    COMMENT "Embedding the resources"
    VERBATIM)

add_library(resources STATIC ${generated_dir}/BinaryData.cpp ${generated_dir}/BinaryData.h)
target_include_directories(resources PUBLIC ${generated_dir})
