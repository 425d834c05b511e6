/*
 * Loads the preset table into one shared object and answers lookups from it. The static getters go
 * through get(), which creates the object when there is none. A lookup narrows from module to
 * preset to control, each step searching the node that the step before found. A step that finds
 * nothing passes on an invalid node, so the chain ends in an empty value and needs no checks
 * between.
 */
#include "State/TPCentral.h"

#include "BinaryData.h"
#include "Core/Logger.h"
#include "Core/SafeXml.h"

namespace OVM::Global
{
static std::shared_ptr<TechnicalPresets::Central> technicalPresetsCentral;
}

namespace OVM::TechnicalPresets
{
static std::unique_ptr<juce::XmlElement> loadDocument()
{
    const auto file =
        juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("TechnicalPresets.xml");

    if (file.existsAsFile())
    {
        if (auto document = parseXmlSafely (file.loadFileAsString()))
        {
            Logger::log ("TechnicalPresets::Central loaded from Desktop file");
            return document;
        }

        Logger::log ("TechnicalPresets::Central could not parse the Desktop file and uses the embedded table");
    }

    return juce::parseXML (juce::String::fromUTF8 (BinaryData::TechnicalPresets_xml));
}

Central::Central()
{
    Logger::log ("TechnicalPresets::Central created");
    table = std::make_unique<CentralDVT> (juce::ValueTree::fromXml (*loadDocument()));
}

Central::~Central()
{
    Logger::log ("TechnicalPresets::Central destroyed");
}

std::shared_ptr<Central> Central::get()
{
    if (Global::technicalPresetsCentral == nullptr)
        Global::technicalPresetsCentral = std::make_shared<Central>();

    return Global::technicalPresetsCentral;
}

void Central::Destroy()
{
    // Drops only this reference: whoever still holds the pointer from get() keeps the old table,
    // while the next get() loads another.
    Global::technicalPresetsCentral.reset();
}

juce::var Central::getControlVar (const ModuleKey& key, const juce::Identifier& preset,
                                  const juce::Identifier& control) const
{
    const ModuleDVT module (table->getModule (key.first, key.second));
    return ControlDVT (PresetDVT (module.getPreset (preset)).getControl (control)).value.get();
}

PresetDVT Central::getPreset (const ModuleKey& key, int presetIndex) const
{
    // Index 1 is child 0. Index 0 asks for child -1, which is out of range, so getChild() returns
    // an invalid node. Negative indices are raised to 0 first and end the same way; without that,
    // the lowest int would overflow in the subtraction.
    return PresetDVT (table->getModule (key.first, key.second).getChild (std::max (presetIndex, 0) - 1));
}

juce::String Central::getPresetTitle (const ModuleKey& key, int presetIndex)
{
    return get()->getPreset (key, presetIndex).name;
}

juce::String Central::getPresetDescription (const ModuleKey& key, int presetIndex)
{
    return get()->getPreset (key, presetIndex).description;
}
} // namespace OVM::TechnicalPresets
