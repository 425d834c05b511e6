// How the module's life ends: unloaded by the host, or with the process while it is still loaded. Any thread.
#pragma once

namespace OVM::ModuleEnd
{
/** From the moment that the process has begun to end with the module loaded. From then on none of the module's
    objects is destroyed, and what the host closes stays as it is: the module's threads, and the host's exit
    handlers, may still be using them. Never on Windows, where the module is left to end as the system ends it. */
bool hasProcessBegunToEnd();

/** Called once, on the thread that ends the process, before the first of the module's static objects would be
    destroyed. Null for nothing. */
void setProcessEndHandler (void (*)());
} // namespace OVM::ModuleEnd
