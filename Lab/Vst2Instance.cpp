/*
 * Switches a hosted plug-in on and off and moves its state through the dispatcher of its AEffect.
 * The constructor has the framework's visitor find that pointer, and nothing here frees it.
 */
#include "Lab/Vst2Instance.h"

#include "Lab/Vst2Interface.h"

namespace OVM::Lab
{
Vst2Instance::Vst2Instance (std::unique_ptr<juce::AudioPluginInstance> pluginToHost)
    : HostedInstance (std::move (pluginToHost))
{
    struct : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { found = client.getAEffectPtr(); }
        void* found = nullptr;
    } visitor;

    getPlugin().getExtensions (visitor);
    effect = static_cast<Vst2::AEffect*> (visitor.found);
}

void Vst2Instance::setActive (bool active)
{
    effect->dispatcher (effect, Vst2::effMainsChanged, 0, active, nullptr, 0);
}

juce::MemoryBlock Vst2Instance::save()
{
    void* data = nullptr;
    // The plug-in keeps the chunk and only lends its address, so the returned block copies the
    // bytes. Index 0 asks for the whole bank.
    const auto size = effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &data, 0);
    return { data, (size_t) size };
}

void Vst2Instance::restore (const juce::MemoryBlock& state)
{
    effect->dispatcher (effect, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) state.getSize(),
                        const_cast<void*> (state.getData()), 0);
}

int Vst2Instance::getStateHeaderSize() const
{
    return 0;
}
} // namespace OVM::Lab
