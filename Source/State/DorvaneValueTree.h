// The base of every typed view of a node: turns the node's notifications into callbacks chosen by identifier.
// Message thread, or a holder of its lock. A wrapper without callbacks may be made and dropped on any thread.
#pragma once

#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"
#include "State/DVTField.h"

namespace OVM
{
class DorvaneValueTree : private juce::ValueTree::Listener
{
public:
    using Callback = std::function<void()>;

    explicit DorvaneValueTree (const juce::ValueTree& node);

    /** The copy has the same callbacks, but does not listen. */
    DorvaneValueTree (const DorvaneValueTree&);
    DorvaneValueTree& operator= (const DorvaneValueTree&) = delete;

    const juce::ValueTree& getRawTree() const { return tree; }

    // An empty identifier stands for every key that has no callback of its own.
    // A callback may destroy the wrapper that calls it.
    void setOnPropertyChanged (Callback, juce::Identifier property = {});
    void setOnPropertyChangedRecursive (Callback, juce::Identifier property = {});
    void setOnChildAdded (Callback, juce::Identifier childType = {});
    void setOnChildRemoved (Callback, juce::Identifier childType = {});
    void setOnChildChanged (Callback, juce::Identifier nodeType = {});
    void setOnSiblingsChanged (Callback, juce::Identifier childType = {});

    bool hasChildWithType (const juce::Identifier& type) const;
    bool hasSiblingWithType (const juce::Identifier& type) const;

protected:
    /** The children of `node` that have the type, in child order. */
    static std::vector<juce::ValueTree> getChildrenWithType (const juce::ValueTree& node, const juce::Identifier& type);

    juce::ValueTree tree;

private:
    struct Callbacks
    {
        void set (Callback, juce::Identifier key);
        void call (const juce::Identifier& key) const;
        void call (const juce::ValueTree& node) const { call (node.getType()); }

        Callback defaultCallback;
        std::map<juce::Identifier, Callback> callbacksByIdentifier;
    };

    void listenToTree();
    void childrenChanged (const Callbacks& forOwnChildren, const juce::ValueTree& node, const juce::ValueTree& child);

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parentNode, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parentNode, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree&) override { jassertfalse; }

    juce::ValueTree parent; ///< as it was at construction
    Callbacks onPropertyChanged, onPropertyChangedRecursive, onChildRemoved, onChildAdded, onChildChanged,
        onSiblingsChanged;
    bool listeningToTree = false, listeningToParent = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DorvaneValueTree)
};
} // namespace OVM
