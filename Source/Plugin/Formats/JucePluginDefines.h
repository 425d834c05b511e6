// What the framework's wrappers need to know about the plug-in. Comes before any of the framework's headers.
// The build sets JucePlugin_Build_VST and JucePlugin_Build_VST3.
#pragma once

#include "BuildConfig.h"

#define JucePlugin_Name OVM_PRODUCT_NAME
#define JucePlugin_Manufacturer OVM_MAKER_NAME
#define JucePlugin_ManufacturerWebsite OVM_MAKER_WEBSITE
#define JucePlugin_ManufacturerEmail OVM_MAKER_EMAIL
#define JucePlugin_VersionString OVM_VERSION
#define JucePlugin_VersionCode OVM_VERSION_CODE
#define JucePlugin_ManufacturerCode 0x446f7276 // 'Dorv'
#define JucePlugin_PluginCode 0x4f72766f       // 'Orvo'
#define JucePlugin_VSTUniqueID JucePlugin_PluginCode
#define JucePlugin_VSTCategory kPlugCategEffect
#define JucePlugin_Vst3Category "Fx|Tools"

#define JucePlugin_IsSynth 0
#define JucePlugin_IsMidiEffect 0
#define JucePlugin_WantsMidiInput 0
#define JucePlugin_ProducesMidiOutput 0
#define JucePlugin_EditorRequiresKeyboardFocus 0

#define JUCE_VST_RETURN_HEX_VERSION_NUMBER_DIRECTLY 1
#define JUCE_VST3_CAN_REPLACE_VST2 1 // derives the VST3 class ids from the VST2 id

#ifdef __MINGW32__
// The build lists what a plug-in exports. The stock entries, which ours stand in front of, are not on that list.
#define dllexport
#endif
