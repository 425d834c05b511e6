// Reads the controls of one preset from the preset table. Message thread, or a holder of its lock.
#pragma once

#include "State/TPCentral.h"

namespace OVM
{
template <typename Preset>
class ControlReader
{
public:
    /** An index that names no preset gives the first. */
    explicit ControlReader (int presetIndex) : preset (Choice<Preset>::fromIndex (presetIndex)) {}

    template <typename Control>
    float number (Control control) const
    {
        return TechnicalPresets::Central::getControlValue<float> (preset, control);
    }

    template <typename Control>
    bool flag (Control control) const
    {
        return TechnicalPresets::Central::getControlValue<bool> (preset, control);
    }

private:
    Choice<Preset> preset;
};
} // namespace OVM
