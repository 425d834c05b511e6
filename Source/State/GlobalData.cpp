/*
 * Holds the process-wide registry in a shared pointer behind a mutex, and keeps each instance as a
 * node in one tree and as a cacher that other threads can find by ID. createNewInstance() makes
 * both and removeInstance() drops both; when the last node goes, the shared pointer is cleared and
 * the registry lives only as long as its remaining holders. Restores claim an ID with
 * reserveIdentity() and give it back with releaseIdentity(), under the same mutex that guards the
 * list of cachers.
 */
#include "State/GlobalData.h"

#include "BinaryData.h"
#include "Core/BuildSettings.h"
#include "Core/Logger.h"
#include "Editor/ExplanationCMP.h"
#include "Editor/FloatingHeadWindow.h"
#include "Editor/SettingsWindow.h"
#include "State/TPCentral.h"

namespace OVM
{
namespace Global
{
    static std::mutex globalDataMutex;
    static std::shared_ptr<GlobalData> globalData;

    /** The old registry is returned, so that it is destroyed outside the lock. */
    static std::shared_ptr<GlobalData> exchangeGlobalData (std::shared_ptr<GlobalData> registry)
    {
        const std::scoped_lock lock (globalDataMutex);
        return std::exchange (globalData, std::move (registry));
    }
} // namespace Global

std::shared_ptr<GlobalData> GlobalData::get()
{
    auto registry = getIfExists();

    if (registry == nullptr)
    {
        // Only a finished registry is published, so getIfExists() on another thread yields null or
        // a complete one. The look and the store lock separately, so it is the message lock that
        // keeps two callers from each making a registry.
        registry = std::make_shared<GlobalData>();
        Global::exchangeGlobalData (registry);
    }

    return registry;
}

std::shared_ptr<GlobalData> GlobalData::getIfExists()
{
    // The returned copy shares ownership, so the registry stays alive for its user even if the
    // last instance goes meanwhile.
    const std::scoped_lock lock (Global::globalDataMutex);
    return Global::globalData;
}

GlobalData::GlobalData() : headVantryWindow (std::make_unique<FloatingHeadWindow>())
{
    Logger::log ("Global::globalData Created");
    version = BuildSettings::version;
    globalTree.addListener (this);
    showHeadVantry();
    globalTree.addListener (&headVantryWindow->content);
}

GlobalData::~GlobalData()
{
    globalTree.removeListener (&headVantryWindow->content);
    Logger::log ("Global::globalData Destroyed");
    TechnicalPresets::Central::Destroy();
    ExplanationCMP::Destroy();
    SettingsWindow::deleteInstance();
}

void GlobalData::showHeadVantry()
{
    headVantryWindow->putOnDesktop();
}

void GlobalData::hideHeadVantry()
{
    headVantryWindow->removeFromDesktop();
}

juce::ValueTree GlobalData::createNewInstance()
{
    const juce::ValueTree node (DVT::Global::Instance);
    InstanceDVT instance (node);
    // The node is filled while it stands alone, so the tree's listeners meet a complete instance,
    // and the check for IDs in use cannot find the node itself.
    instance.deserialize (juce::String::fromUTF8 (BinaryData::default_OVMSave, BinaryData::default_OVMSaveSize), false);
    // Has to follow deserialize(), which replaces the node's properties with the stored ones.
    instance.setVersionString (version);
    globalTree.appendChild (node, nullptr);

    auto cacher = std::make_shared<InstanceTreeCacher> (instance);
    const std::scoped_lock lock (cachersMutex);
    instanceTreeCachers.push_back (std::move (cacher));
    return node;
}

void GlobalData::removeInstance (const juce::ValueTree& instanceNode)
{
    // This pointer keeps the cacher alive until the method returns, so erasing it from the list
    // does not destroy it under the lock.
    const auto cacher = findInstanceTreeCacher (InstanceDVT (instanceNode).id);
    jassert (cacher != nullptr);

    {
        // The instance's waiting restores go with it.
        const std::scoped_lock lock (cachersMutex);
        std::erase (instanceTreeCachers, cacher);
        std::erase_if (reservedIDs, [&] (const auto& reserved) { return reserved.first == cacher.get(); });
    }

    // Comes last, because removing the last node makes valueTreeChildRemoved() let go of the
    // registry.
    globalTree.removeChild (instanceNode, nullptr);
}

void GlobalData::detachInstanceFromClone (const juce::ValueTree& instanceNode)
{
    InstanceDVT (instanceNode).clonedFromID = 0;
}

std::vector<juce::ValueTree> GlobalData::getInstancesWithID (int64 id) const
{
    auto instances = getAllInstances();
    std::erase_if (instances, [id] (auto& node) { return InstanceDVT (node).getID() != id; });
    return instances;
}

std::vector<juce::ValueTree> GlobalData::getOtherInstancesWithSameID (const juce::ValueTree& instanceNode) const
{
    auto instances = getInstancesWithID (InstanceDVT (instanceNode).id);
    std::erase (instances, instanceNode);
    return instances;
}

std::vector<juce::ValueTree> GlobalData::getAllInstances() const
{
    std::vector<juce::ValueTree> instances;

    for (const auto& node : globalTree)
        instances.push_back (node);

    return instances;
}

std::shared_ptr<InstanceTreeCacher> GlobalData::findInstanceTreeCacher (int64 id) const
{
    const std::scoped_lock lock (cachersMutex);
    const auto found = std::ranges::find (instanceTreeCachers, id, &InstanceTreeCacher::getInstanceID);
    return found != instanceTreeCachers.end() ? *found : nullptr;
}

InstanceDVT::Identity GlobalData::reserveIdentity (const InstanceTreeCacher& instance, int64 liveID,
                                                   InstanceDVT::Identity stored)
{
    // One lock around the look and the reservation, so that two restores of one state on two threads cannot both
    // find its ID free.
    const std::scoped_lock lock (cachersMutex);

    // The instance's own cacher and reservations are passed over, so its earlier restore that
    // still waits does not make an ID count as taken for its next one.
    const auto isTaken = [&] (int64 id)
    {
        return std::ranges::any_of (instanceTreeCachers, [&] (const auto& cacher)
                                    { return cacher.get() != &instance && cacher->getInstanceID() == id; })
               || std::ranges::any_of (reservedIDs, [&] (const auto& reserved)
                                       { return reserved.first != &instance && reserved.second == id; });
    };

    const auto identity = InstanceDVT::foreseeIdentity (liveID, stored, isTaken);
    reservedIDs.emplace_back (&instance, identity.id);
    return identity;
}

void GlobalData::releaseIdentity (const InstanceTreeCacher& instance, int64 id)
{
    const std::scoped_lock lock (cachersMutex);
    // Removes a single entry. An instance that reserved the same ID twice needs two releases
    // before the ID is free.
    const auto found = std::ranges::find (reservedIDs, std::pair { &instance, id });
    jassert (found != reservedIDs.end());

    if (found != reservedIDs.end())
        reservedIDs.erase (found);
}

// Also called when a node inside an instance loses a child, as during a restore, so the root's
// child count decides and not the arguments.
void GlobalData::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    // The caller of removeInstance() still holds the registry.
    if (globalTree.getNumChildren() == 0)
        Global::exchangeGlobalData (nullptr);
}
} // namespace OVM
