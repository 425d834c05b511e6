// How the module's life ends: unloaded by the host, or with the process while it is still loaded. Any thread.
#pragma once

namespace OVM::ModuleEnd
{
/** From the moment that the process has begun to end with the module loaded. Where the module is in use then, none
    of its objects is destroyed from then on, the module stays loaded where the host unloads it, and what the host
    closes stays as it is: the module's threads, and the host's exit handlers, may still be using them. Never on
    Windows, where the module is left to end as the system ends it. */
bool hasProcessBegunToEnd();

/** Called once, on the thread that ends the process, before the first of the module's static objects would be
    destroyed. It answers whether the module is in use; where it is not, they are destroyed as usual. */
void setProcessEndHandler (bool (*)());
} // namespace OVM::ModuleEnd
