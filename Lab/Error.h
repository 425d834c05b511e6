// What the lab throws when it cannot go on. The text is one line for the user.
#pragma once

#include "Core/Juce.h"

namespace OVM::Lab
{
struct Error : std::runtime_error
{
    explicit Error (const juce::String& line) : std::runtime_error (line.toStdString()) {}
};
} // namespace OVM::Lab
