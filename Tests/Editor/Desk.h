// An instance with its editor open, and a user's eyes and mouse for it. Message thread only.
#pragma once

#include "Core/PrefsStatsPropertiesFile.h"
#include "Editor/ExplanationCMP.h"
#include "Editor/FloatingHeadWindow.h"
#include "Plugin/SmartAudioProcessor.h"
#include "State/GlobalData.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
/** The descendants of that class that are not hidden, depth first. */
template <typename T>
std::vector<T*> findAll (const juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        if (auto* match = dynamic_cast<T*> (child))
            found.push_back (match);

        std::ranges::copy (findAll<T> (*child), std::back_inserter (found));
    }

    return found;
}

/** The label or button that shows the text, or null. */
inline juce::Component* findText (const juce::Component& parent, const juce::String& text)
{
    for (auto* label : findAll<juce::Label> (parent))
        if (label->getText() == text)
            return label;

    for (auto* button : findAll<juce::Button> (parent))
        if (button->getButtonText() == text)
            return button;

    return nullptr;
}

[[nodiscard]] inline bool comesToShow (const juce::Component& parent, const juce::String& text)
{
    return waitUntil ([&] { return findText (parent, text) != nullptr; });
}

/** The buttons' texts in a row, with brackets around those that are on. */
inline juce::String describeButtons (const juce::Component& parent)
{
    juce::StringArray texts;

    for (auto* button : findAll<juce::TextButton> (parent))
        texts.add (button->getToggleState() ? "[" + button->getButtonText() + "]" : button->getButtonText());

    return texts.joinIntoString (", ");
}

template <typename T>
std::vector<T*> findWindows()
{
    std::vector<T*> windows;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<T*> (desktop.getComponent (i)); window != nullptr && window->isVisible())
            windows.push_back (window);

    return windows;
}

/** Hands an event to the window as its system would. Tests share one screen, so they cannot move the real mouse. */
inline void sendMouse (juce::ComponentPeer& window, juce::Point<int> position, juce::ModifierKeys buttons = {})
{
    window.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), buttons, 0.0f, 0.0f,
                             juce::Time::currentTimeMillis());
}

inline void hover (juce::Component* target, juce::ModifierKeys buttons = {})
{
    ASSERT_NE (target, nullptr);
    auto& window = *target->getTopLevelComponent();
    sendMouse (*window.getPeer(), window.getLocalPoint (target, target->getLocalBounds().getCentre()), buttons);
}

inline void click (juce::Component* target)
{
    hover (target);
    hover (target, juce::ModifierKeys::leftButtonModifier);
    hover (target);
}

inline juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot (component.getLocalBounds()).getPixelAt (x, y);
}

inline FloatingHeadWindow& statusWindow()
{
    return *GlobalData::get()->headVantryWindow;
}

struct Desk
{
    explicit Desk (SourceType::Type type = SourceType::Voice)
        : processor (createPluginFilter (type, false)), instance (GlobalData::get()->getAllInstances().back())
    {
        openEditor();
    }

    ~Desk() { closeEditor(); }

    void openEditor()
    {
        editor.reset (processor->createEditorIfNeeded());
        editor->setTopLeftPosition (10, 650); // clear of the other windows and of the real mouse
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void closeEditor()
    {
        if (processor != nullptr && editor != nullptr)
            processor->editorBeingDeleted (editor.get());

        editor.reset();
    }

    juce::Component* find (const juce::String& text) const { return findText (*editor, text); }

    /** Restores the instance's own state, after `change` has had its way with it. */
    void restore (const std::function<void (juce::ValueTree&)>& change)
    {
        auto state = instance.getRawTree().createCopy();
        change (state);

        const auto text = state.toXmlString();
        processor->setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8() + 1);
    }

    std::unique_ptr<juce::AudioProcessor> processor;
    InstanceDVT instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace OVM::Test
