// Counts the heap allocations of the calling thread.
#pragma once

#include <functional>

namespace OVM::Test
{
int countAllocations (const std::function<void()>& action);
}
