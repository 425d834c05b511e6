// The panel in which the assistant explains whatever the mouse is over. Each instance has one, which outlives its
// editors. Message thread.
#pragma once

#include "Core/Juce.h"

#include <stack>

namespace OVM
{
class ExplanationCMP : public juce::Component, private juce::Timer
{
public:
    /** The assistant, who winks now and then. */
    class Vantry : public juce::Component, private juce::Timer
    {
    public:
        Vantry();

        void resized() override;
        void timerCallback() override;

    private:
        void showEyes();

        bool eyesClosed = false;
        juce::DrawableImage openImage, closedImage;
    };

    /** Marks a component as a giver, whatever its T. */
    class GivingComponentDummyTester
    {
    };

    template <typename T>
    class GivingComponent;

    ExplanationCMP();
    ~ExplanationCMP() override;

    /** The instance's panel, made on first use. */
    static std::shared_ptr<ExplanationCMP> get (int64 instanceID);

    /** Forgets all panels. One that an editor still shows lives on until that closes. */
    static void Destroy();

    void pushExplanation (const juce::String& title, const juce::String& body);
    void popExplanation();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    juce::Label titleLabel, bodyLabel;
    Vantry vantry;
    std::stack<juce::String> titles, bodies;
};

/** A component that explains itself on its instance's panel for as long as the mouse is over it. */
template <typename T>
class ExplanationCMP::GivingComponent : public T, public GivingComponentDummyTester
{
public:
    GivingComponent() { this->addMouseListener (&hoverTracker, true); }

    ~GivingComponent() override
    {
        this->removeMouseListener (&hoverTracker);
        popExplanation(); // no exit event comes for a giver that is destroyed under the mouse
    }

    virtual juce::String getTitle() = 0;
    virtual juce::String getBody() = 0;
    virtual int64 getInstanceID() const = 0;

private:
    struct HoverTracker : juce::MouseListener
    {
        explicit HoverTracker (GivingComponent& giver) : owner (giver) {}

        void mouseEnter (const juce::MouseEvent& event) override
        {
            if (! owner.GiverBetweenComponentAndOwner (event.eventComponent))
                owner.pushExplanation();
        }

        void mouseExit (const juce::MouseEvent& event) override
        {
            if (! owner.GiverBetweenComponentAndOwner (event.eventComponent))
                owner.popExplanation();
        }

        GivingComponent& owner;
    };

    /** True where a giver nested in this one answers for the component. */
    bool GiverBetweenComponentAndOwner (const juce::Component* component) const
    {
        for (; component != nullptr && component != this; component = component->getParentComponent())
            if (dynamic_cast<const GivingComponentDummyTester*> (component) != nullptr)
                return true;

        return false;
    }

    void pushExplanation()
    {
        popExplanation();

        const auto panel = get (getInstanceID());
        const auto title = getTitle();
        panel->pushExplanation (title, getBody());
        panelWithEntry = panel;
    }

    void popExplanation()
    {
        if (const auto panel = std::exchange (panelWithEntry, {}).lock())
            panel->popExplanation();
    }

    HoverTracker hoverTracker { *this };
    std::weak_ptr<ExplanationCMP> panelWithEntry; ///< remembered, as the instance's ID may change under the mouse
};
} // namespace OVM
