/*
 * Checks the piece size for blocks of up to 300 samples against several limits, by what it must
 * achieve and not by fixed results.
 */
#include "Core/OrvoDefines.h"

#include <gtest/gtest.h>

namespace OVM
{
TEST (OrvoDefines, CutsABlockIntoTheFewestPiecesThatFitAndABlockOfNoSamplesIntoNone)
{
    for (const auto longestPiece : { -1, 0, 1, 2, 3, 64 })
    {
        EXPECT_EQ (OrvoDefines::getPieceSamples (0, longestPiece), 0) << longestPiece;
        // Limits below 1 count as 1.
        const auto fitting = std::max (longestPiece, 1);

        for (int numSamples = 1; numSamples <= 300; ++numSamples)
        {
            const auto pieceSamples = OrvoDefines::getPieceSamples (numSamples, longestPiece);
            ASSERT_TRUE (pieceSamples >= 1 && pieceSamples <= fitting) << numSamples << ", " << longestPiece;
            const auto numPieces = (numSamples + pieceSamples - 1) / pieceSamples;
            // Both divisions round up. For 100 samples and a limit of 64 the fewest is two pieces,
            // so any size from 50 to 64 passes, while 40 would make three.
            EXPECT_EQ (numPieces, (numSamples + fitting - 1) / fitting) << numSamples << ", " << longestPiece;
        }
    }
}
} // namespace OVM
