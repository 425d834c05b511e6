// The one entry point for usage analytics: turns what happens in the plug-in into events, and counts achievements.
// Message thread, or a holder of its lock. Once it exists, its log functions may be called from any thread but the
// audio thread, logScreenview() excepted.
#pragma once

#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM
{
/** The framework deletes its shutdown objects in reverse order of creation. As a base that comes before
    juce::DeletedAtShutdown, this makes the two that a destructor needs outlive it, whoever asks for it first.
*/
struct NeedsAnalyticsAndDesktop
{
    NeedsAnalyticsAndDesktop();
};

class AnalyticsCenter : private NeedsAnalyticsAndDesktop,
                        public juce::DeletedAtShutdown,
                        private juce::FocusChangeListener
{
public:
    ~AnalyticsCenter() override;

    /** Takes one of Analytics::SessionControlIDs. */
    void logSession (const juce::Identifier& control) const;

    /** Does nothing when the screen is the same as last time. */
    void logScreenview (const juce::String& screenName);

    void logHostDescription() const;
    void logInstantiation (Choice<SourceType::Type> sourceType) const;

    /** Counts one of Analytics::AchievementIDs, and reports the counts 1, 10, 100 and so on up to a million. */
    void logAchievementAction (const juce::Identifier& achievement);

    JUCE_DECLARE_SINGLETON (AnalyticsCenter, false)

private:
    AnalyticsCenter();

    void globalFocusChanged (juce::Component* focusedComponent) override;

    juce::String lastScreenName;
};
} // namespace OVM
