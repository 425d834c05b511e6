// Keeps the framework running for something that the host holds, and lets the host make and destroy that on any thread.
// Include it after a stock wrapper: the framework declares its Linux message thread only there.
#pragma once

#include "Core/Logger.h"
#include "Core/MessageLock.h"
#include "Plugin/Formats/ModuleEnd.h"
#include "Plugin/SmartAudioProcessor.h"

namespace OVM
{
/** As first base class it spans the construction and the destruction of the bases that follow. */
class FrameworkUser
{
public:
    /** Holds the message thread from the start. */
    FrameworkUser() { holdMessageThread(); }

    void holdMessageThread() { lock.emplace(); }
    void freeMessageThread() { lock.reset(); }

private:
    struct Framework
    {
        juce::ScopedJuceInitialiser_GUI initialiser;

#if JUCE_LINUX
        juce::SharedResourcePointer<juce::MessageThread> messageThread;

        Framework()
        {
            const std::scoped_lock lock (runningMutex);
            running = this;
            ModuleEnd::setProcessEndHandler (endWithTheProcess);
        }

        // The singletons are deleted next, on this thread. With a message thread that has ended, any of them that
        // asked for its lock would wait for ever.
        ~Framework()
        {
            {
                const std::scoped_lock lock (runningMutex);
                running = nullptr;
            }

            takeOverTheMessageThread (waitWithoutEnd);
        }

        /** Asks the message thread to stop after its current message, waits for that as long as it may, and makes
            this thread the message thread in its place. */
        void takeOverTheMessageThread (int patienceMs)
        {
            if (messageThread->getThreadId() != juce::Thread::getCurrentThreadId())
            {
                messageThread->signalThreadShouldExit();

                if (patienceMs == waitWithoutEnd)
                    messageThread->stop();
                else
                    messageThread->waitForThreadToExit (patienceMs);
            }

            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        }

        /** The process ends with instances open: no timer may run on while the host's exit goes on, and what the
            host closes still finds a message thread. Nothing is destroyed. The message thread may be inside a call
            of the host's that waits for a lock that the exiting thread holds, or for our message lock that it holds,
            so the exit goes on after a short while whether it has stopped or not. */
        static bool endWithTheProcess()
        {
            const std::scoped_lock lock (runningMutex);

            if (running != nullptr)
            {
                SmartAudioProcessor::processEnds = true;
                running->takeOverTheMessageThread (patienceAtTheEndMs);
            }

            return running != nullptr;
        }

        static constexpr int waitWithoutEnd = -1, patienceAtTheEndMs = 250;

        static inline std::mutex runningMutex;
        static inline Framework* running = nullptr; ///< guarded by the mutex
#endif
    };

    juce::SharedResourcePointer<Framework> framework;
    std::optional<MessageLock> lock;
};

/** Applies the host rule, and logs it when the plug-in hides. */
inline bool hideFromHost (juce::AudioProcessor::WrapperType wrapperType)
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapperType;

    if (! SmartAudioProcessor::pluginShouldHideForScanner (wrapperType))
        return false;

    const FrameworkUser framework;
    Logger::log ("Hid my self from host");
    return true;
}
} // namespace OVM
