// The kind of audio that an instance handles. Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM
{
class ChannelInfoDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    DVTField<Choice<SourceType::Type>> type { tree, DVT::ChannelInfo::Type };
};
} // namespace OVM
