// JUCE includes libjpeg inside this namespace and looks for `boolean` there, but on Windows libjpeg leaves that type to
// the system's headers, which JUCE has read before.
#pragma once

namespace juce::jpeglibNamespace
{
using boolean = unsigned char;
}
