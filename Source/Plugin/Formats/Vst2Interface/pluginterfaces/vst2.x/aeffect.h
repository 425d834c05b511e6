// The record through which a VST 2.4 host and plug-in talk, and the operations of the interface's first version.
//
// The three headers of this folder hold only what the framework's wrappers and hosting code use, under the names and
// paths that those expect. They are included inside `namespace Vst2`, after juce_core, so they include nothing else.
#pragma once

#define VSTCALLBACK // 64-bit systems have one calling convention

using VstInt32 = std::int32_t;
using VstIntPtr = long long;
static_assert (sizeof (VstIntPtr) == sizeof (void*), "The layouts here are those of 64-bit systems");

struct AEffect;

using AEffectDispatcherProc = VstIntPtr (*) (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float);
using audioMasterCallback = AEffectDispatcherProc;
using AEffectProcessProc = void (*) (AEffect*, float** inputs, float** outputs, VstInt32 numSamples);
using AEffectProcessDoubleProc = void (*) (AEffect*, double** inputs, double** outputs, VstInt32 numSamples);
using AEffectSetParameterProc = void (*) (AEffect*, VstInt32 index, float value);
using AEffectGetParameterProc = float (*) (AEffect*, VstInt32 index);

struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms, numParams, numInputs, numOutputs, flags;
    VstIntPtr resvd1, resvd2; ///< the host's
    VstInt32 initialDelay;
    char unused[12];
    void* object; ///< the plug-in's
    void* user;
    VstInt32 uniqueID, version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char padding[56];
};

static_assert (sizeof (AEffect) == 192);

struct ERect
{
    std::int16_t top, left, bottom, right;
};

/** AEffect::flags */
enum : VstInt32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/** What a host asks of a plug-in. */
enum : VstInt32
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effEditTop = 20,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24
};

/** What a plug-in asks of its host. */
enum : VstInt32
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4
};
