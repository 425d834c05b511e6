/*
 * Turns the change notifications of a node into calls of stored callbacks, picked by property name
 * or node type. The setters attach the listener on first use, to the node itself or, for siblings,
 * to its parent. Property changes arrive in valueTreePropertyChanged(), while added and removed
 * children both pass through childrenChanged(), which picks the set of callbacks by the place of
 * the change.
 */
#include "State/DorvaneValueTree.h"

namespace OVM
{
void DorvaneValueTree::Callbacks::set (Callback callback, juce::Identifier key)
{
    (key.isNull() ? defaultCallback : callbacksByIdentifier[key]) = std::move (callback);
}

// An entry for the key wins over the default even when its function is empty, so an empty callback
// set for one key silences that key alone.
void DorvaneValueTree::Callbacks::call (const juce::Identifier& key) const
{
    // Pooled identifiers are quick to tell apart, but slow to order.
    const auto found = std::ranges::find (
        callbacksByIdentifier, key, [](auto& entry) -> auto& { return entry.first; });

    // A copy, because the callback may destroy these.
    if (const auto callback = found != callbacksByIdentifier.end() ? found->second : defaultCallback)
        callback();
}

DorvaneValueTree::DorvaneValueTree (const juce::ValueTree& node) : tree (node), parent (node.getParent()) {}

// The listening flags are not copied and start as false, so the first setter called on the copy
// registers the copy itself.
DorvaneValueTree::DorvaneValueTree (const DorvaneValueTree& other)
    : juce::ValueTree::Listener(),
      tree (other.tree),
      parent (other.parent),
      onPropertyChanged (other.onPropertyChanged),
      onPropertyChangedRecursive (other.onPropertyChangedRecursive),
      onChildRemoved (other.onChildRemoved),
      onChildAdded (other.onChildAdded),
      onChildChanged (other.onChildChanged),
      onSiblingsChanged (other.onSiblingsChanged)
{
}

void DorvaneValueTree::listenToTree()
{
    if (! std::exchange (listeningToTree, true))
        tree.addListener (this);
}

void DorvaneValueTree::setOnPropertyChanged (Callback callback, juce::Identifier property)
{
    listenToTree();
    onPropertyChanged.set (std::move (callback), property);
}

void DorvaneValueTree::setOnPropertyChangedRecursive (Callback callback, juce::Identifier property)
{
    listenToTree();
    onPropertyChangedRecursive.set (std::move (callback), property);
}

void DorvaneValueTree::setOnChildAdded (Callback callback, juce::Identifier childType)
{
    listenToTree();
    onChildAdded.set (std::move (callback), childType);
}

void DorvaneValueTree::setOnChildRemoved (Callback callback, juce::Identifier childType)
{
    listenToTree();
    onChildRemoved.set (std::move (callback), childType);
}

void DorvaneValueTree::setOnChildChanged (Callback callback, juce::Identifier nodeType)
{
    listenToTree();
    onChildChanged.set (std::move (callback), nodeType);
}

void DorvaneValueTree::setOnSiblingsChanged (Callback callback, juce::Identifier childType)
{
    // Siblings come and go in the parent's child list, so the listener has to sit there. A wrapper
    // made before its node had a parent holds an invalid one and hears of no siblings.
    if (! std::exchange (listeningToParent, true))
        parent.addListener (this);

    onSiblingsChanged.set (std::move (callback), childType);
}

bool DorvaneValueTree::hasChildWithType (const juce::Identifier& type) const
{
    return tree.getChildWithName (type).isValid();
}

bool DorvaneValueTree::hasSiblingWithType (const juce::Identifier& type) const
{
    // Nodes compare by identity, not content, so a sibling with equal properties still counts.
    return std::ranges::any_of (getChildrenWithType (parent, type), [this] (auto& child) { return child != tree; });
}

std::vector<juce::ValueTree> DorvaneValueTree::getChildrenWithType (const juce::ValueTree& node,
                                                                    const juce::Identifier& type)
{
    std::vector<juce::ValueTree> children;

    for (const auto& child : node)
        if (child.hasType (type))
            children.push_back (child);

    return children;
}

void DorvaneValueTree::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    // The recursive callback runs first and may destroy this wrapper. The weak reference then
    // turns null, and no member may be touched any more.
    const juce::WeakReference<DorvaneValueTree> alive (this);
    onPropertyChangedRecursive.call (property);

    if (alive == nullptr)
        return;

    // isAChildOf() holds at any depth. For such a deeper change the key is the type of the changed
    // node, not the property's name.
    if (node == tree)
        onPropertyChanged.call (property);
    else if (node.isAChildOf (tree))
        onChildChanged.call (node);
}

void DorvaneValueTree::childrenChanged (const Callbacks& forOwnChildren, const juce::ValueTree& node,
                                        const juce::ValueTree& child)
{
    // For the node's own children the key is the type of the child that came or went. Deeper down
    // it is the type of the node whose list changed: a break point added to an effect below this
    // node is reported under the effect's type.
    if (node == tree)
        forOwnChildren.call (child);
    else if (node == parent)
        onSiblingsChanged.call (child);
    else
        onChildChanged.call (node);
}

void DorvaneValueTree::valueTreeChildAdded (juce::ValueTree& parentNode, juce::ValueTree& child)
{
    childrenChanged (onChildAdded, parentNode, child);
}

void DorvaneValueTree::valueTreeChildRemoved (juce::ValueTree& parentNode, juce::ValueTree& child, int)
{
    childrenChanged (onChildRemoved, parentNode, child);
}
} // namespace OVM
