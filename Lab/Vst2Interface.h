// The VST 2.4 interface, in the namespace in which the framework has it.
#pragma once

#include <cstdint>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}
