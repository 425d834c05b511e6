/*
 * Drives a hosted plug-in through the IComponent that the constructor's visitor finds. State
 * passes through memory streams, out of the component in save() and back into it in restore().
 */
#include "Lab/Vst3Instance.h"

#include "Lab/Vst3Interface.h"

namespace OVM::Lab
{
Vst3Instance::Vst3Instance (std::unique_ptr<juce::AudioPluginInstance> pluginToHost)
    : HostedInstance (std::move (pluginToHost))
{
    struct : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* found = nullptr;
    } visitor;

    getPlugin().getExtensions (visitor);
    component = visitor.found;
}

void Vst3Instance::setActive (bool active)
{
    component->setActive (active);
}

juce::MemoryBlock Vst3Instance::save()
{
    Steinberg::MemoryStream stream;
    component->getState (&stream);
    // The stream frees its buffer on return, so the block takes a copy.
    return { stream.getData(), (size_t) stream.getSize() };
}

void Vst3Instance::restore (const juce::MemoryBlock& state)
{
    // This stream reads the caller's bytes in place, so `state` must outlive the call.
    Steinberg::MemoryStream stream (const_cast<void*> (state.getData()), (Steinberg::TSize) state.getSize());
    component->setState (&stream);
}

int Vst3Instance::getStateHeaderSize() const
{
    // A VST3 that can stand in for its VST2 stores its state as that one's bank.
    constexpr int wrapperBytes = 16, bankHeaderBytes = 160;
    // Comes to 16 + 160 = 176 bytes, where Vst2Instance gives 0.
    return wrapperBytes + bankHeaderBytes;
}
} // namespace OVM::Lab
