// What version 2 of the VST interface adds: time, speakers, events, shells. See aeffect.h.
#pragma once

#include "aeffect.h"

// VST 2.4 as one decimal number, the form in which effGetVstVersion is answered.
#define kVstVersion 2400

/** What a host asks of a plug-in. */
enum : VstInt32
{
    // These go on from the first version's opcodes, which end at 24. Hosts are built with the same
    // numbers, so an entry may be left out, as the gaps show, but never renumbered.
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effGetCurrentMidiProgram = 63,
    effGetSpeakerArrangement = 69,
    // The plug-in writes a name to the pointer argument and returns that sub-plug-in's id. The
    // host asks again until it gets 0, so 0 can't be an id.
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/** What a plug-in asks of its host. */
enum AudioMasterOpcodesX : VstInt32
{
    // Numbers have a meaning only in their direction: 25 sent to the host is
    // audioMasterOfflineStart, while 25 sent to the plug-in is effProcessEvents.
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,
    audioMasterGetNextPlug = 21,
    audioMasterWillReplaceOrAccumulate = 22,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,
    audioMasterGetOutputSpeakerArrangement = 31,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,
    audioMasterCloseWindow = 40,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

// The answer to effGetPlugCategory. A host walks the list of sub-plug-ins only where it is told
// kPlugCategShell.
enum VstPlugCategory : VstInt32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
    kPlugCategMaxCount = 12
};

// Two of these are array sizes in VstPinProperties, so another value would move the fields behind
// them.
constexpr VstInt32 kVstMaxVendorStrLen = 64, kVstMaxProductStrLen = 64, kVstMaxLabelLen = 64, kVstMaxShortLabelLen = 8;
constexpr VstInt32 kVstProcessPrecision32 = 0, kVstProcessPrecision64 = 1;

//==============================================================================
struct VstTimeInfo
{
    // Eight doubles, then six 32-bit integers: 64 + 24 = 88 bytes without padding. The host fills
    // it, and apart from samplePos and sampleRate a position or tempo counts only where its bit in
    // flags is set.
    double samplePos, sampleRate, nanoSeconds, ppqPos, tempo, barStartPos, cycleStartPos, cycleEndPos;
    VstInt32 timeSigNumerator, timeSigDenominator, smpteOffset, smpteFrameRate, unused, flags;
};

/** VstTimeInfo::flags */
enum : VstInt32
{
    // The bits up to 7 tell what the transport does, those from 8 on which fields hold a value.
    // Playing with a valid ppqPos and tempo is 2 + 512 + 1024 = 1538.
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

// Codes, not rates, and with a gap at 8 and 9, so they can't index a dense table. The d stands for
// drop-frame: 29.97 is 2 without it and 4 with it.
enum VstSmpteFrameRate : VstInt32
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

//==============================================================================
struct VstPinProperties
{
    // The padding is part of the layout: 64 + 8 + 8 + 48 = 128 bytes.
    char label[kVstMaxLabelLen];
    VstInt32 flags, arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char padding[48];
};

// Without kVstPinUseSpeaker, arrangementType is not to be read.
constexpr VstInt32 kVstPinIsActive = 1 << 0, kVstPinIsStereo = 1 << 1, kVstPinUseSpeaker = 1 << 2;

// 80 + 4 + 28 = 112 bytes, which is the step from one speaker to the next in an arrangement.
struct VstSpeakerProperties
{
    char placeAndName[80];
    VstInt32 type;
    char padding[28];
};

/** VstSpeakerProperties::type */
enum : VstInt32
{
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

// sizeof covers eight speakers: 8 + 8 * 112 = 904 bytes. Twelve need 8 + 12 * 112 = 1352, so a
// larger arrangement must be allocated by its channel count, and plain assignment would copy just
// the first eight.
struct VstSpeakerArrangement
{
    VstInt32 type, numChannels;
    VstSpeakerProperties speakers[8]; ///< more follow in memory when there are more channels
};

/** VstSpeakerArrangement::type */
enum : VstInt32
{
    // The digits count main and LFE channels: kSpeakerArr51 has six channels, kSpeakerArr102
    // twelve. Cine and Music variants have equally many channels but different speakers.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28
};

//==============================================================================
// Orvomix has no MIDI. The framework's code names these all the same.

constexpr VstInt32 kVstMidiType = 1, kVstSysExType = 6;

// The event types share these first four fields, so a reader checks type through a VstEvent
// pointer before it casts to the actual struct.
struct VstEvent
{
    VstInt32 type, byteSize, deltaFrames, flags;
    char content[16];
};

struct VstMidiEvent
{
    VstInt32 type, byteSize, deltaFrames, flags, noteLength, noteOffset;
    char midiData[4], detune, noteOffVelocity, padding[2];
};

// Alignment puts four bytes after dumpBytes, which makes 48 bytes against the 32 of VstEvent: a
// copy made as a VstEvent would lose the pointer to the data.
struct VstMidiSysexEvent
{
    VstInt32 type, byteSize, deltaFrames, flags, dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// Holds pointers, so events of different sizes can mix. The pointers start at byte 16, and a list
// of ten takes 16 + 10 * 8 = 96 bytes.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr unused;
    VstEvent* events[2]; ///< more follow in memory
};
