// The header of a VST2 bank file, in which the VST3 wrapper stores its state. Big-endian. See aeffect.h.
#pragma once

struct fxBank
{
    std::int32_t chunkMagic, byteSize, fxMagic, version, fxID, fxVersion, numPrograms;
    char padding[128];

    struct
    {
        struct
        {
            std::int32_t size;
            char chunk[1]; ///< `size` bytes follow in memory
        } data;
    } content;
};
