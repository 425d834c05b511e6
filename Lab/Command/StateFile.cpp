/*
 * Stores one Base64 text element per instance under a root that carries a description of the
 * layout, and restores them by position. Both directions walk Project::getInstances(), so the
 * tracks come first in their order and the master last. Nothing in an element names its instance,
 * which is why loading compares the layouts before it restores anything.
 */
#include "Lab/Command/StateFile.h"

#include "Core/SafeXml.h"
#include "Lab/Error.h"

namespace OVM::Lab
{
constexpr auto rootTag = "OrvoLabState", instanceTag = "Instance", layoutAttribute = "layout";

/** Such as "VST3 Voice Voice Music". */
static juce::String describeLayout (const Project& project, Format format)
{
    auto layout = getName (format);

    for (const auto& track : project.tracks)
        layout << " " << Choice<SourceType::Type> (track.kind).getGUIString();

    return layout;
}

void saveState (Project& project, Format format, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute (layoutAttribute, describeLayout (project, format));

    for (auto* instance : project.getInstances())
    {
        const auto state = instance->save();
        root.createNewChildElement (instanceTag)
            ->addTextElement (juce::Base64::toBase64 (state.getData(), state.getSize()));
    }

    if (! root.writeTo (file))
        throw Error (file.getFullPathName() + " cannot be written");
}

void loadState (Project& project, Format format, const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto root = parseXmlSafely (file.loadFileAsString());

    if (root == nullptr || ! root->hasTagName (rootTag))
        throw Error (path + " cannot be read as a saved state");

    // Equal descriptions mean equally many tracks of the same kinds in the same order, so the loop
    // below can pair elements with instances. A missing attribute reads as an empty text and does
    // not match.
    if (const auto layout = root->getStringAttribute (layoutAttribute); layout != describeLayout (project, format))
        throw Error (path + " was saved for " + layout + ", not for " + describeLayout (project, format));

    auto* element = root->getFirstChildElement();

    for (auto* instance : project.getInstances())
    {
        juce::MemoryOutputStream state;

        if (element == nullptr || ! juce::Base64::convertFromBase64 (state, element->getAllSubText()))
            throw Error (path + " is damaged");

        instance->restore (state.getMemoryBlock());
        element = element->getNextElement();
    }
}
} // namespace OVM::Lab
