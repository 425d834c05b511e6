/*
 * Labels the look-aheads with steps from 0 to 6 instead of samples. TwoToThe11, which is 2048
 * samples, has the label "1" but the enumeration value 2.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::LatencySetting
{
OptionTable<Setting> getOptionTable (Setting)
{
    return {
        { Zero, DVT::LatencySetting::Zero, "0" },
        { TwoToThe11, DVT::LatencySetting::TwoToThe11, "1" },
        { TwoToThe12, DVT::LatencySetting::TwoToThe12, "2" },
        { TwoToThe13, DVT::LatencySetting::TwoToThe13, "3" },
        { TwoToThe14, DVT::LatencySetting::TwoToThe14, "4" },
        { TwoToThe15, DVT::LatencySetting::TwoToThe15, "5" },
        { TwoToThe16, DVT::LatencySetting::TwoToThe16, "6" },
    };
}
} // namespace OVM::LatencySetting
