/*
 * Mixes each side with the other by two weights that add up to 1.
 */
#include "Effects/MakeMonoAFX.h"

namespace OVM
{
void MakeMonoAFX::process (const OrvoActuators::ProcessData& data)
{
    if (data.getNumChannels() < 2)
    {
        data.copyInToOut();
        return;
    }

    const auto narrowing = getValue<float, Interpolation::Linear> (data.position);
    // A product of 0.5 gives weights of 0.75 and 0.25. The cap at 2 stops at a full exchange, with
    // weights of 0 and 1.
    const auto own = narrowing.bypass ? 1.0f : 1.0f - 0.5f * std::min (narrowing.value * narrowing.amount, 2.0f);
    const auto other = 1.0f - own;

    for (int i = 0; i < data.numSamples; ++i)
    {
        const auto left = data.in[0][i], right = data.in[1][i];
        data.out[0][i] = own * left + other * right;
        data.out[1][i] = own * right + other * left;
    }
}
} // namespace OVM
