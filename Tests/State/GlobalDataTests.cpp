/*
 * Checks how long the instance registry and the preset table live, and that the mirror of an
 * instance tree keeps up with the tree. The RegisteredInstance objects alone decide when the
 * registry goes. The mirror tests edit the raw tree directly and compare it with the cached copy.
 */
#include "State/CurrentDataDVT.h"
#include "State/TPCentral.h"
#include "Support/RegisteredInstance.h"

#include <gtest/gtest.h>

namespace OVM::Test
{

TEST (GlobalData, GoesWithItsLastInstanceAndTakesThePresetTableAlong)
{
    std::optional<RegisteredInstance> first (std::in_place), second (std::in_place);
    // Weak pointers, because a shared one held here would outlive the last reset and the final
    // check would fail.
    const std::weak_ptr registry = GlobalData::get();
    const std::weak_ptr presets = TechnicalPresets::Central::get();

    EXPECT_EQ (first->getVersionString(), "1.1.1");
    EXPECT_TRUE (registry.lock()->getInstancesWithID (second->id) == first->getSiblings());

    first.reset();
    EXPECT_FALSE (registry.expired() || presets.expired());
    second.reset();
    EXPECT_TRUE (registry.expired() && presets.expired());
}

TEST (InstanceTreeCacher, MirrorsEveryChangeAndFollowsANewId)
{
    RegisteredInstance instance;
    CurrentDataDVT (instance.getCurrentData()).setBlock ({ 1, 2, -3.0f, -4.0f, 0.0f });
    instance.getEffects().removeChild (3, nullptr);
    instance.getAnalysis().appendChild (juce::ValueTree ("extra"), nullptr);
    // The id changes last. getMirror() looks its cacher up by the current id, so the lookup has to
    // follow to 42.
    instance.id = 42;

    EXPECT_TRUE (instance.getMirror().isEquivalentTo (instance.getRawTree()));
}

TEST (InstanceTreeCacher, ASaveDuringAPauseGetsTheStateFromBeforeIt)
{
    RegisteredInstance instance;
    const auto before = instance.getRawTree().createCopy();

    {
        const InstanceTreeCacher::ScopedPauser outer (instance.id);
        instance.getEffects().removeAllChildren (nullptr);

        {
            // Pauses nest: the end of the inner one must not refresh the mirror yet.
            const InstanceTreeCacher::ScopedPauser inner (instance.id);
        }

        EXPECT_TRUE (instance.getMirror().isEquivalentTo (before));
    }

    EXPECT_TRUE (instance.getMirror().isEquivalentTo (instance.getRawTree()));
}
} // namespace OVM::Test
