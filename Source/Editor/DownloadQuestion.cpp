/*
 * Shows a modal box that does not block: ask() returns while the box is open, and the answer
 * arrives later in a callback, which opens the browser on OK. The owner holds the box, so an
 * answer merely hides it.
 */
#include "Editor/DownloadQuestion.h"

#include "Core/BuildSettings.h"
#include "Editor/DialogLookAndFeel.h"
#include "Editor/Screen.h"

namespace OVM
{
static void openDownloadPage()
{
    if (const auto& server = BuildSettings::servers().updateAddress; server.isNotEmpty())
        juce::URL (server + "/versions/latest/").launchInDefaultBrowser();
}

class DownloadQuestion::Box : public juce::AlertWindow
{
public:
    Box (const juce::String& title, const juce::String& message)
        : AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
    {
        // The look is a member and dies before the AlertWindow base, so the destructor has to
        // detach it first.
        setLookAndFeel (&lookAndFeel);
        addButton ("OK", ok, juce::KeyPress (juce::KeyPress::returnKey));
        addButton ("Cancel", cancel, juce::KeyPress (juce::KeyPress::escapeKey));
        setAlwaysOnTop (true);

        // The framework also calls back, with `cancel`, after the box has been deleted.
        const auto onAnswer = [self = SafePointer (this)] (int answer)
        {
            // The box may be gone by now, so it is reached only through the safe pointer, and
            // openDownloadPage() needs nothing from it.
            if (auto* box = self.getComponent())
                box->setVisible (false);

            if (answer == ok)
                openDownloadPage();
        };

        enterModalState (true, juce::ModalCallbackFunction::create (onAnswer));
    }

    ~Box() override { setLookAndFeel (nullptr); }

private:
    static constexpr int cancel = 0, ok = 1;

    DialogLookAndFeel lookAndFeel;
};

void DownloadQuestion::ask (const juce::String& latestVersion, const juce::String& notes)
{
    if (Screen::prepareForWindow())
        box = std::make_unique<Box> ("Download " + latestVersion + "?", "Notes:\n" + notes);
}
} // namespace OVM
