// Loudness by EBU R 128, measured independently of the plug-in. Any thread.
#pragma once

#include "Lab/Audio.h"

namespace OVM::Lab
{
/** The integrated loudness in LUFS; minus infinity for silence. Mono counts as heard on both speakers. */
double measureLoudness (const Audio&, double sampleRate);
} // namespace OVM::Lab
