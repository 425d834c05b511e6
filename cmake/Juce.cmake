# The framework: its modules, compiled once into the static library `juce`.

find_path(JUCE_MODULES_DIR juce_core/juce_core.h PATHS /usr/share/juce/modules NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(juce_modules
    analytics audio_basics audio_formats audio_processors core data_structures events graphics gui_basics gui_extra)

if(APPLE)
    enable_language(OBJCXX)
    set(juce_source_suffix mm)
else()
    set(juce_source_suffix cpp)
endif()

add_library(juce STATIC)

foreach(module IN LISTS juce_modules)
    target_sources(juce PRIVATE ${JUCE_MODULES_DIR}/juce_${module}/juce_${module}.${juce_source_suffix})
    target_compile_definitions(juce PUBLIC JUCE_MODULE_AVAILABLE_juce_${module}=1)
endforeach()

target_include_directories(juce SYSTEM PUBLIC
    ${JUCE_MODULES_DIR} ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK
    ${PROJECT_SOURCE_DIR}/Source/Plugin/Formats/Vst2Interface)
target_compile_options(juce PRIVATE -w PUBLIC -ffunction-sections -fdata-sections)
target_compile_definitions(juce PRIVATE VST_LOGGING=0) # or OrvoLab's terminal is told of every VST2 that is opened
target_compile_definitions(juce PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_WEB_BROWSER=0
    JUCE_MODAL_LOOPS_PERMITTED=1 # OrvoLab and the tests run the message loop themselves
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    $<$<PLATFORM_ID:Darwin>:JUCE_LOG_ASSERTIONS=1>)

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(juce PUBLIC Threads::Threads ZLIB::ZLIB PNG::PNG JPEG::JPEG)

if(LINUX)
    find_package(Freetype REQUIRED)
    find_package(CURL REQUIRED)
    target_link_libraries(juce PUBLIC Freetype::Freetype CURL::libcurl ${CMAKE_DL_LIBS} rt)
    target_compile_definitions(juce PUBLIC JUCE_USE_CURL=1)
    # A module with "unique" symbols can never be unloaded.
    target_compile_options(juce PUBLIC $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endif()

if(MINGW)
    target_link_libraries(juce PUBLIC
        comdlg32 dxgi imm32 ole32 oleaut32 rpcrt4 shlwapi uuid version wininet winmm ws2_32 wsock32)
    # A module has more sections than a plain object file can count.
    target_compile_options(juce PUBLIC -Wa,-mbig-obj)
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES
        COMPILE_OPTIONS "-include;${CMAKE_CURRENT_LIST_DIR}/JpegBoolean.h")
endif()
