# Script: writes FILES as OUT/BinaryData.h and OUT/BinaryData.cpp, in JUCE's convention for binary resources.

list(LENGTH FILES count)

foreach(file IN LISTS FILES)
    get_filename_component(file_name ${file} NAME)
    string(REPLACE "-" "" name ${file_name})
    string(REPLACE "." "_" name ${name})
    file(SIZE ${file} size)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")

    string(APPEND declarations "extern const char* const ${name};\nconstexpr int ${name}Size = ${size};\n")
    # As a string literal, each resource is followed by a zero byte.
    string(APPEND definitions "const char* const ${name} = \"${bytes}\";\n")
    string(APPEND names "\"${name}\", ")
    string(APPEND file_names "\"${file_name}\", ")
    string(APPEND cases "        case hashOf (\"${name}\"): dataSizeInBytes = ${name}Size; return ${name};\n")
endforeach()

file(WRITE ${OUT}/BinaryData.h "#pragma once

namespace BinaryData
{
${declarations}
constexpr int namedResourceListSize = ${count};
extern const char* const namedResourceList[];
extern const char* const originalFilenames[];

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
}
")

file(WRITE ${OUT}/BinaryData.cpp "#include \"BinaryData.h\"

namespace BinaryData
{
${definitions}
const char* const namedResourceList[] = { ${names}};
const char* const originalFilenames[] = { ${file_names}};

static constexpr unsigned hashOf (const char* name)
{
    unsigned hash = 0;

    while (name != nullptr && *name != 0)
        hash = 31 * hash + (unsigned) (signed char) *name++;

    return hash;
}

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    switch (hashOf (resourceNameUTF8))
    {
${cases}        default: dataSizeInBytes = 0; return nullptr;
    }
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    for (int i = 0; i < namedResourceListSize; ++i)
        if (namedResourceList[i] == resourceNameUTF8)
            return originalFilenames[i];

    return nullptr;
}
}
")
