// The bottom of the editor: the logo, the version line that opens the settings, and the notice of a newer version.
// Message thread, or a holder of its lock.
#pragma once

#include "Editor/DownloadQuestion.h"
#include "Editor/ExplanationCMP.h"
#include "Online/VersionChecker.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class FooterCMP : public juce::Component
{
public:
    explicit FooterCMP (const juce::ValueTree& instanceNode);

    void resized() override;

private:
    struct GivingLabel : ExplanationCMP::GivingComponent<juce::Label>
    {
        explicit GivingLabel (FooterCMP& footer) : owner (footer) {}
        int64 getInstanceID() const override { return owner.instance.getWithFields().id; }

        FooterCMP& owner;
    };

    struct InfoLabel : GivingLabel
    {
        using GivingLabel::GivingLabel;

        void mouseDown (const juce::MouseEvent&) override;
        juce::String getTitle() override;
        juce::String getBody() override;
    };

    struct NewVersionButton : GivingLabel
    {
        using GivingLabel::GivingLabel;

        void mouseDown (const juce::MouseEvent&) override;
        juce::String getTitle() override;
        juce::String getBody() override;
    };

    void updateLabels();
    void updateVersionButton();

    InstanceDVTNoFields instance;
    juce::DrawableImage logo;
    InfoLabel infoLabel { *this };
    NewVersionButton newVersionButton { *this };
    VersionChecker::Client versionClient;
    DownloadQuestion downloadQuestion;
};
} // namespace OVM
